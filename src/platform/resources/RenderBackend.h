#pragma once

#include "platform/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {

class Node;
class Surface;

namespace detail {

// A texture known to the backend; 0 means none (an untextured, colour-only quad).
using TextureId = uint32_t;

// One corner of a quad, laid out like SDL_Vertex (position, colour, texture coordinate), so a
// backend built on SDL_RenderGeometry can pass these straight through. Position in frame pixels
// with the origin at the top-left and y down; texture coordinates normalised to 0..1.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// One textured quad of the draw traversal. The corners are bottom-left, bottom-right,
// top-right, top-left as seen on screen; draw them as triangles (0, 1, 2) and (0, 2, 3).
// The same quad is also described in design units (world transform of a size-by-size
// rectangle at the origin), for backends that prefer to do the mapping themselves.
struct DrawQuad {
    TextureId texture = 0;
    Vertex vertices[4];
    AffineTransform world;      // design units, y up: maps (0..size) to the scene
    Size size;                  // quad size in its node's space, design units
    Rect textureRect;           // in texture pixels, origin top-left
    Color3B color;              // colour after cascading down the tree
    uint8_t opacity = 255;      // opacity after cascading down the tree
    const Node* node = nullptr; // the node that drew it; valid during the frame only
};

struct FrameInfo {
    int framePixelWidth = 0;
    int framePixelHeight = 0;
    Color3B clearColor = Color3B::black();
};

// What the core needs of a drawing backend. The core calls it from the game thread only:
// textures are created lazily on first draw and released when their Texture2D dies; every
// frame is beginFrame, drawQuad in painter's order (back to front), endFrame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual TextureId createTexture(const uint8_t* rgba, int width, int height) = 0;
    virtual void releaseTexture(TextureId id) = 0;
    virtual void beginFrame(const FrameInfo& frame) = 0;
    virtual void drawQuad(const DrawQuad& quad) = 0;
    virtual void endFrame() = 0;
};

// The installed backend; a backend that draws nothing until one is installed. An installed
// backend is owned from then on, and destroyed when another one (or nullptr: the one that
// draws nothing) is installed. Textures drawn on it must be gone or forgotten by then.
RenderBackend& renderBackend();
void setRenderBackend(std::unique_ptr<RenderBackend> backend);

// The installed drawing surface (frame size, design resolution, safe area), owned; nullptr
// until a backend installs one. The director's getSurface and setSurface are this one.
Surface* surface();
void setSurface(std::unique_ptr<Surface> surface);

// Draws one frame of the shown scene through the installed backend, now: for a backend that
// draws a frame of its own (a capture). The director installs its drawScene here.
void drawFrame();
void setFrameDrawer(std::function<void()> drawer);

// Grows by one at every setRenderBackend, so a texture can tell that its handle belongs to a
// backend that is gone (and must be neither released nor drawn).
uint32_t renderBackendGeneration();

} // namespace detail
} // namespace Platform
