/*
 * Keeps texture sizes and the quads of each frame in memory instead of drawing them.
 */
#include "platform/backend/headless/RecordingBackend.h"

namespace Platform::Headless {

detail::TextureId RecordingBackend::createTexture(const uint8_t*, int width, int height) {
    // Pixels are ignored; ids are not reused after a release.
    const detail::TextureId id = m_nextId++;
    m_textures[id] = TextureInfo{width, height};
    ++m_created;
    return id;
}

void RecordingBackend::releaseTexture(detail::TextureId id) {
    m_textures.erase(id);
}

size_t RecordingBackend::getLiveTextureBytes() const {
    size_t bytes = 0;
    for (const auto& [id, info] : m_textures) {
        // Counts four bytes per pixel, so 64 x 32 gives 8192.
        bytes += static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4;
    }
    return bytes;
}

void RecordingBackend::beginFrame(const detail::FrameInfo& frame) {
    m_frameInfo = frame;
    m_current.clear();
}

void RecordingBackend::drawQuad(const detail::DrawQuad& quad) {
    m_current.push_back(quad);
}

void RecordingBackend::endFrame() {
    // The finished frame becomes visible only here; until then m_lastFrame holds the previous one.
    m_lastFrame.swap(m_current);
    m_current.clear();
    ++m_frames;
}

} // namespace Platform::Headless
