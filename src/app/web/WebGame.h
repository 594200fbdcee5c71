#pragma once

#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace Web {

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

// The running game of the page: its window on the canvas and its frame times.
struct WebGame {
    Platform::Sdl::SdlWindow window;
    FrameTimes times;
    Uint64 last = 0;
};

// The game once it has started (it lives as long as the page); null before.
extern WebGame* g_game;

} // namespace Web
