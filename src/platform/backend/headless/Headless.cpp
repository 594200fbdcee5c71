/*
 * Runs the platform without a window, for code that drives it by hand. start() puts a recording
 * render backend and a surface in place, launch() runs the application delegate, and the caller
 * then alternates injected input with steps of the director, which is where time passes. stop()
 * takes it all down again. The shared state holds just the started flag and a plain pointer to the
 * render backend, whose ownership lies elsewhere, so start() and stop() must keep the pointer in
 * line with what is installed.
 */
#include "platform/backend/headless/Headless.h"

#include "platform/audio/AudioEngine.h"
#include "platform/backend/headless/RecordingAudioBackend.h"
#include "platform/backend/headless/RecordingBackend.h"
#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/scene/Application.h"
#include "platform/scene/Director.h"
#include "platform/services/HttpClient.h"

#include <algorithm>
#include <memory>

namespace Platform::Headless {

namespace {

struct State {
    RecordingBackend* backend = nullptr; // installed, owned by the render backend slot
    bool started = false;
};

State& state() {
    // Never deleted, so it can still be used while other statics are being destroyed at exit.
    static State* s = new State;
    return *s;
}

// Touches reach the loop as events, the way the desktop window hands them over.
void dispatch(TouchPhase phase, const Vec2& point, int touchId) {
    Director::getInstance()->handleInput(InputEvent::touch(phase, touchId, point));
}

} // namespace

void start(const Options& options) {
    if (state().started) {
        stop();
    }
    useRecordingAudio();
    auto backend = std::make_unique<RecordingBackend>();
    // The pointer is taken before the move below, which leaves the local unique_ptr empty.
    state().backend = backend.get();
    detail::setRenderBackend(std::move(backend));
    auto surface = std::make_unique<Surface>(options.frameWidth, options.frameHeight);
    surface->setSafeAreaInsets(options.safeArea);
    Director* director = Director::getInstance();
    director->setSurface(std::move(surface));
    director->setContentScaleFactor(1.0f);
    // The process-wide HTTP client delivers its completions during the steps; once per
    // process, since the director keeps its pollers.
    static const int httpPoller = director->addFramePoller([] { HttpClient::pollInstance(); });
    (void)httpPoller;
    state().started = true;
}

void useRecordingAudio() {
    AudioEngine::setDefaultBackend(
        [] { return std::make_unique<detail::RecordingAudioBackend>(); });
}

bool launch() {
    Application* app = Application::getInstance();
    SurfaceAttributes attributes;
    // A delegate that refuses here ends the launch before finishLaunching; the session itself
    // stays started. The attributes it fills in are not used, as the surface already exists.
    if (!app->createDelegate(attributes)) {
        return false;
    }
    return app->finishLaunching();
}

void stop() {
    Director* director = Director::getInstance();
    // The director lets go of its content before the delegate is reset. The render backend is
    // removed after both end() calls and the surface, so it is still installed while they release
    // things. There is no check of `started`, so a second stop() runs the same teardown again.
    director->end();
    Application::getInstance()->reset();
    director->end(); // whatever the delegate's destructor released
    director->setSurface(nullptr);
    director->setContentScaleFactor(1.0f);
    FileUtils::getInstance()->reset();
    detail::setRenderBackend(nullptr);
    state().backend = nullptr;
    state().started = false;
}

bool isStarted() {
    return state().started;
}

void step(float dt) {
    Director::getInstance()->step(dt);
}

void advance(float durationSec, float frameDtSec) {
    if (frameDtSec <= 0.0f) {
        frameDtSec = 1.0f / 60.0f;
    }
    // Whole frames as long as they fit; a last shorter one for the remainder.
    const int whole = static_cast<int>(durationSec / frameDtSec + 1e-4f);
    // The small amount added to the quotient above keeps rounding from losing a frame: a result of
    // 59.99999 counts as 60, not 59. With 0.05 s and frames of 0.02 s, two whole steps run and
    // 0.01 s is left.
    for (int i = 0; i < whole; ++i) {
        step(frameDtSec);
    }
    const float rest = durationSec - static_cast<float>(whole) * frameDtSec;
    // Rounding can leave a tiny or slightly negative rest, which must not become an extra step.
    if (rest > 1e-6f) {
        step(rest);
    }
}

void touchBegan(const Vec2& point, int touchId) {
    dispatch(TouchPhase::Began, point, touchId);
}
void touchMoved(const Vec2& point, int touchId) {
    dispatch(TouchPhase::Moved, point, touchId);
}
void touchEnded(const Vec2& point, int touchId) {
    dispatch(TouchPhase::Ended, point, touchId);
}
void touchCancelled(const Vec2& point, int touchId) {
    dispatch(TouchPhase::Cancelled, point, touchId);
}

void tap(const Vec2& point, int touchId) {
    touchBegan(point, touchId);
    touchEnded(point, touchId);
}

void drag(const Vec2& from, const Vec2& to, int moves, float stepDtSec, int touchId) {
    touchBegan(from, touchId);
    // At least one move is sent, even for zero or a negative count. The fraction runs from 1/n to
    // 1, so the last move is already at the end point: four moves from x = 0 to 100 go to 25, 50,
    // 75 and 100.
    const int n = std::max(moves, 1);
    for (int i = 1; i <= n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        touchMoved(from + (to - from) * f, touchId);
        if (stepDtSec > 0.0f) {
            step(stepDtSec);
        }
    }
    touchEnded(to, touchId);
}

void enterBackground() {
    Director::getInstance()->handleInput(InputEvent::lifecycle(InputEvent::Kind::EnterBackground));
}

void enterForeground() {
    Director::getInstance()->handleInput(InputEvent::lifecycle(InputEvent::Kind::EnterForeground));
}

RecordingBackend& backend() {
    // The session started here has the default options. The reference returned is good until
    // stop() or the next start(), which destroys this backend.
    if (!state().backend) {
        log("Headless", "backend() used outside a session; starting one");
        start();
    }
    return *state().backend;
}

} // namespace Platform::Headless
