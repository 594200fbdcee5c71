/*
 * Answers whether a move leaves the mover's king open to capture or attacks the opposing king, and
 * checks the context's kept-up figures against the board. The king tests share the caller's
 * `known`: KingAttackedNow first settles safe or attacked, then FindAttackers refines an attack to
 * one attacker's cell or to a double attack, so later moves in the same position reuse the answer.
 * LeavesKingAttackedByMove runs before the move is made and restores the board it edits, while
 * GivesCheck needs the move already on the board.
 */
#include "engine/SearchContext.h"

namespace ShogiEngine {
namespace SearchDetail {

bool IsContextConsistent(const Context& ctx) {
    if (!ctx.pos.IsConsistent() || ctx.material != ShogiEval::Material(ctx.pos)) {
        return false;
    }
    // A king missing from the board leaves its 0 here, the same value the context uses for no
    // king.
    int king[2] = {0, 0};
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (ctx.pos.board[cell] == SOU)
            king[0] = cell;
        if (ctx.pos.board[cell] == EOU)
            king[1] = cell;
    }
    int empty = 0;
    for (int code : ctx.pos.board) {
        empty += code == EMPTY ? 1 : 0;
    }
    return king[0] == ctx.king[0] && king[1] == ctx.king[1] && empty == ctx.empty &&
           ctx.pieces[0] == MoveGenerator::PiecesOf(ctx.pos.board, 0) &&
           ctx.pieces[1] == MoveGenerator::PiecesOf(ctx.pos.board, 1) &&
           ctx.pawns[0] == MoveGenerator::PawnsOf(ctx.pos.board, 0) &&
           ctx.pawns[1] == MoveGenerator::PawnsOf(ctx.pos.board, 1) &&
           Occupied(ctx) == MoveGenerator::Occupied(ctx.pos.board);
}

// For a king under attack: works out whether one piece attacks it or more.
void FindAttackers(Context& ctx, int side, int& known) {
    // Only the unrefined KING_ATTACKED is worked on, so a repeated call returns at once.
    if (known == KING_ATTACKED) {
        int first = 0;
        const int attackers =
            MoveGenerator::CountAttackers(ctx.pos.board, ctx.king[side], 1 - side, first);
        assert(attackers > 0);
        // A lone attacker on cell 47 is stored as 50; subtracting KING_ATTACKED_FROM gives the
        // cell back.
        known = attackers >= 2 ? KING_DOUBLE_ATTACK : KING_ATTACKED_FROM + first;
    }
}

MoveGenerator::CellSet CellsThatBlock(Context& ctx, int side, int& known) {
    MoveGenerator::CellSet cells;
    FindAttackers(ctx, side, known);
    if (known == KING_DOUBLE_ATTACK) {
        return cells;
    }
    const int king = ctx.king[side];
    const int attacker = known - KING_ATTACKED_FROM;
    const int ray = MoveGenerator::RayTowards(king, attacker);
    // An attacker on no common line leaves the set empty, as does an adjacent one, since the loop
    // then starts on its cell.
    if (ray >= 0) {
        const int d = MoveGenerator::kDirection[ray];
        for (int cell = king - d; cell != attacker; cell -= d) {
            cells.Add(cell);
        }
    }
    return cells;
}

namespace {

// For a king under attack: true when the move of a piece other than the king cannot end the
// attack. Against two attackers none can; against one, only a move onto its cell or onto a
// cell between it and the king.
bool CannotAnswerAttack(Context& ctx, int side, const Te& te, int& known) {
    const int king = ctx.king[side];
    FindAttackers(ctx, side, known);
    if (known == KING_DOUBLE_ATTACK) {
        return true;
    }
    const int attacker = known - KING_ATTACKED_FROM;
    // Taking the attacker is only a candidate answer: the caller still tests the resulting board,
    // since the capturing piece may uncover another line.
    if (te.to == attacker) {
        return false;
    }
    const int ray = MoveGenerator::RayTowards(king, attacker);
    if (ray < 0 || MoveGenerator::RayTowards(king, te.to) != ray) {
        return true;
    }
    const int d = MoveGenerator::kDirection[ray];
    // Compares distances in steps from the king. With king 55, attacker 85 and d = -10, a move to
    // 65 gives 1 >= 3, so it may block; one to 95 gives 4 >= 3 and cannot.
    return (king - te.to) / d >= (king - attacker) / d;
}

} // namespace

// LeavesKingAttacked for every move but a drop with the king known to be safe.
bool LeavesKingAttackedByMove(Context& ctx, int side, const Te& te, int& known) {
    int32_t* board = ctx.pos.board;
    const int opponent = 1 - side;
    const int king = ctx.king[side];
    if (te.utu) {
        if (king == 0 || !KingAttackedNow(ctx, side, known)) {
            return false;
        }
        if (CannotAnswerAttack(ctx, side, te, known)) {
            return true;
        }
        // A drop's koma carries no side, so side 1's offset is added here; a board move's koma is
        // already the board code.
        board[te.to] = te.koma + (side == 1 ? kSideOffset : 0);
        const bool attacked = MoveGenerator::IsAttacked(board, king, opponent);
        board[te.to] = EMPTY;
        return attacked;
    }
    const bool kingMove = te.koma == SOU || te.koma == EOU;
    int ray = -1;
    if (!kingMove) {
        if (king == 0) {
            return false;
        }
        if (!KingAttackedNow(ctx, side, known)) {
            // With the king safe, only the line the piece leaves can open, so `ray` limits the
            // test to it. If the king was attacked, `ray` stays -1 and the whole board is tested.
            ray = MoveGenerator::RayTowards(king, te.from);
            if (ray < 0) {
                return false;
            }
        } else if (CannotAnswerAttack(ctx, side, te, known)) {
            return true;
        }
    }
    board[te.from] = EMPTY;
    board[te.to] = te.koma + (te.nari ? kPromoteOffset : 0);
    const int target = kingMove ? te.to : king;
    const bool attacked = ray >= 0 ? MoveGenerator::IsAttackedAlong(board, target, opponent, ray)
                                   : MoveGenerator::IsAttacked(board, target, opponent);
    // Only the board was changed, so putting back these two cells restores the context; te.koma is
    // the code before promotion.
    board[te.to] = te.capture;
    board[te.from] = te.koma;
    return attacked;
}

int GivesCheck(const Context& ctx, int side, const Te& te) {
    const int king = ctx.king[1 - side];
    if (king == 0) {
        return 0;
    }
    const int32_t* board = ctx.pos.board;
    if (MoveGenerator::Attacks(board, te.to, king)) {
        return 1;
    }
    if (te.utu) {
        return 0; // a drop only blocks lines
    }
    // The departure cell is already empty here, so looking along its line finds a slider the move
    // uncovered.
    const int ray = MoveGenerator::RayTowards(king, te.from);
    return ray >= 0 && MoveGenerator::IsAttackedAlong(board, king, side, ray) ? 1 : 0;
}

} // namespace SearchDetail
} // namespace ShogiEngine
