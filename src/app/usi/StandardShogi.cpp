/*
 * Decides which moves standard shogi forbids and finds the king capture that ends a won game, by
 * trying moves on the caller's position. Each trial pairs Search::Move with Search::TakeBack, so
 * the board is restored before a result is returned. StandardForbids judges one move on both
 * rules, while RootFouls runs only the pawn-drop test over the generated drops.
 */
#include "usi/StandardShogi.h"

#include "core/PieceCode.h"
#include "engine/Search.h"

namespace ShogiUsi {

using ShogiEngine::Kyokumen;
using ShogiEngine::Search;
using ShogiEngine::Te;

namespace {

bool LeavesOwnKingAttacked(Kyokumen& pos, int side, const Te& te) {
    Search::Move(pos, side, te);
    const bool attacked = Search::Check(pos, 1 - side) != 0;
    Search::TakeBack(pos, side, te);
    return attacked;
}

bool IsPawnDropMate(Kyokumen& pos, int side, const Te& te) {
    // A side that already gives check before the drop could take the king at once, so the drop is
    // not what mates.
    if (te.utu == 0 || te.koma != ShogiEngine::SFU || Search::Check(pos, side) != 0) {
        return false;
    }
    Search::Move(pos, side, te);
    bool mate = Search::Check(pos, side) != 0;
    if (mate) {
        std::vector<Te> replies(Search::kMaxMoves);
        int count = 0;
        Search::GenerateUtu(pos, 1 - side, count, replies.data());
        Search::GenerateMove(pos, 1 - side, count, replies.data());
        // The mate stands until one reply, drop or board move, ends the check; with no replies at
        // all it stays true.
        for (int i = 0; i < count && mate; ++i) {
            Search::Move(pos, 1 - side, replies[i]);
            mate = Search::Check(pos, side) != 0;
            Search::TakeBack(pos, 1 - side, replies[i]);
        }
    }
    Search::TakeBack(pos, side, te);
    return mate;
}

} // namespace

bool StandardForbids(Kyokumen& pos, int side, const Te& te) {
    return LeavesOwnKingAttacked(pos, side, te) || IsPawnDropMate(pos, side, te);
}

std::vector<Te> RootFouls(Kyokumen& pos, int side) {
    std::vector<Te> drops(Search::kMaxMoves);
    int count = 0;
    Search::GenerateUtu(pos, side, count, drops.data());
    std::vector<Te> fouls;
    for (int i = 0; i < count; ++i) {
        if (IsPawnDropMate(pos, side, drops[i])) {
            fouls.push_back(drops[i]);
        }
    }
    return fouls;
}

std::optional<Te> WinningMove(const Kyokumen& pos, int side, const std::optional<Te>& firstWin) {
    if (Search::Check(pos, side) != 0) {
        std::vector<Te> moves(Search::kMaxMoves);
        int count = 0;
        // Drops capture nothing, so only board moves are generated.
        Search::GenerateMove(pos, side, count, moves.data());
        for (int i = 0; i < count; ++i) {
            const int captured = moves[i].capture;
            if (PirotanShogi::PieceCode::IsOfSide(1 - side, captured) &&
                PirotanShogi::PieceCode::OwnCode(captured) == PirotanShogi::PieceCode::kKing) {
                return moves[i];
            }
        }
    }
    return firstWin;
}

} // namespace ShogiUsi
