// The game in a web browser: the SDL backend on the page's canvas, the store in the browser's
// persistent storage, one director step per animation frame of the page. The main thread
// never waits: the CPU searches on a worker thread and its move is taken at a later frame.
#include "SceneDump.h"

#include "game/CpuTurnTiming.h"
#include "platform/audio/AudioEngine.h"
#include "platform/backend/sdl/SdlAudioBackend.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Application.h"
#include "platform/scene/Director.h"
#include "platform/services/Device.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "scenes/AppDelegate.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace Platform;

const char* kTag = "Web";
// Where the browser's persistent storage is mounted; the store's file lives there.
const char* kDataDir = "/data";
// The resources packed with the page.
const char* kResourceDir = "/resources";

using WallClock = std::chrono::steady_clock;

// How long the frames took: their events and director step, on the wall clock.
struct FrameTimes {
    long long frames = 0;
    double longestMs = 0.0;
    long long slow = 0;
    void add(WallClock::duration frame) {
        const double ms = std::chrono::duration<double, std::milli>(frame).count();
        ++frames;
        longestMs = std::max(longestMs, ms);
        slow += ms > 50.0 ? 1 : 0;
    }
};

struct WebGame {
    Sdl::SdlWindow window;
    FrameTimes times;
    Uint64 last = 0;
};

WebGame* g_game = nullptr;

void frame() {
    const WallClock::time_point start = WallClock::now();
    g_game->window.pollEvents();
    const Uint64 now = SDL_GetTicks64();
    const float dt = std::min(0.1f, static_cast<float>(now - g_game->last) / 1000.0f);
    g_game->last = now;
    Director::getInstance()->step(dt);
    g_game->times.add(WallClock::now() - start);
}

// The frame the game draws on: the canvas's device pixels in portrait; a landscape page gets
// a portrait frame of the design's shape (2:3) that SDL letterboxes in the canvas.
void frameSize(int cssWidth, int cssHeight, double ratio, int& width, int& height) {
    width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (width * 3 > height * 2) {
        width = std::max(1, height * 2 / 3);
    }
}

// Copies the file system under kDataDir to the browser's storage; a copy asked for while one
// runs follows it.
void saveToBrowser() {
    EM_ASM({
        const sync = Module.shogiSync || (Module.shogiSync = {running : false, again : false});
        if (sync.running) {
            sync.again = true;
            return;
        }
        const run = function() {
            sync.running = true;
            FS.syncfs(
                false, function(error) {
                    if (error)
                        console.warn("shogi: the store could not be saved in the browser: " +
                                     error);
                    sync.running = false;
                    if (sync.again) {
                        sync.again = false;
                        run();
                    }
                });
        };
        run();
    });
}

// From library.js: brings in the page functions SDL's audio calls.
extern "C" void shogi_include_sdl_helpers();

// The page's language code ("ja", "en"), malloc'd.
EM_JS(char*, pageLanguage, (), {
    const code = String(navigator.language || "en").split("-")[0];
    return allocateUTF8(code || "en");
});

void start() {
    KeyValueStore::setDataDirectory(kDataDir);
    KeyValueStore::setSavedObserver(saveToBrowser);
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoots({kResourceDir});
    Device::setUrlMode(Device::UrlMode::Launch);
    char* language = pageLanguage();
    Device::setLanguageCode(language != nullptr ? language : "en");
    std::free(language);

    const int cssWidth = EM_ASM_INT({ return window.innerWidth; });
    const int cssHeight = EM_ASM_INT({ return window.innerHeight; });
    const double ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    Sdl::WindowOptions options;
    frameSize(cssWidth, cssHeight, ratio, options.frameWidth, options.frameHeight);
    options.windowWidth = cssWidth;
    options.windowHeight = cssHeight;
    options.title = "こまぽこ しょうぎ";
    shogi_include_sdl_helpers();
    if (SDL_Init(0) != 0) {
        logf(kTag, "cannot start SDL: %s", SDL_GetError());
        return;
    }
    g_game = new WebGame(); // lives as long as the page
    std::string error;
    if (!g_game->window.open(options, error)) {
        logf(kTag, "%s", error.c_str());
        return;
    }
    logf(kTag, "page %dx%d at %.2f device pixels each, frame %dx%d", cssWidth, cssHeight, ratio,
         options.frameWidth, options.frameHeight);
    AudioEngine::getInstance()->setBackend(std::make_unique<Sdl::SdlAudioBackend>());
    g_game->window.setInputSink(
        [](const InputEvent& event) { Director::getInstance()->handleInput(event); });
    Director::getInstance()->addFramePoller([] { HttpClient::pollInstance(); });

    Application* app = Application::getInstance();
    SurfaceAttributes attributes;
    if (!app->createDelegate(attributes) || !app->finishLaunching()) {
        log(kTag, "the game did not start");
        return;
    }
    g_game->last = SDL_GetTicks64();
    EM_ASM({
        if (Module.onGameStarted)
            Module.onGameStarted();
    });
    emscripten_set_main_loop(frame, 0, 0);
}

} // namespace

