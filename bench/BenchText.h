#pragma once

#include <chrono>
#include <string>
#include <vector>

// Small helpers the self-play tools share.
namespace BenchText {

// Seconds on the steady clock, for timing one move.
inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// USI moves joined by spaces, as a position command takes them.
inline std::string Join(const std::vector<std::string>& moves) {
    std::string text;
    for (const std::string& m : moves) {
        text += (text.empty() ? "" : " ") + m;
    }
    return text;
}

} // namespace BenchText
