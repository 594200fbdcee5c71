#include "rules/BoardArea.h"

namespace PirotanShogi {

BoardArea BoardAreaOf(BoardType type) {
    switch (type) {
    case BOARD_4:
        return {5, 5};
    case BOARD_5:
        return {4, 4};
    case BOARD_56:
        return {4, 3};
    default:
        return {0, 0};
    }
}

bool IsInPlayArea(BoardType type, const Point& p) {
    const BoardArea area = BoardAreaOf(type);
    return p.x >= area.minX && p.x <= 8 && p.y >= area.minY && p.y <= 8;
}

PromotionRows PromotionRowsOf(BoardType type) {
    // The far row of the 5 x 5 board, the two far rows of the 5 x 6 board and the three far
    // rows of the 9 x 9 board, counted inside the playing area.
    switch (type) {
    case BOARD_5:
        return {true, 8, 4};
    case BOARD_56:
        return {true, 7, 4};
    case BOARD_9:
        return {true, 6, 2};
    default:
        return {};
    }
}

} // namespace PirotanShogi
