#pragma once

#include "platform/resources/RenderBackend.h"

#include <map>
#include <vector>

namespace Platform::Headless {

// A render backend that draws nothing and remembers what it was asked: the live textures
// with their sizes, and the quads of the last complete frame in drawing order.
class RecordingBackend : public detail::RenderBackend {
public:
    struct TextureInfo {
        int width = 0;
        int height = 0;
    };

    detail::TextureId createTexture(const uint8_t* rgba, int width, int height) override;
    void releaseTexture(detail::TextureId id) override;
    void beginFrame(const detail::FrameInfo& frame) override;
    void drawQuad(const detail::DrawQuad& quad) override;
    void endFrame() override;

    size_t getLiveTextureCount() const { return m_textures.size(); }
    size_t getLiveTextureBytes() const;
    size_t getTexturesCreated() const { return m_created; }
    uint64_t getFramesDrawn() const { return m_frames; }
    // The quads of the last frame; their node pointers are valid until the nodes go.
    const std::vector<detail::DrawQuad>& getLastFrame() const { return m_lastFrame; }
    const detail::FrameInfo& getLastFrameInfo() const { return m_frameInfo; }

private:
    std::map<detail::TextureId, TextureInfo> m_textures;
    detail::TextureId m_nextId = 1;
    size_t m_created = 0;
    uint64_t m_frames = 0;
    detail::FrameInfo m_frameInfo;
    std::vector<detail::DrawQuad> m_current;
    std::vector<detail::DrawQuad> m_lastFrame;
};

} // namespace Platform::Headless
