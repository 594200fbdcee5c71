/*
 * Turns quads into SDL draw calls for one of two targets: the window's renderer, or the software
 * renderer of a running captureFrame, chosen whenever m_capture is set. createTexture only stores
 * pixels; drawQuad uploads them on first use, into separate window and capture slots, since an SDL
 * texture belongs to the renderer that made it. An accelerated window gets a quad as two
 * triangles, while software targets go through drawSoftware, which picks a rotated copy, a plain
 * fill or small tiles. The backend must be destroyed before the window renderer, because its
 * destructor frees textures made with it.
 */
#include "platform/backend/sdl/SdlRenderBackend.h"

#include "platform/base/Log.h"
#include "platform/resources/Surface.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Platform::Sdl {

namespace {

// Two triangles that share the diagonal from corner 0 to corner 2.
const int kIndices[6] = {0, 1, 2, 0, 2, 3};
constexpr float kTilePixels = 96.0f; // largest tile side on a software renderer

SDL_Vertex mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex v;
    v.position.x = a.position.x + (b.position.x - a.position.x) * t;
    v.position.y = a.position.y + (b.position.y - a.position.y) * t;
    v.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t;
    v.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t;
    v.color = a.color; // one colour for the whole quad
    return v;
}

float distance(const SDL_Vertex& a, const SDL_Vertex& b) {
    return std::hypot(b.position.x - a.position.x, b.position.y - a.position.y);
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // A null renderer counts as not software, so the constructor can ask without a window.
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* window)
    : m_window(window), m_windowIsSoftware(isSoftware(window)) {
    if (m_window != nullptr) {
        SDL_SetRenderDrawBlendMode(m_window, SDL_BLENDMODE_BLEND);
    }
}

SdlRenderBackend::~SdlRenderBackend() {
    // Only window textures can be left here: captureFrame destroys its own before it returns.
    for (auto& [id, texture] : m_textures) {
        if (texture.window != nullptr) {
            SDL_DestroyTexture(texture.window);
        }
    }
}

