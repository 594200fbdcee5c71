#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "engine/CShogiEngine.h"
#include "engine/Te.h"
#include "reference/PlainSearch.h"

namespace ShogiEngine {
namespace Testing {

// A game set-up: board, handicap, the side that moved first (a CPU game) and the moves.
struct Game {
    BoardType boardType = BOARD_9;
    int handicap = 0;
    int firstSide = 0;
    std::vector<std::string> moves;
};

// Puts the facade into `game` at CPU level `level` and rebuilds the position;
// false when not every move could be replayed.
[[nodiscard]] bool SetUpGame(const Game& game, int level = 1);

// An empty board of `type` (walls kept, no pieces, empty hands); then Put places pieces.
void ClearBoard(BoardType type);
void Put(int cell, int code);

// Plays a game from `start` with the engine: the first `randomPlies` plies are chosen by a
// seeded generator among moves that keep the mover's king, the rest by CommandGo at
// `level`. Returns every position reached (as games), the start included, until the game
// ends or `maxPlies` moves are played.
std::vector<Game> SelfPlay(const Game& start, int level, int randomPlies, int maxPlies,
                           uint32_t seed);

// The outcome of a search: what CommandGo reports and how much it searched.
using GoOutcome = Plain::GoResult;

GoOutcome FastGo(const Game& game, int level);
GoOutcome PlainGo(const Game& game, int level);

std::string Describe(const Game& game);

} // namespace Testing
} // namespace ShogiEngine
