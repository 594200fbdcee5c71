#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ShogiUsi {

// What a go command asks for, as its tokens give it. Read by ReadGoLimits.
struct GoLimits {
    bool ponder = false;   // search, and answer only after ponderhit or stop
    bool infinite = false; // search, and answer only after stop
    bool mate = false;     // go mate: answered "checkmate notimplemented"
    std::optional<int> perft;
    std::optional<int> depth;         // the CPU level of the search, in place of the Level option
    std::optional<long long> time[2]; // btime, wtime (ms)
    std::optional<long long> inc[2];  // binc, winc (ms)
    std::optional<long long> byoyomi;
    std::optional<long long> movetime;
    std::optional<long long> nodes;
};

// Reads "go ..." one token at a time. False, with `why` naming the token, for an unknown or
// repeated token, a missing or malformed value, or limits that cannot go together (perft or
// mate with anything else, infinite with a clock or with ponder).
[[nodiscard]] bool ReadGoLimits(const std::vector<std::string>& words, GoLimits& limits,
                                std::string& why);

} // namespace ShogiUsi
