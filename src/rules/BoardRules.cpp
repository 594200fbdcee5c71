#include "rules/BoardRules.h"

#include "engine/CShogiEngine.h"

namespace PirotanShogi {

namespace {

// The zones are the far row of the 5 x 5 board, the two far rows of the 5 x 6 board and the
// three far rows of the 9 x 9 board, counted inside the playing area.
const BoardRules kBoards[] = {
    {{5, 5}, {}, 4, 4, "4x4"},
    {{4, 4}, {true, 8, 4}, 5, 5, "5x5"},
    {{4, 3}, {true, 7, 4}, 5, 6, "5x6"},
    {{0, 0}, {true, 6, 2}, 9, 9, "9x9"},
};

const BoardRules kOutOfRange{};

} // namespace

const BoardRules& RulesOf(BoardType type) {
    return IsValidBoardType(type) ? kBoards[type] : kOutOfRange;
}

BoardArea BoardAreaOf(BoardType type) {
    return RulesOf(type).area;
}

bool IsInPlayArea(BoardType type, const Point& p) {
    const BoardArea area = BoardAreaOf(type);
    return p.x >= area.minX && p.x <= 8 && p.y >= area.minY && p.y <= 8;
}

PromotionRows PromotionRowsOf(BoardType type) {
    return RulesOf(type).zones;
}

bool OffersHandicap(BoardType type, int handicap) {
    return IsValidBoardType(type) && ShogiEngine::HandicapFitsBoard(handicap, type);
}

} // namespace PirotanShogi
