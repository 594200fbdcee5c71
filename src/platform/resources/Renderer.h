#pragma once

#include "platform/base/Geometry.h"
#include "platform/resources/RenderBackend.h"

#include <cstdint>
#include <memory>

namespace Platform {

class Node;
class Surface;
class Texture2D;

namespace detail {

// Turns the draw traversal into backend calls: maps each quad from design units to frame
// pixels and hands it to the installed RenderBackend. One Renderer lives for one frame.
class Renderer {
public:
    Renderer(RenderBackend& backend, const Surface& surface);

    // A textured quad of size (design units, node space) showing textureRect (texture pixels,
    // origin top-left) of texture; texture nullptr draws a plain colour.
    void addQuad(Texture2D* texture, const Rect& textureRect, const AffineTransform& world,
                 const Size& size, const Color3B& color, uint8_t opacity, const Node* node);
    // The same with the quad's own origin offset inside the node (nine-slice pieces).
    void addQuad(Texture2D* texture, const Rect& textureRect, const AffineTransform& world,
                 const Rect& quadInNode, const Color3B& color, uint8_t opacity, const Node* node);

    size_t getQuadCount() const { return m_quads; }

private:
    RenderBackend& m_backend;
    const Surface& m_surface;
    size_t m_quads = 0;
};

} // namespace detail
} // namespace Platform
