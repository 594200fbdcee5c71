#pragma once

#include "core/GameSettings.h"
#include "kifu/KifFormat.h"

namespace PirotanShogi::Testing {

// A game's settings with no moves yet, started on day `day` of December 2026 at 09:30:05.
KifGame Game(BoardType type, int handicap, int firstSide, GameSettings::GameMode mode, int level,
             int day);

// The engine against itself at depth 1 from the start of `game`, as the game would have
// recorded it: promotions only in the game's zones, a king capture standing on the board
// played out (a win by taking the king), a side with every move lost giving up against the
// CPU and playing on between two players. A game still going after `maxPlies` (an even
// number) is given up by the side to move.
KifGame Play(KifGame game, int maxPlies);

} // namespace PirotanShogi::Testing
