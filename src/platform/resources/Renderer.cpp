/*
 * Holds the installed backend, surface and frame drawer as process-wide state, and turns each quad
 * of the scene into one backend call. The free functions read and replace that state through
 * accessors around function-local statics, so it exists from the first call on, whichever source
 * file asks first. The Renderer takes its backend and surface by reference, so both must outlive
 * it. Its addQuad overloads meet in one, which works out the texture coordinates, maps the corners
 * to frame pixels and submits the quad.
 */
#include "platform/resources/Renderer.h"

#include "platform/resources/Surface.h"
#include "platform/resources/Texture2D.h"

namespace Platform::detail {

namespace {

// Draws nothing: what runs before a backend is installed.
class NullBackend : public RenderBackend {
public:
    TextureId createTexture(const uint8_t*, int, int) override { return 0; }
    void releaseTexture(TextureId) override {}
    void beginFrame(const FrameInfo&) override {}
    void drawQuad(const DrawQuad&) override {}
    void endFrame() override {}
};

// Never destroyed: textures owned by static objects may be released at exit.
std::unique_ptr<RenderBackend>& installed() {
    static auto* backend = new std::unique_ptr<RenderBackend>();
    return *backend;
}

std::unique_ptr<Surface>& installedSurface() {
    static auto* surface = new std::unique_ptr<Surface>();
    return *surface;
}

std::function<void()>& frameDrawer() {
    static auto* drawer = new std::function<void()>();
    return *drawer;
}

uint32_t& generation() {
    // Starts at 1 because a new Texture2D holds generation 0, so its first backendId call sees a
    // mismatch and adopts the current value.
    static uint32_t value = 1;
    return value;
}

} // namespace

RenderBackend& renderBackend() {
    // With nothing installed, callers still get a usable reference and need no null check.
    static NullBackend null;
    RenderBackend* b = installed().get();
    return b != nullptr ? *b : null;
}

void setRenderBackend(std::unique_ptr<RenderBackend> backend) {
    // The assignment destroys the previous backend, so references obtained earlier from
    // renderBackend() dangle afterwards.
    installed() = std::move(backend);
    // Counts for nullptr too: handles of the old backend are stale whatever replaces it.
    ++generation();
}

Surface* surface() {
    return installedSurface().get();
}

void setSurface(std::unique_ptr<Surface> surface) {
    installedSurface() = std::move(surface);
}

void drawFrame() {
    // Calling an empty std::function throws, so without a drawer this does nothing.
    if (frameDrawer()) {
        frameDrawer()();
    }
}

void setFrameDrawer(std::function<void()> drawer) {
    frameDrawer() = std::move(drawer);
}

uint32_t renderBackendGeneration() {
    return generation();
}

Renderer::Renderer(RenderBackend& backend, const Surface& surface)
    : m_backend(backend), m_surface(surface) {}

void Renderer::addQuad(Texture2D* texture, const Rect& textureRect, const AffineTransform& world,
                       const Size& size, const Color3B& color, uint8_t opacity, const Node* node) {
    addQuad(texture, textureRect, world, Rect(0.0f, 0.0f, size.width, size.height), color, opacity,
            node);
}

void Renderer::addQuad(Texture2D* texture, const Rect& textureRect, const AffineTransform& world,
                       const Rect& quadInNode, const Color3B& color, uint8_t opacity,
                       const Node* node) {
    // Leaving before backendId() means that an invisible or empty quad neither uploads its texture
    // nor adds to the quad count.
    if (opacity == 0 || quadInNode.size.width <= 0.0f || quadInNode.size.height <= 0.0f) {
        return;
    }
    DrawQuad quad;
    // This may upload the texture, as the handle is created on demand.
    quad.texture = texture != nullptr ? texture->backendId() : 0;
    // The quad's own transform: the node's world transform moved to the piece's origin.
    AffineTransform offset;
    offset.tx = quadInNode.origin.x;
    offset.ty = quadInNode.origin.y;
    quad.world = world * offset;
    quad.size = quadInNode.size;
    quad.textureRect = textureRect;
    quad.color = color;
    quad.opacity = opacity;
    quad.node = node;

    // The full 0..1 range stays in place without a texture or with an empty one, which also avoids
    // dividing by zero. For a 256x128 texture and a 64x32 rectangle at (64, 32), u and v both run
    // from 0.25 to 0.5.
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (texture != nullptr && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const float tw = static_cast<float>(texture->getPixelsWide());
        const float th = static_cast<float>(texture->getPixelsHigh());
        u0 = textureRect.getMinX() / tw;
        u1 = textureRect.getMaxX() / tw;
        v0 = textureRect.getMinY() / th; // top row of the rectangle
        v1 = textureRect.getMaxY() / th; // bottom row
    }
    const float w = quadInNode.size.width;
    const float h = quadInNode.size.height;
    // Relative to the piece, since quad.world already carries its origin; adding it here would
    // shift the piece twice.
    const Vec2 corners[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v1, v1, v0, v0}; // bottom of the quad shows the rectangle's bottom row
    for (int i = 0; i < 4; ++i) {
        const Vec2 pixel = m_surface.designToFramePixel(quad.world.apply(corners[i]));
        quad.vertices[i] =
            Vertex{pixel.x, pixel.y, color.r, color.g, color.b, opacity, us[i], vs[i]};
    }
    // The quad lives on this stack frame, so a backend that batches must copy what it needs before
    // returning.
    m_backend.drawQuad(quad);
    ++m_quads;
}

} // namespace Platform::detail
