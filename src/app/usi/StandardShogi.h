#pragma once

#include <optional>
#include <vector>

#include "engine/Kyokumen.h"
#include "engine/Te.h"

namespace ShogiUsi {

// Standard shogi's rules beyond the game's own, on a given engine position: a move may not
// leave the mover's king to be taken, and a pawn drop may not mate (give check that no move of
// the other side answers). The game allows both, since taking the king decides it. Every call
// leaves the position as it found it.

// Whether standard shogi forbids `te`, a move of `side`.
bool StandardForbids(ShogiEngine::Kyokumen& pos, int side, const ShogiEngine::Te& te);

// The moves of `side` that the search could choose and standard shogi forbids: its pawn
// drops that mate. (A move that leaves its own king to be taken scores a loss, and is
// chosen only when every move loses, which is answered with resign.)
std::vector<ShogiEngine::Te> RootFouls(ShogiEngine::Kyokumen& pos, int side);

// The move that keeps a forced win of `side`: the king capture when there is one, else
// `firstWin`, the move of the shortest win the search found.
std::optional<ShogiEngine::Te> WinningMove(const ShogiEngine::Kyokumen& pos, int side,
                                           const std::optional<ShogiEngine::Te>& firstWin);

} // namespace ShogiUsi