// Called by the page once the browser's storage has been read into kDataDir.
extern "C" EMSCRIPTEN_KEEPALIVE void shogi_storage_ready() {
    start();
}

// The frames since the last call: logs them as the desktop game does at its end, and starts
// counting afresh (the page's test reads the longest frame while the CPU thinks).
extern "C" EMSCRIPTEN_KEEPALIVE void shogi_log_frames() {
    if (g_game == nullptr) {
        return;
    }
    const FrameTimes& t = g_game->times;
    logf(kTag, "frames %lld, longest frame %lld ms, frames over 50 ms %lld", t.frames,
         static_cast<long long>(std::lround(t.longestMs)), t.slow);
    g_game->times = FrameTimes();
}

// What is on screen, as the desktop game's `dump` writes it (for the page's test); the
// caller frees the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* shogi_dump() {
    const std::string text = Desktop::dumpShownScene();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// A point in design units as CSS pixels of the canvas: through the frame, letterboxed in
// the canvas as SDL shows it. `axis` 0 answers x, 1 answers y.
extern "C" EMSCRIPTEN_KEEPALIVE double shogi_design_to_page(double x, double y, int axis) {
    const Surface* surface = Director::getInstance()->getSurface();
    if (surface == nullptr) {
        return 0.0;
    }
    const Vec2 pixel =
        surface->designToFramePixel(Vec2(static_cast<float>(x), static_cast<float>(y)));
    const double frameW = surface->getFrameSize().width;
    const double frameH = surface->getFrameSize().height;
    const double cssW = EM_ASM_DOUBLE({ return Module.canvas.clientWidth; });
    const double cssH = EM_ASM_DOUBLE({ return Module.canvas.clientHeight; });
    const double scale = std::min(cssW / frameW, cssH / frameH);
    return axis == 0 ? (cssW - frameW * scale) / 2 + pixel.x * scale
                     : (cssH - frameH * scale) / 2 + pixel.y * scale;
}

// Starts a GET through the game's HTTP client and logs its outcome in one line when a frame
// delivers it (for the page's test of the client's limits).
extern "C" EMSCRIPTEN_KEEPALIVE void shogi_http_get(const char* url) {
    HttpClient::getInstance()->get(url, [](const HttpResponse& r) {
        logf(kTag, "GET %s: succeeded %d status %ld bytes %zu error '%s'", r.url.c_str(),
             r.succeeded ? 1 : 0, r.statusCode, r.body.size(), r.error.c_str());
    });
}

static const Platform::ApplicationRegistration
    registration([]() -> std::unique_ptr<Platform::ApplicationDelegate> {
        // The game searches on a worker; the page's frames go on and take its answer when it
        // is in.
        PirotanShogi::CpuTurnTiming timing;
        timing.waitInFrame = false;
        return std::make_unique<AppDelegate>(timing);
    });

int main() {
    // The store's folder is the browser's storage for this page; its contents are read in
    // before the game starts (a first visit finds it empty).
    EM_ASM(
        {
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            FS.syncfs(
                true, function(error) {
                    if (error)
                        console.warn("shogi: the browser's storage could not be read: " + error);
                    _shogi_storage_ready();
                });
        },
        kDataDir);
    return 0;
}
