#pragma once

#include <cstdint>

#include "usi/GoLimits.h"

namespace ShogiUsi {

// How a search is bounded; zero for no bound. The search always answers with the move of
// its last completed depth.
struct SearchBound {
    long long clockMs = 0; // stop after this long (a ponder: from ponderhit on)
    uint64_t nodes = 0;    // stop once this many nodes are searched
};

// The bound of a search for `sideToMove` (0 black, 1 white), from the limits alone. Any
// clock token makes it a clock-bound search: the side's time left (0 when its btime or
// wtime is not given) plus byoyomi and its increment, less 200 ms or a twentieth kept in
// hand; movetime likewise. With both, the earlier stop. An infinite search has no clock.
SearchBound BoundOf(const GoLimits& limits, int sideToMove);

} // namespace ShogiUsi
