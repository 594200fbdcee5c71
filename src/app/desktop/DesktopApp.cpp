#include "DesktopApp.h"

#include "Gallery.h"
#include "Script.h"

#include "platform/audio/AudioEngine.h"
#include "platform/backend/sdl/SdlAudioBackend.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Application.h"
#include "platform/scene/Director.h"
#include "platform/scene/SceneDump.h"
#include "platform/services/Device.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "promo/PromoSettings.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace Desktop {

namespace {

using namespace Platform;

const char* kTag = "Desktop";

int failWith(const std::string& message) {
    std::fprintf(stderr, "shogi: %s\n", message.c_str());
    return 1;
}

using WallClock = std::chrono::steady_clock;

// How long the frames of a run took on the wall clock: their events and director step, not
// the pause between frames.
class FrameTimes {
public:
    static constexpr double kSlowMs = 50.0;

    void add(WallClock::duration frame) {
        const double ms = std::chrono::duration<double, std::milli>(frame).count();
        ++m_frames;
        m_longestMs = std::max(m_longestMs, ms);
        m_slow += ms > kSlowMs ? 1 : 0;
    }
    void log() const {
        logf(kTag, "frames %lld, longest frame %lld ms, frames over 50 ms %lld", m_frames,
             static_cast<long long>(std::lround(m_longestMs)), m_slow);
    }

private:
    long long m_frames = 0;
    double m_longestMs = 0.0;
    long long m_slow = 0;
};

// The real-time loop: events, one director step per frame with the time that passed.
void runLoop(Sdl::SdlWindow& window, FrameTimes& times) {
    Uint64 last = SDL_GetTicks64();
    while (true) {
        const WallClock::time_point start = WallClock::now();
        if (!window.pollEvents()) {
            break;
        }
        const Uint64 now = SDL_GetTicks64();
        const float dt = std::min(0.1f, static_cast<float>(now - last) / 1000.0f);
        last = now;
        Director::getInstance()->step(dt);
        times.add(WallClock::now() - start);
        if (!Director::getInstance()->isAnimating()) {
            SDL_Delay(50); // in the background: nothing to draw
        } else if (dt < 1.0f / 120.0f) {
            SDL_Delay(4); // no vertical sync: do not spin
        }
    }
}

int runScript(Sdl::SdlWindow& window, const DesktopOptions& options,
              const std::vector<ScriptCommand>& commands, FrameTimes& times) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(options.shotsDir, ec);
    int shots = 0;
    ScriptPlayer::Hooks hooks;
    WallClock::time_point nextFrame = WallClock::now();
    const auto frameLength = std::chrono::duration_cast<WallClock::duration>(
        std::chrono::duration<double>(ScriptPlayer::kFrameSec));
    hooks.step = [&times, &nextFrame, frameLength, realtime = options.realtime](float dt) {
        if (realtime) {
            // On the wall clock: a frame starts 1/60 s after the one before at the earliest,
            // so every wait is a real wait; a late frame makes the next one start at once.
            std::this_thread::sleep_until(nextFrame);
        }
        const WallClock::time_point start = WallClock::now();
        Director::getInstance()->step(dt);
        times.add(WallClock::now() - start);
        nextFrame = start + frameLength;
        // Game time runs ahead of the clock; while a web answer is on its way, a frame also
        // lets a little real time pass, so answers arrive within the script's waits.
        if (!realtime && HttpClient::getInstance()->pendingCount() > 0) {
            SDL_Delay(2);
        }
    };
    hooks.touch = [](int phase, const Vec2& point) {
        Director::getInstance()->handleInput(
            InputEvent::touch(static_cast<TouchPhase>(phase), 0, point));
    };
    hooks.shot = [&](const std::string& name, std::string& error) {
        Image picture;
        if (!window.renderBackend().captureFrame(picture, 1.0f)) {
            error = "the frame could not be captured";
            return false;
        }
        const std::string path = (fs::path(options.shotsDir) / (name + ".png")).string();
        if (!Sdl::writePng(path, picture)) {
            error = "cannot write " + path;
            return false;
        }
        ++shots;
        return true;
    };
    hooks.dump = [&](const std::string& name, std::string& error) {
        const std::string path = (fs::path(options.shotsDir) / (name + ".txt")).string();
        const std::string temporary = path + ".part";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << Platform::dumpShownScene();
            if (!out.flush()) {
                error = "cannot write " + path;
                return false;
            }
        }
        // Whole or not at all: a reader waiting for the file never sees half of it.
        fs::rename(temporary, path, ec);
        if (ec) {
            error = "cannot write " + path;
            return false;
        }
        return true;
    };
    // The run ends on a quit as a windowed run does (the window closed, SIGTERM, SIGINT).
    hooks.quit = [&window] { return window.quitRequested(); };
    ScriptPlayer player(hooks);
    ScriptError error;
    if (!player.play(commands, error)) {
        return failWith(options.scriptFile + ":" + std::to_string(error.line) + ": " +
                        error.message);
    }
    if (player.quitted()) {
        logf(kTag, "script %s ended early: the game was asked to quit", options.scriptFile.c_str());
        return 0;
    }
    logf(kTag, "script %s done: %zu commands, %d shots in %s", options.scriptFile.c_str(),
         commands.size(), shots, options.shotsDir.c_str());
    return 0;
}

} // namespace

