#pragma once

#include "platform/resources/Image.h"
#include "platform/resources/RenderBackend.h"

#include <SDL.h>

#include <map>
#include <vector>

namespace Platform::Sdl {

// Draws the core's quads with SDL_RenderGeometry: on the window's renderer, and, on request,
// into an offscreen software renderer at a fixed density of pixels per design unit, so a
// frame can be written to a picture. The software renderer gives the same pixels with or
// without a display, which makes screenshots of a scripted run reproducible.
//
// The window renderer is not owned and may be null (a run without a window still captures).
class SdlRenderBackend : public detail::RenderBackend {
public:
    explicit SdlRenderBackend(SDL_Renderer* window);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    detail::TextureId createTexture(const uint8_t* rgba, int width, int height) override;
    void releaseTexture(detail::TextureId id) override;
    void beginFrame(const detail::FrameInfo& frame) override;
    void drawQuad(const detail::DrawQuad& quad) override;
    void endFrame() override;

    // Off: director steps draw nothing to the window (a scripted run with no display).
    void setWindowDrawing(bool on) { m_windowDrawing = on; }

    // Draws the shown scene into a picture of the visible area at pixelsPerUnit (1.0: full
    // design resolution) with the software renderer. With supersample > 1 the frame is drawn
    // that many times larger and averaged down, which smooths the edges of turned pictures.
    // False, with a log line, when the picture cannot be made.
    [[nodiscard]] bool captureFrame(Image& picture, float pixelsPerUnit = 1.0f,
                                    int supersample = 1);

    size_t getTextureCount() const { return m_textures.size(); }

private:
    struct Texture {
        std::vector<uint8_t> rgba; // kept for the capture renderer
        int width = 0;
        int height = 0;
        SDL_Texture* window = nullptr;
        SDL_Texture* capture = nullptr;
    };
    struct Capture {
        SDL_Renderer* renderer = nullptr;
        int width = 0;
        int height = 0;
        float pixelsPerUnit = 1.0f;
        float originX = 0.0f;
        float originY = 0.0f;
    };

    SDL_Texture* upload(SDL_Renderer* renderer, const Texture& texture) const;
    // Draws a quad given by its four corners (bottom-left, bottom-right, top-right, top-left)
    // on a software renderer. SDL's software triangles sample texels imprecisely (large ones
    // pick the wrong texels, and neighbouring ones drop a column between them), so a
    // rectangle at any angle is copied as a rotated rectangle instead; other shapes are drawn
    // as triangles in small tiles.
    void drawSoftware(SDL_Renderer* target, SDL_Texture* texture, const SDL_Vertex corners[4],
                      const Rect& textureRect);
    static void drawTiles(SDL_Renderer* target, SDL_Texture* texture, const SDL_Vertex corners[4]);

    SDL_Renderer* m_window;
    bool m_windowIsSoftware = false;
    std::map<detail::TextureId, Texture> m_textures;
    detail::TextureId m_nextId = 1;
    bool m_windowDrawing = true;
    Capture* m_capture = nullptr; // set while a capture draws
};

// Writes an RGBA picture as PNG; false when the file cannot be written.
[[nodiscard]] bool writePng(const std::string& path, const Image& picture);

} // namespace Platform::Sdl
