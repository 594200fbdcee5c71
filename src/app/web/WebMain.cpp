// The game in a web browser: the SDL backend on the page's canvas, the store in the browser's
// persistent storage, one director step per animation frame of the page. The main thread
// never waits: the CPU searches on a worker thread and its move is taken at a later frame.
#include "WebGame.h"

#include "game/CpuTurnTiming.h"
#include "game/KifuRecorder.h"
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
#include <filesystem>
#include <memory>
#include <string>

namespace Web {

WebGame* g_game = nullptr;

} // namespace Web

namespace {

using namespace Platform;
using namespace Web;

const char* kTag = "Web";
// Where the browser's persistent storage is mounted; the store's file lives there.
const char* kDataDir = "/data";
// The resources packed with the page.
const char* kResourceDir = "/resources";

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

// Tells the page that the game could not start (it shows its failure message).
void startFailed(const std::string& reason) {
    log(kTag, reason.c_str());
    EM_ASM(
        {
            if (Module.onGameFailed)
                Module.onGameFailed(UTF8ToString($0));
        },
        reason.c_str());
}

// Whether a finished game's record is in the data folder: once one is, the page asks the
// browser to keep its storage (and copies the record there).
void watchForFirstRecord() {
    static int framesToCheck = 0;
    static bool seen = false;
    if (seen || --framesToCheck > 0) {
        return;
    }
    framesToCheck = 120; // a look every two seconds or so
    std::error_code error;
    std::filesystem::directory_iterator records(PirotanShogi::KifuRecorder::RecordFolder(), error);
    if (error || records == std::filesystem::directory_iterator()) {
        return;
    }
    seen = true;
    saveToBrowser();
    EM_ASM({
        if (Module.onFirstRecord)
            Module.onFirstRecord();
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
        startFailed(std::string("cannot start SDL: ") + SDL_GetError());
        return;
    }
    g_game = new WebGame(); // lives as long as the page
    std::string error;
    if (!g_game->window.open(options, error)) {
        startFailed(error);
        return;
    }
    logf(kTag, "page %dx%d at %.2f device pixels each, frame %dx%d", cssWidth, cssHeight, ratio,
         options.frameWidth, options.frameHeight);
    AudioEngine::getInstance()->setBackend(std::make_unique<Sdl::SdlAudioBackend>());
    g_game->window.setInputSink(
        [](const InputEvent& event) { Director::getInstance()->handleInput(event); });
    Director::getInstance()->addFramePoller([] { HttpClient::pollInstance(); });
    Director::getInstance()->addFramePoller(watchForFirstRecord);

    Application* app = Application::getInstance();
    SurfaceAttributes attributes;
    if (!app->createDelegate(attributes) || !app->finishLaunching()) {
        startFailed("the game did not start");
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

// Called by the page when it is hidden or shown: a hidden page gets no frames, so SDL's hide
// and show events are taken at once. A hidden page may be closed without a word, so the
// store goes to the browser's storage then.
extern "C" EMSCRIPTEN_KEEPALIVE void shogi_page_visibility_changed(int hidden) {
    if (g_game == nullptr) {
        return;
    }
    g_game->window.pollEvents();
    if (hidden != 0) {
        saveToBrowser();
    }
}

// Called by the page when it turned or was resized: the canvas takes the page's new size
// and the frame is fitted into it whole.
extern "C" EMSCRIPTEN_KEEPALIVE void shogi_page_resized() {
    if (g_game == nullptr) {
        return;
    }
    const int cssWidth = EM_ASM_INT({ return Module.canvas.clientWidth; });
    const int cssHeight = EM_ASM_INT({ return Module.canvas.clientHeight; });
    g_game->window.resizeWindow(cssWidth, cssHeight);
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
