#pragma once

#include "core/GameSettings.h"
#include "core/Point.h"

namespace PirotanShogi {

// The rectangle of the 9 x 9 grid that a board type plays on: its top-right corner.
struct BoardArea {
    int minX = 0;
    int minY = 0; // the playing area always ends at column 8 and row 8
};

// The area of a board type; the full grid for a value out of range.
BoardArea BoardAreaOf(BoardType type);
bool IsInPlayArea(BoardType type, const Point& p);

// The promotion zones of a board type: 1P promotes from row `sente` up, 2P from row `gote`
// down. The 4 x 4 board has no zones.
struct PromotionRows {
    bool exists = false;
    int sente = 9;
    int gote = -1;
};

PromotionRows PromotionRowsOf(BoardType type);

} // namespace PirotanShogi