// Splits the quad so that no cell side is longer than kTilePixels, taking the longer of each pair
// of opposite edges. A 200 x 100 pixel quad gives nx = 3 and ny = 2, so 12 grid points and 36
// indices; a tiny quad still gets one cell.
void SdlRenderBackend::drawTiles(SDL_Renderer* target, SDL_Texture* texture,
                                 const SDL_Vertex corners[4]) {
    const int nx =
        std::max(1, static_cast<int>(std::ceil(std::max(distance(corners[0], corners[1]),
                                                        distance(corners[3], corners[2])) /
                                               kTilePixels)));
    const int ny =
        std::max(1, static_cast<int>(std::ceil(std::max(distance(corners[0], corners[3]),
                                                        distance(corners[1], corners[2])) /
                                               kTilePixels)));
    // A grid of (nx + 1) x (ny + 1) points across the quad, two triangles a cell. The quad is
    // a parallelogram, so interpolating positions and texture coordinates is exact.
    std::vector<SDL_Vertex> grid;
    grid.reserve(static_cast<size_t>(nx + 1) * (ny + 1));
    for (int j = 0; j <= ny; ++j) {
        const float t = static_cast<float>(j) / ny;
        const SDL_Vertex left = mix(corners[0], corners[3], t);
        const SDL_Vertex right = mix(corners[1], corners[2], t);
        for (int i = 0; i <= nx; ++i) {
            grid.push_back(mix(left, right, static_cast<float>(i) / nx));
        }
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(nx) * ny * 6);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // Corners of one cell in the order of the quad's own corners. Rows hold nx + 1 points,
            // so with nx = 3 the first cell is a = 0, b = 1, c = 5, d = 4.
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 2, d = a + nx + 1;
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    SDL_RenderGeometry(target, texture, grid.data(), static_cast<int>(grid.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

namespace {

// Cuts an upright copy that reaches far beyond the frame (a screen dimmer scaled a thousand
// times) down to the whole texels that fall inside it. The software renderer scales through
// a surface of the destination's size, which for such a copy cannot be made. False when
// nothing of the copy is inside the frame.
bool clipToOutput(SDL_Renderer* target, SDL_Rect& src, SDL_FRect& dst) {
    int w = 0, h = 0;
    // A renderer without a logical size, such as the one captureFrame makes, reports 0 x 0 here,
    // and its real output size is used.
    SDL_RenderGetLogicalSize(target, &w, &h);
    if (w == 0 || h == 0) {
        SDL_GetRendererOutputSize(target, &w, &h);
    }
    if (dst.w <= 2.0f * w && dst.h <= 2.0f * h) {
        return true; // an ordinary copy: left as it is
    }
    // Trims one axis at texel borders so that the scale stays the same. With 4 texels over 4000
    // pixels starting at -1000 and a limit of 960, perTexel is 1000, first is 1 and last is 2:
    // texel 1 alone remains, drawn at 0 with size 1000. The result may still overhang the frame by
    // less than a texel on each side.
    auto cut = [](int& start, int& length, float& at, float& size, float limit) {
        const float perTexel = size / length;
        const int first = std::max(0, static_cast<int>(std::floor((0.0f - at) / perTexel)));
        const int last = std::min(length, static_cast<int>(std::ceil((limit - at) / perTexel)));
        if (last <= first) {
            return false;
        }
        at += first * perTexel;
        size = (last - first) * perTexel;
        start += first;
        length = last - first;
        return true;
    };
    return cut(src.x, src.w, dst.x, dst.w, static_cast<float>(w)) &&
           cut(src.y, src.h, dst.y, dst.h, static_cast<float>(h));
}

} // namespace

void SdlRenderBackend::drawSoftware(SDL_Renderer* target, SDL_Texture* texture,
                                    const SDL_Vertex corners[4], const Rect& textureRect) {
    // Edges from the bottom-left corner, in frame pixels (y down).
    const float ax = corners[1].position.x - corners[0].position.x;
    const float ay = corners[1].position.y - corners[0].position.y;
    const float bx = corners[3].position.x - corners[0].position.x;
    const float by = corners[3].position.y - corners[0].position.y;
    const float w = std::hypot(ax, ay), h = std::hypot(bx, by);
    // A collapsed side covers no pixels and gives no usable direction for the angle below.
    if (w < 1e-3f || h < 1e-3f) {
        return;
    }
    // The dot product divided by w * h is the cosine of the corner angle, so corners up to about
    // 0.06 degrees away from square still pass as rectangles.
    if (std::fabs(ax * bx + ay * by) > 1e-3f * w * h) {
        drawTiles(target, texture, corners); // skewed: no rectangle
        return;
    }
    const float cx = (corners[0].position.x + corners[2].position.x) * 0.5f;
    const float cy = (corners[0].position.y + corners[2].position.y) * 0.5f;
    // The rectangle before turning, centred on the quad, because SDL_RenderCopyExF turns about the
    // centre when given no pivot.
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    // Clockwise degrees on screen; the left edge normally points up (negative cross product);
    // pointing the other way the picture is mirrored.
    const double angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979323846;
    // Scaling x by -1 makes ax and by both negative, so the product is positive and the angle is
    // 180. A vertical flip followed by that half turn is the left-right mirror image wanted.
    const bool mirrored = ax * by - ay * bx > 0.0f;
    const SDL_Color& colour = corners[0].color;
    if (texture == nullptr) {
        // Fills cannot be rotated, so only angles within about 0.01 degrees of a quarter turn use
        // one. Adding 0.01 first lets 89.995 wrap round to a small remainder as 90.005 does.
        if (std::fmod(std::fabs(angle) + 0.01, 90.0) < 0.02) {
            SDL_SetRenderDrawColor(target, colour.r, colour.g, colour.b, colour.a);
            // A quarter turn swaps the sides: a 100 x 20 quad turned by 90 degrees fills a box 20
            // wide and 100 high.
            const float bw = std::fabs(angle - 90.0) < 1.0 || std::fabs(angle + 90.0) < 1.0 ? h : w;
            const float bh = bw == h ? w : h;
            const SDL_FRect box{cx - bw * 0.5f, cy - bh * 0.5f, bw, bh};
            SDL_RenderFillRectF(target, &box);
        } else {
            drawTiles(target, nullptr, corners);
        }
        return;
    }
    SDL_Rect src{static_cast<int>(std::lround(textureRect.getMinX())),
                 static_cast<int>(std::lround(textureRect.getMinY())),
                 static_cast<int>(std::lround(textureRect.size.width)),
                 static_cast<int>(std::lround(textureRect.size.height))};
    SDL_FRect shown = dst;
    // Clipping matches texels to pixels along the axes, which holds only for an upright,
    // unmirrored copy; others are passed on whole.
    if (std::fabs(angle) < 0.01 && !mirrored && !clipToOutput(target, src, shown)) {
        return; // wholly outside the frame
    }
    // The modulation stays on the texture between draws, so it is set anew for each quad, even for
    // plain white.
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    SDL_RenderCopyExF(target, texture, &src, &shown, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

// Makes a texture for the given renderer from the stored pixels. On failure it returns null and
// leaves the slot empty, so the next quad that uses the texture tries again.
SDL_Texture* SdlRenderBackend::upload(SDL_Renderer* renderer, const Texture& texture) const {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture.width, texture.height);
    if (t == nullptr) {
        logf("SdlRender", "cannot make a %dx%d texture: %s", texture.width, texture.height,
             SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, texture.rgba.data(), texture.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Copies the pixels, four bytes each, so the caller may free its buffer afterwards. No renderer is
// needed yet, which lets textures be made in a run without a window. Bad input gives 0, the id
// that drawQuad reads as plain colour.
detail::TextureId SdlRenderBackend::createTexture(const uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || width <= 0 || height <= 0) {
        return 0;
    }
    Texture texture;
    texture.width = width;
    texture.height = height;
    texture.rgba.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    const detail::TextureId id = m_nextId++;
    m_textures.emplace(id, std::move(texture));
    return id;
}

void SdlRenderBackend::releaseTexture(detail::TextureId id) {
    const auto it = m_textures.find(id);
    if (it == m_textures.end()) {
        return;
    }
    if (it->second.window != nullptr) {
        SDL_DestroyTexture(it->second.window);
    }
    if (it->second.capture != nullptr) {
        SDL_DestroyTexture(it->second.capture);
    }
    m_textures.erase(it);
}

void SdlRenderBackend::beginFrame(const detail::FrameInfo& frame) {
    SDL_Renderer* target = m_capture != nullptr ? m_capture->renderer : m_window;
    // The window switch is ignored during a capture, so pictures can be taken while window drawing
    // is off.
    if (target == nullptr || (m_capture == nullptr && !m_windowDrawing)) {
        return;
    }
    SDL_SetRenderDrawColor(target, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 255);
    SDL_RenderClear(target);
}

void SdlRenderBackend::drawQuad(const detail::DrawQuad& quad) {
    SDL_Renderer* target = m_capture != nullptr ? m_capture->renderer : m_window;
    if (target == nullptr || (m_capture == nullptr && !m_windowDrawing)) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (quad.texture != 0) {
        const auto it = m_textures.find(quad.texture);
        // An unknown texture, like a failed upload below, drops the quad: going on with a null
        // texture would paint a solid rectangle in its place.
        if (it == m_textures.end()) {
            return;
        }
        SDL_Texture*& slot = m_capture != nullptr ? it->second.capture : it->second.window;
        if (slot == nullptr) {
            slot = upload(target, it->second);
        }
        texture = slot;
        if (texture == nullptr) {
            return;
        }
    }
    SDL_Vertex vertices[4];
    static_assert(sizeof(SDL_Vertex) == sizeof(detail::Vertex), "vertex layouts differ");
    // The assert compares sizes only; position, colour and texture coordinates must also lie in
    // the same order in both structs.
    std::memcpy(vertices, quad.vertices, sizeof(vertices));
    if (m_capture != nullptr) {
        // The capture has its own density: place the corners from the quad in design units.
        const float w = quad.size.width, h = quad.size.height;
        const Vec2 corners[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = quad.world.apply(corners[i]);
            vertices[i].position.x = (p.x - m_capture->originX) * m_capture->pixelsPerUnit;
            // Design y points up and picture y down, hence the subtraction from the height. With
            // height 1280, origin 0 and 2 pixels per unit, y = 100 lands on row 1080. Colours and
            // texture coordinates stay as copied.
            vertices[i].position.y =
                m_capture->height - (p.y - m_capture->originY) * m_capture->pixelsPerUnit;
        }
    }
    if (m_capture != nullptr || m_windowIsSoftware) {
        drawSoftware(target, texture, vertices, quad.textureRect);
    } else {
        SDL_RenderGeometry(target, texture, vertices, 4, kIndices, 6);
    }
}

void SdlRenderBackend::endFrame() {
    // A capture is read from its surface and must not present the window.
    if (m_capture == nullptr && m_window != nullptr && m_windowDrawing) {
        SDL_RenderPresent(m_window);
    }
}

bool SdlRenderBackend::captureFrame(Image& picture, float pixelsPerUnit, int supersample) {
    const Surface* shown = detail::surface();
    const Size visible = shown != nullptr ? shown->getVisibleSize() : Size();
    const Vec2 origin = shown != nullptr ? shown->getVisibleOrigin() : Vec2();
    const int ss = std::clamp(supersample, 1, 4);
    const int outW = static_cast<int>(std::lround(visible.width * pixelsPerUnit));
    const int outH = static_cast<int>(std::lround(visible.height * pixelsPerUnit));
    Capture capture;
    capture.width = outW * ss;
    capture.height = outH * ss;
    capture.pixelsPerUnit = pixelsPerUnit * ss;
    capture.originX = origin.x;
    capture.originY = origin.y;
    // The limit applies to the enlarged frame, so a 3000 pixel wide picture passes at supersample
    // 2 but not at 3.
    if (outW <= 0 || outH <= 0 || capture.width > 8192 || capture.height > 8192) {
        logf("SdlRender", "cannot capture a frame of %dx%d pixels", outW, outH);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, capture.width, capture.height, 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        logf("SdlRender", "cannot make a capture surface: %s", SDL_GetError());
        return false;
    }
    capture.renderer = SDL_CreateSoftwareRenderer(surface);
    if (capture.renderer == nullptr) {
        logf("SdlRender", "cannot make a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetRenderDrawBlendMode(capture.renderer, SDL_BLENDMODE_BLEND);
    // Points at a local, so it must be cleared before this method returns; while set, it redirects
    // beginFrame, drawQuad and endFrame.
    m_capture = &capture;
    detail::drawFrame();
    m_capture = nullptr;
    // SDL may hold draw calls back in a batch; they must reach the surface before its pixels are
    // read.
    SDL_RenderFlush(capture.renderer);

    // Average each ss x ss block of the large frame into one pixel.
    Image out(outW, outH);
    std::vector<uint8_t>& pixels = out.getPixels();
    SDL_LockSurface(surface);
    const uint8_t* base = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < ss; ++dy) {
                // Rows are stepped by pitch, which may be larger than the width times 4.
                const uint8_t* row = base + (y * ss + dy) * surface->pitch + x * ss * 4;
                for (int dx = 0; dx < ss; ++dx) {
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += row[dx * 4 + c];
                    }
                }
            }
            uint8_t* px = &pixels[(static_cast<size_t>(y) * outW + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // Adding half the divisor rounds to nearest: two white and two black samples sum
                // to 510, and (510 + 2) / 4 is 128.
                px[c] = static_cast<uint8_t>((sum[c] + ss * ss / 2) / (ss * ss));
            }
            px[3] = 255; // a frame is opaque: its clear colour is
        }
    }
    SDL_UnlockSurface(surface);
    // The software textures belong to this capture's renderer.
    for (auto& [id, texture] : m_textures) {
        if (texture.capture != nullptr) {
            SDL_DestroyTexture(texture.capture);
            // Cleared so that the next capture uploads again for its own renderer rather than
            // using a destroyed texture.
            texture.capture = nullptr;
        }
    }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(capture.renderer);
    SDL_FreeSurface(surface);
    picture = std::move(out);
    return true;
}

bool writePng(const std::string& path, const Image& picture) {
    if (picture.isEmpty()) {
        return false;
    }
    // The last argument is the bytes per row: four channels with no padding. The stb function
    // returns 0 on failure.
    return stbi_write_png(path.c_str(), picture.getWidth(), picture.getHeight(), 4,
                          picture.getPixels().data(), picture.getWidth() * 4) != 0;
}

} // namespace Platform::Sdl
