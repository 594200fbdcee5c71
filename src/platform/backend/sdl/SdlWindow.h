#pragma once

#include "platform/backend/sdl/SdlRenderBackend.h"
#include "platform/base/Geometry.h"
#include "platform/base/InputEvent.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace Platform::Sdl {

struct WindowOptions {
    int frameWidth = 640; // pixels the game draws on (a phone's screen)
    int frameHeight = 960;
    std::string title = "shogi";
    // The window's size in screen units; 0: the frame's size, scaled down to fit the screen.
    int windowWidth = 0;
    int windowHeight = 0;
    // No window at all (a scripted run may do without): only frame captures draw.
    bool withoutWindow = false;
};

// The desktop window: a frame of the chosen pixel size, shown scaled to fit the screen with
// linear filtering, the render backend installed on its renderer, and the drawing surface
// installed at the frame size. Input goes to the sink it is given, as events: the mouse
// becomes touch 0 (a press inside the visible design area begins a touch, moves while it is
// held move it, the release ends it; presses in the letterbox bars, outside the visible
// area, are ignored), and minimising or hiding the window sends the app to the background,
// restoring or showing it brings it back. Without a sink the input is dropped.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL video (unless withoutWindow), creates the window and its renderer, installs
    // the render backend and the surface. False with the reason when nothing can be set up.
    [[nodiscard]] bool open(const WindowOptions& options, std::string& error);
    // Removes the render backend and the surface, and closes the window.
    void close();

    // Where the input goes (the desktop game: the director's handleInput).
    void setInputSink(InputSink sink) { m_sink = std::move(sink); }

    // Gives the window a new size in screen units (a browser page that turned or was
    // resized); the frame keeps its pixels and is shown whole, letterboxed, in the new size.
    void resizeWindow(int width, int height);

    // Handles the pending events; false once the window has been closed by the user.
    bool pollEvents();
    // Whether the window was closed or the process was asked to end (SIGTERM, SIGINT),
    // leaving every other event where it is: a script's run takes no input from the window.
    bool quitRequested() const;

    // The render backend on the window's renderer, installed (and owned) while it is open.
    SdlRenderBackend& renderBackend() { return *m_backend; }
    bool hasWindow() const { return m_window != nullptr; }
    // The SDL video driver in use ("x11", "wayland", "dummy", "offscreen"), or "" without.
    std::string videoDriver() const;
    // Whether the window can be seen: a window on a driver that shows one.
    bool isOnScreen() const;

    // Mouse input in frame pixels (origin top-left), as the events deliver it.
    void mousePressed(float frameX, float frameY);
    void mouseMoved(float frameX, float frameY);
    void mouseReleased(float frameX, float frameY);

private:
    bool insideVisibleArea(float frameX, float frameY, Vec2& design) const;
    void send(const InputEvent& event) const;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SdlRenderBackend* m_backend = nullptr;
    InputSink m_sink;
    bool m_videoStarted = false;
    bool m_touchDown = false;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};

} // namespace Platform::Sdl
