#pragma once

#include "core/GameSettings.h"
#include "core/Point.h"

namespace PirotanShogi {

// The rectangle of the 9 x 9 grid that a board type plays on: its top-right corner.
struct BoardArea {
    int minX = 0;
    int minY = 0; // the playing area always ends at column 8 and row 8
};

// The promotion zones of a board type: 1P promotes from row `sente` up, 2P from row `gote`
// down. The 4 x 4 board has no zones.
struct PromotionRows {
    bool exists = false;
    int sente = 9;
    int gote = -1;
};

// What the rules know of one board type, in one row per board: where it plays on the grid
// (whose rows 8 and minY are the two sides' last rows, where a pawn or lance must promote),
// its promotion zones (none: nothing promotes, as on the 4 x 4 board), its size in files and
// ranks and its name.
struct BoardRules {
    BoardArea area;
    PromotionRows zones;
    int files = 9;
    int ranks = 9;
    const char* name = "";
};

// Whether `type` offers the handicap `handicap` (1..9): the engine's start layout of the board
// holds every piece it takes off. Never for 0 or a value out of range.
bool OffersHandicap(BoardType type, int handicap);

// The row of a board type. A value out of range gets the full grid with no zones, the 9 x 9
// size and no name.
const BoardRules& RulesOf(BoardType type);

// The area of a board type; the full grid for a value out of range.
BoardArea BoardAreaOf(BoardType type);
bool IsInPlayArea(BoardType type, const Point& p);
PromotionRows PromotionRowsOf(BoardType type);

} // namespace PirotanShogi
