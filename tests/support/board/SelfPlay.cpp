/*
 * Plays one ply at a time on the board model, for the CPU from the AI's choice and for the player
 * from an engine search or a given move. The move becomes a board move or a drop on `shogi`, the
 * turn is closed, and the ply's text is read from the end of the engine's move history. Plies that
 * end early, on an engine result or a CPU capture of the king, skip those closing steps. The
 * EXPECT checks record a test failure without stopping the ply.
 */
#include "support/board/SelfPlay.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/PieceCode.h"
#include "core/ShogiUtil.h"
#include "engine/CShogiEngine.h"
#include "engine/MoveGenerator.h"
#include "support/board/BoardMoves.h"

namespace PirotanShogi::Testing {

namespace {

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

std::string LastRecorded() {
    const std::vector<std::string>& history = Engine().moveHistory;
    return history.empty() ? std::string() : history.back();
}

// The board move of a player, entered as the move input and the move states enter it.
Ply PlayerBoardMove(Shogi& shogi, ITurnFlow& flow, const Point& from, const Point& to,
                    bool engineWantsPromotion) {
    Ply ply;
    EXPECT_TRUE(shogi.MoveKoma(from, to, false, true));
    shogi.selectFrom = from;
    shogi.selectTo = to;
    shogi.InitializeNari();
    bool promote = false;
    bool asked = false;
    // Promotion is settled before the second MoveKoma, while `from` still names the moving piece's
    // square. Taking the king or moving an already promoted piece leaves `promote` false.
    if (shogi.GetKomaType(to) != Ou && !shogi.IsAlreadyNari(from)) {
        if (shogi.CheckForceNari(from, to)) {
            shogi.nariPoint = to;
            shogi.isCheckNari = true;
            promote = true;
        } else if (shogi.CheckNari(from, to)) {
            shogi.nariPoint = to;
            shogi.isCheckNari = true;
            asked = true; // the promotion question, answered as the engine wishes
            promote = engineWantsPromotion;
        }
    }
    EXPECT_TRUE(shogi.MoveKoma(from, to, promote, false));
    shogi.Move();
    // A forced promotion does not enter this branch, since `asked` stays false; it was passed to
    // MoveKoma through `promote`.
    if (asked && promote) {
        shogi.Nari(shogi.nariPoint);
        shogi.InitializeNari();
    }
    ply.outcome = shogi.result != Shogi::RESULT_NONE ? PlyOutcome::KingTaken : PlyOutcome::Played;
    shogi.ChangeStateAtEndOfTurn(flow);
    shogi.TurnEnd();
    ply.text = LastRecorded();
    return ply;
}

// The first board move of the side to move that takes the king, or else any board move.
bool FindBoardMove(const Shogi& shogi, bool kingOnly, Point& from, Point& to) {
    for (const BoardMove& move : BoardMovesOf(shogi)) {
        if (!kingOnly || shogi.GetKomaType(move.second) == Ou) {
            from = move.first;
            to = move.second;
            return true;
        }
    }
    return false;
}

} // namespace

Ply PlayCpuPly(Shogi& shogi, AI& ai, ITurnFlow& flow) {
    Ply ply;
    std::vector<Point> moves;
    if (!ai.Think(moves)) {
        // The engine's result is relative to the side to move, so the turn is needed to name a
        // winner. RESULT_NONE leaves shogi.result as it was.
        const Shogi::Result decided = Shogi::ResultOfSearch(Engine().result, shogi.IsSenteTurn());
        if (decided != Shogi::RESULT_NONE) {
            shogi.result = decided;
        }
        flow.GoToGameOver();
        ply.outcome = PlyOutcome::EngineResult;
        return ply;
    }
    const ShogiEngine::Te& te = Engine().bestTe;
    const Point from = moves[0];
    const Point to = moves[1];
    if (te.utu == 0) {
        // A te.nari of 0 still becomes a promotion when the rules force one on an unpromoted
        // piece.
        bool promote = te.nari != 0;
        if (!shogi.IsAlreadyNari(from) && shogi.CheckForceNari(from, to)) {
            promote = true;
        }
        const bool accepted = shogi.MoveKoma(from, to, promote, false);
        EXPECT_TRUE(accepted) << "CPU move " << from.x << "," << from.y << " -> " << to.x << ","
                              << to.y << " refused by the board model";
        // Without this return a refused move would still end the turn.
        if (!accepted) {
            return ply;
        }
        if (shogi.result != Shogi::RESULT_NONE) {
            flow.GoToGameOver(); // the capture of the king is not drawn
            ply.outcome = PlyOutcome::KingTaken;
            return ply;
        }
        shogi.Move();
        shogi.ChangeStateAtEndOfTurn(flow);
        shogi.TurnEnd();
        ply.text = LastRecorded();
        return ply;
    }
    const KomaType kind = ShogiUtil::ToShogiViewKomaType(te.koma);
    // The checks come before PutHaveKoma, since afterwards `to` would be occupied and the
    // ExistsKoma check would fail.
    EXPECT_TRUE(PieceCode::IsDroppable(te.koma)) << "drop code " << te.koma;
    EXPECT_FALSE(shogi.ExistsKoma(to));
    EXPECT_TRUE(shogi.CanPutHaveKoma(to, kind, shogi.IsSenteTurn()))
        << "CPU drop of " << kind << " on " << to.x << "," << to.y << " breaks the rules";
    EXPECT_GT(shogi.GetCurrentPlayer().Count(kind), 0);
    shogi.PutHaveKoma(to, kind);
    shogi.TurnEnd();
    flow.GoToInGame();
    ply.drop = true;
    ply.text = LastRecorded();
    return ply;
}

Ply PlayPlayerPly(Shogi& shogi, ITurnFlow& flow) {
    ShogiEngine::CShogiEngine& engine = Engine();
    EXPECT_TRUE(engine.CommandPosition());
    Point from;
    Point to;
    // The first search below looks for king captures only when the result is SideToMoveWins; if it
    // finds none, the second takes the first board move listed.
    if (!engine.CommandGo()) {
        // The engine has no move: the player takes the king if it can, else moves anything.
        const bool found =
            FindBoardMove(shogi, engine.result == ShogiEngine::SideToMoveWins, from, to) ||
            FindBoardMove(shogi, false, from, to);
        EXPECT_TRUE(found) << "no board move for the player";
        if (!found) {
            return Ply();
        }
        // Passing false declines an optional promotion; a forced one still happens.
        return PlayerBoardMove(shogi, flow, from, to, false);
    }
    return PlayPlayerMove(shogi, flow, engine.bestTe);
}

Ply PlayPlayerMove(Shogi& shogi, ITurnFlow& flow, const ShogiEngine::Te& te) {
    const Point to = Point::FromEngineSquare(te.to);
    if (te.utu == 0) {
        // te.nari is only a wish here: it decides an optional promotion and has no effect where
        // promotion is forced or not offered.
        return PlayerBoardMove(shogi, flow, Point::FromEngineSquare(te.from), to, te.nari != 0);
    }
    // A drop as the move input makes it.
    const KomaType kind = ShogiUtil::ToShogiViewKomaType(te.koma);
    EXPECT_TRUE(shogi.CanPutHaveKoma(to, kind, shogi.IsSenteTurn()));
    shogi.PutHaveKoma(to, kind);
    shogi.ChangeStateAtEndOfTurn(flow);
    shogi.TurnEnd();
    Ply ply;
    ply.drop = true;
    ply.text = LastRecorded();
    return ply;
}

std::vector<ShogiEngine::Te> EngineMovesOfSideToMove() {
    ShogiEngine::CShogiEngine& engine = Engine();
    EXPECT_TRUE(engine.CommandPosition());
    const ShogiEngine::Kyokumen& pos = ShogiEngine::Kyokumen::GetInstance();
    // Sized to the maximum because the generators write through a raw pointer. `count` runs on
    // across both calls, so after 30 board moves the drops start at index 30, and the final resize
    // cuts off the unused rest.
    std::vector<ShogiEngine::Te> moves(ShogiEngine::MoveGenerator::kMaxMoves);
    int count = 0;
    ShogiEngine::MoveGenerator::GenerateMove(pos.board, engine.sideToMove, count, moves.data());
    ShogiEngine::MoveGenerator::GenerateUtu(pos, engine.sideToMove, count, moves.data());
    moves.resize(static_cast<size_t>(count));
    return moves;
}

} // namespace PirotanShogi::Testing
