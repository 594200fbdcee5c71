#pragma once

#include <cstdint>
#include <functional>

#include "engine/GameSearch.h"
#include "engine/Kyokumen.h"
#include "engine/Te.h"

namespace PirotanShogi {

// The first CPU, the strength below level 1 (level 0): it plays moves the game allows, but as
// a beginner does. It lets most captures go and takes a king that is left to be taken only
// now and then; otherwise it moves at random. The chances are set so that a child who moves at
// random (but takes a king it sees) wins about half the games on the small boards, one who
// follows the hint nearly all, and level 1 beats it almost always (docs/rules.md). Its choice
// depends on the position and the game's seed alone, so a game resumed from the store plays on
// exactly as it would have.
namespace FirstCpu {

// The chance, in percent, that it takes a king it can take, and that it captures when it can.
constexpr int kTakesKingPercent = 30;
constexpr int kCapturesPercent = 25;

// The move of `side` in `pos`. Found: `best` is the move (never a king capture). Not found:
// `result` SideToMoveWins when it takes the king now, SideToMoveLoses when it has no move.
// `allowed`, when given, leaves out the moves it refuses (standard shogi's rules for the USI
// tool); it may make and take back moves on the engine's process-wide position.
ShogiEngine::SearchOutcome Choose(const ShogiEngine::Kyokumen& pos, int side, uint32_t seed,
                                  const std::function<bool(const ShogiEngine::Te&)>& allowed = {});

} // namespace FirstCpu

} // namespace PirotanShogi
