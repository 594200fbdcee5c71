#include "usi/Clock.h"

#include <algorithm>

namespace ShogiUsi {

namespace {

// What a clock-based search keeps back of the time it may use: at least this much, or a
// twentieth of it.
constexpr long long kClockMarginMs = 200;

} // namespace

SearchBound BoundOf(const GoLimits& limits, int sideToMove) {
    SearchBound bound;
    bound.nodes = limits.nodes ? static_cast<uint64_t>(*limits.nodes) : 0;
    if (limits.infinite) {
        return bound;
    }
    const int side = sideToMove == 1 ? 1 : 0;
    auto inHand = [](long long allowed) {
        return std::max<long long>(1, allowed - std::max(kClockMarginMs, allowed / 20));
    };
    const bool clockForm =
        limits.time[0] || limits.time[1] || limits.inc[0] || limits.inc[1] || limits.byoyomi;
    if (clockForm) {
        bound.clockMs = inHand(limits.time[side].value_or(0) + limits.byoyomi.value_or(0) +
                               limits.inc[side].value_or(0));
    }
    if (limits.movetime) {
        const long long byMovetime = inHand(*limits.movetime);
        bound.clockMs = bound.clockMs > 0 ? std::min(bound.clockMs, byMovetime) : byMovetime;
    }
    return bound;
}

} // namespace ShogiUsi
