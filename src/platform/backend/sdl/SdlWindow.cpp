/*
 * Opens the desktop window through SDL, installs the render backend and the surface for a frame,
 * and turns SDL events into the core's input events. A successful open() comes first; pollEvents()
 * then drains the queue and hands mouse events to the press, move and release handlers, which
 * convert frame pixels to design units and pass the result to the sink. A run without a window
 * still gets a backend and a surface, but polls no events. The handlers share one flag for the
 * held button, so a drag is a single touch with id 0.
 */
#include "platform/backend/sdl/SdlWindow.h"

#include "platform/base/Log.h"
#include "platform/resources/RenderBackend.h"
#include "platform/resources/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Platform::Sdl {

namespace {

const char* kTag = "SdlWindow";

// The window size that shows the frame on this screen: the frame itself when it fits,
// otherwise scaled down (keeping its shape) to most of the usable screen.
void fittedWindowSize(int frameW, int frameH, int& w, int& h) {
    // The plain frame size stands when the screen cannot be measured.
    w = frameW;
    h = frameH;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return;
    }
    // The 1.0 keeps a small frame from being enlarged. A 640 x 960 frame on a usable 1920 x 1040
    // gets min(1, 2.76, 0.997), which gives a 637 x 956 window.
    const float fit = std::min({1.0f, usable.w * 0.92f / frameW, usable.h * 0.92f / frameH});
    w = std::max(1, static_cast<int>(frameW * fit));
    h = std::max(1, static_cast<int>(frameH * fit));
}

} // namespace

SdlWindow::~SdlWindow() {
    close();
}

bool SdlWindow::open(const WindowOptions& options, std::string& error) {
    m_frameWidth = options.frameWidth;
    m_frameHeight = options.frameHeight;
    if (!options.withoutWindow) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        m_videoStarted = true;
        // SDL reads this hint when a texture is created, so it is set before any exist.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        int w = 0, h = 0;
        fittedWindowSize(m_frameWidth, m_frameHeight, w, h);
        // A requested size counts when both sides are positive; one side alone leaves the fitted
        // size.
        if (options.windowWidth > 0 && options.windowHeight > 0) {
            w = options.windowWidth;
            h = options.windowHeight;
        }
        m_window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (m_window == nullptr) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            // Undoes what has been opened so far, so a failed open() leaves no window and no video
            // subsystem behind.
            close();
            return false;
        }
        m_renderer =
            SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (m_renderer == nullptr) {
            // Software drawing is the fallback where no accelerated renderer can be made.
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (m_renderer == nullptr) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            close();
            return false;
        }
        // The game draws on frame pixels; SDL scales them to the window (letterboxed).
        SDL_RenderSetLogicalSize(m_renderer, m_frameWidth, m_frameHeight);
        logf(kTag, "window %dx%d showing a %dx%d frame, video driver %s", w, h, m_frameWidth,
             m_frameHeight, videoDriver().c_str());
    }
    // Without a window m_renderer is null here, which the backend accepts. The raw pointer is
    // taken before ownership moves away.
    auto backend = std::make_unique<SdlRenderBackend>(m_renderer);
    m_backend = backend.get();
    detail::setRenderBackend(std::move(backend));
    detail::setSurface(std::make_unique<Surface>(m_frameWidth, m_frameHeight));
    return true;
}

// Goes in reverse order of opening: the backend draws with the renderer, so it is uninstalled
// before the renderer is destroyed. Each step clears its own member, so the destructor can call
// this again after an explicit close.
void SdlWindow::close() {
    if (m_backend) {
        detail::setRenderBackend(nullptr);
        m_backend = nullptr;
    }
    if (m_renderer != nullptr) {
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
    }
}

std::string SdlWindow::videoDriver() const {
    // SDL may return null here, and a std::string must not be built from null.
    const char* driver = m_videoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr ? driver : "";
}

bool SdlWindow::isOnScreen() const {
    const std::string driver = videoDriver();
    // These two SDL drivers create windows that no display shows.
    return m_window != nullptr && driver != "dummy" && driver != "offscreen";
}

void SdlWindow::resizeWindow(int width, int height) {
    if (m_window != nullptr && width > 0 && height > 0) {
        SDL_SetWindowSize(m_window, width, height);
    }
}

// Returns false once a quit event was read, yet still handles the rest of the queue. Without video
// it returns true, so a caller looping on the result keeps running.
bool SdlWindow::pollEvents() {
    if (!m_videoStarted) {
        return true;
    }
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // With a logical size set, SDL reports mouse positions in frame pixels, so no
                // window scaling is needed here.
                mousePressed(static_cast<float>(event.button.x),
                             static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            mouseMoved(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouseReleased(static_cast<float>(event.button.x),
                              static_cast<float>(event.button.y));
            }
            break;
        case SDL_WINDOWEVENT:
            // A browser's page sends hide and show when it leaves the screen and comes back.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                send(InputEvent::lifecycle(InputEvent::Kind::EnterBackground));
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN) {
                send(InputEvent::lifecycle(InputEvent::Kind::EnterForeground));
            }
            break;
        default:
            break;
        }
    }
    return open;
}

bool SdlWindow::quitRequested() const {
    if (!m_videoStarted) {
        return false;
    }
    // SDL_PeepEvents does not gather new events itself, hence the pump. Peeking leaves the quit
    // event queued, so the next pollEvents() still reports it.
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void SdlWindow::send(const InputEvent& event) const {
    if (m_sink) {
        m_sink(event);
    }
}

bool SdlWindow::insideVisibleArea(float frameX, float frameY, Vec2& design) const {
    const Surface* surface = detail::surface();
    // The far edges are exclusive: in a 640 wide frame x = 639.5 passes and x = 640 does not.
    if (surface == nullptr || frameX < 0.0f || frameY < 0.0f || frameX >= m_frameWidth ||
        frameY >= m_frameHeight) {
        return false;
    }
    design = surface->framePixelToDesign(frameX, frameY);
    const Vec2 origin = surface->getVisibleOrigin();
    const Size size = surface->getVisibleSize();
    return Rect(origin.x, origin.y, size.width, size.height).containsPoint(design);
}

void SdlWindow::mousePressed(float frameX, float frameY) {
    Vec2 design;
    if (m_touchDown || !insideVisibleArea(frameX, frameY, design)) {
        return; // a press in the letterbox bars touches nothing
    }
    m_touchDown = true;
    send(InputEvent::touch(TouchPhase::Began, 0, design));
}

void SdlWindow::mouseMoved(float frameX, float frameY) {
    const Surface* surface = detail::surface();
    if (!m_touchDown || surface == nullptr) {
        return;
    }
    // The visible area is not checked here, so a drag that began inside goes on when the pointer
    // leaves it.
    send(InputEvent::touch(TouchPhase::Moved, 0, surface->framePixelToDesign(frameX, frameY)));
}

void SdlWindow::mouseReleased(float frameX, float frameY) {
    const Surface* surface = detail::surface();
    if (!m_touchDown || surface == nullptr) {
        return;
    }
    // Cleared wherever the button is released, even outside the visible area, so that the next
    // press can begin a touch.
    m_touchDown = false;
    send(InputEvent::touch(TouchPhase::Ended, 0, surface->framePixelToDesign(frameX, frameY)));
}

} // namespace Platform::Sdl
