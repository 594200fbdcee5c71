// The page's debug interface: calls a browser's console (and the page's test in tests/web)
// makes to look into the running game and drive it. They change nothing the player sees
// except through the game's own input. Each is exported as `Module._shogi_debug_*`:
//     shogi_debug_dump()                 what is on screen (see platform/scene/SceneDump.h)
//     shogi_debug_design_to_page(x, y, axis)  a design point as CSS pixels of the canvas
//     shogi_debug_log_frames()           logs the frame times since the last call
//     shogi_debug_http_get(url)          a GET through the game's HTTP client, logged
#include "WebGame.h"

#include "platform/base/Log.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Director.h"
#include "platform/scene/SceneDump.h"
#include "platform/services/HttpClient.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Platform;
using namespace Web;

namespace {

const char* kTag = "Web";

} // namespace

// The frames since the last call: logs them as the desktop game does at its end, and starts
// counting afresh (the page's test reads the longest frame while the CPU thinks).
extern "C" EMSCRIPTEN_KEEPALIVE void shogi_debug_log_frames() {
    if (g_game == nullptr) {
        return;
    }
    const FrameTimes& t = g_game->times;
    logf(kTag, "frames %lld, longest frame %lld ms, frames over 50 ms %lld", t.frames,
         static_cast<long long>(std::lround(t.longestMs)), t.slow);
    g_game->times = FrameTimes();
}

// What is on screen, as the desktop game's `dump` writes it; the caller frees the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* shogi_debug_dump() {
    const std::string text = dumpShownScene();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// A point in design units as CSS pixels of the canvas: through the frame, letterboxed in
// the canvas as SDL shows it. `axis` 0 answers x, 1 answers y.
extern "C" EMSCRIPTEN_KEEPALIVE double shogi_debug_design_to_page(double x, double y, int axis) {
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
// delivers it.
extern "C" EMSCRIPTEN_KEEPALIVE void shogi_debug_http_get(const char* url) {
    HttpClient::getInstance()->get(url, [](const HttpResponse& r) {
        logf(kTag, "GET %s: succeeded %d status %ld bytes %zu error '%s'", r.url.c_str(),
             r.succeeded ? 1 : 0, r.statusCode, r.body.size(), r.error.c_str());
    });
}