namespace {
DesktopOptions g_currentOptions;
} // namespace

const DesktopOptions& currentOptions() {
    return g_currentOptions;
}

int runDesktop(const DesktopOptions& options) {
    g_currentOptions = options;
    const bool scripted = !options.scriptFile.empty();
    // 1. Read the script first: a bad line ends the run before anything starts.
    std::vector<ScriptCommand> commands;
    if (scripted) {
        std::string text;
        std::string why;
        if (!readScriptFile(options.scriptFile, text, why)) {
            return failWith(why);
        }
        ScriptError error;
        if (!parseScript(text, commands, error)) {
            return failWith(options.scriptFile + ":" + std::to_string(error.line) + ": " +
                            error.message);
        }
    }
    // 2. Services: where the store lives, where the pictures are, how pages are opened.
    if (!options.dataDir.empty()) {
        KeyValueStore::setDataDirectory(options.dataDir);
    }
    FileUtils* files = FileUtils::getInstance();
    if (!options.resourceDir.empty()) {
        std::vector<std::string> roots = files->getResourceRoots();
        roots.insert(roots.begin(), options.resourceDir);
        files->setResourceRoots(roots);
    }
    files->addResourceRoot(SHOGI_DEFAULT_RESOURCE_DIR);
    if (!options.ownAdBase.empty()) {
        PromoSettings::SetOwnAdBaseUrl(options.ownAdBase);
    }
    // A scripted run never starts a browser; it records the pages it would open.
    Device::setUrlMode(scripted ? Device::UrlMode::Record : Device::UrlMode::Launch);

    // 3. The window. A script can run without one; the game itself needs a screen.
    if (SDL_Init(0) != 0) {
        return failWith(std::string("cannot start SDL: ") + SDL_GetError());
    }
    Sdl::WindowOptions windowOptions;
    windowOptions.frameWidth = options.frameWidth;
    windowOptions.frameHeight = options.frameHeight;
    windowOptions.title = "こまぽこ しょうぎ";
    Sdl::SdlWindow window;
    std::string error;
    if (!window.open(windowOptions, error)) {
        if (!scripted) {
            SDL_Quit();
            return failWith(error);
        }
        logf(kTag, "%s; the script runs without a window", error.c_str());
        windowOptions.withoutWindow = true;
        if (!window.open(windowOptions, error)) {
            SDL_Quit();
            return failWith(error);
        }
    }
    if (!scripted && !window.isOnScreen()) {
        window.close();
        SDL_Quit();
        return failWith("no display to show the window on (video driver '" + window.videoDriver() +
                        "'); run a --script instead");
    }
    if (scripted) {
        logf(kTag, "video driver '%s'", window.videoDriver().c_str());
        window.renderBackend().setWindowDrawing(window.isOnScreen());
    }
    AudioEngine::getInstance()->setBackend(std::make_unique<Sdl::SdlAudioBackend>());
    window.setInputSink(
        [](const InputEvent& event) { Director::getInstance()->handleInput(event); });
    // Answers of the game's HTTP requests arrive during the frame steps.
    const int httpPoller =
        Director::getInstance()->addFramePoller([] { HttpClient::pollInstance(); });

    // 4. The game, or the gallery while there is no game to start.
    Application* app = Application::getInstance();
    if (options.gallery || !app->hasDelegateFactory()) {
        app->setDelegateFactory([] { return std::make_unique<GalleryDelegate>(); });
    }
    SurfaceAttributes attributes;
    FrameTimes times;
    int code = 0;
    if (!app->createDelegate(attributes) || !app->finishLaunching()) {
        code = failWith("the game did not start");
    } else if (scripted) {
        code = runScript(window, options, commands, times);
    } else {
        runLoop(window, times);
    }
    times.log();

    // 5. Everything goes before SDL does.
    Director* director = Director::getInstance();
    director->removeFramePoller(httpPoller);
    director->end();
    app->reset();
    director->end();
    AudioEngine::getInstance()->setBackend(nullptr);
    director->setSurface(nullptr);
    window.close();
    SDL_Quit();
    return code;
}

} // namespace Desktop
