#pragma once

#include <vector>

#include "core/GameSettings.h"

namespace ShogiEngine {

// A position of the benchmark set: a game set-up and the moves played from its start.
struct BenchPosition {
    BoardType boardType;
    int handicap;      // GameSettings::Handicap value
    int firstSide;     // the engine side that made the first move
    const char* moves; // USI move texts separated by single spaces
    const char* reason;
};

// The fixed positions of `shogi-usi bench`, on all four boards.
const std::vector<BenchPosition>& BenchPositions();

// Puts the facade into the game of `position` (a CPU game, so firstSide 1 means the CPU side
// moved first), searched `level` plies deep, and rebuilds the position. False when the moves
// could not all be replayed.
[[nodiscard]] bool SetUpBenchPosition(const BenchPosition& position, int level);

} // namespace ShogiEngine
