#pragma once

#include <utility>
#include <vector>

#include "core/Point.h"
#include "rules/Shogi.h"

namespace PirotanShogi::Testing {

using BoardMove = std::pair<Point, Point>; // from, to

// Every board move the rules allow the side to move (CanMove), piece by piece from (0, 0)
// row by row, each piece's destinations in GetMovablePoints order. Drops are not listed.
std::vector<BoardMove> BoardMovesOf(const Shogi& shogi);

} // namespace PirotanShogi::Testing
