/*
 * Lists the board moves of the side to move by scanning the squares for its own pieces and testing
 * each candidate destination with CanMove.
 */
#include "support/board/BoardMoves.h"

namespace PirotanShogi::Testing {

std::vector<BoardMove> BoardMovesOf(const Shogi& shogi) {
    std::vector<BoardMove> moves;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Point p(x, y);
            // Empty squares and walls are sorted out before the owner is asked for.
            if (!shogi.ExistsKoma(p) || shogi.GetKomaType(p) == Wall || !shogi.IsSelfKoma(p)) {
                continue;
            }
            for (const Point& t : shogi.GetMovablePoints(p)) {
                if (shogi.CanMove(p, t)) {
                    moves.emplace_back(p, t);
                }
            }
        }
    }
    return moves;
}

} // namespace PirotanShogi::Testing
