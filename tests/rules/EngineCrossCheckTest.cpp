#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/ShogiUtil.h"
#include "engine/CShogiEngine.h"
#include "engine/Search.h"
#include "rules/EngineBoard.h"
#include "rules/Shogi.h"
#include "support/board/BoardFromMoves.h"
#include "support/board/BoardMoves.h"
#include "support/board/SelfPlay.h"
#include "tests/rules/RulesTestSupport.h"

namespace PirotanShogi {
namespace {

using Testing::BoardToText;
using Testing::ExpectConsistent;
using Move = std::tuple<int, int, int, int>; // from x, y, to x, y
using Drop = std::tuple<int, int, int>;      // kind, to x, y

Move MoveOf(const Point& from, const Point& to) {
    return {from.x, from.y, to.x, to.y};
}

struct EngineMoves {
    std::set<Move> all;
    std::set<Move> unpromoted; // moves offered without promotion
    std::set<Move> promoted;   // moves offered with promotion
    std::set<Drop> drops;
};

EngineMoves GenerateWithEngine(int side) {
    EngineMoves out;
    std::vector<ShogiEngine::Te> list(ShogiEngine::Search::kMaxMoves);
    int count = 0;
    ShogiEngine::Search::GenerateMove(ShogiEngine::Kyokumen::GetInstance(), side, count,
                                      list.data());
    for (int i = 0; i < count; ++i) {
        const ShogiEngine::Te& te = list[i];
        const Move m = MoveOf(Point::FromEngineSquare(te.from), Point::FromEngineSquare(te.to));
        out.all.insert(m);
        (te.nari ? out.promoted : out.unpromoted).insert(m);
    }
    count = 0;
    ShogiEngine::Search::GenerateUtu(ShogiEngine::Kyokumen::GetInstance(), side, count,
                                     list.data());
    for (int i = 0; i < count; ++i) {
        const Point to = Point::FromEngineSquare(list[i].to);
        out.drops.insert({ShogiUtil::ToShogiViewKomaType(list[i].koma), to.x, to.y});
    }
    return out;
}

// Compares the board model's moves with the engine's in the position both hold now.
void CrossCheck(Shogi& shogi, BoardType type) {
    const EngineMoves engine = GenerateWithEngine(shogi.IsSenteTurn() ? 0 : 1);
    std::set<Move> rules;
    for (const Testing::BoardMove& move : Testing::BoardMovesOf(shogi)) {
        rules.insert(MoveOf(move.first, move.second));
    }
    // Destinations agree on every board (the rules' walls are never a destination).
    EXPECT_EQ(rules, engine.all);

    // Drops agree on every board: both use the rows of the full grid.
    std::set<Drop> drops;
    for (const Koma& k : shogi.GetCurrentPlayer().haveKoma) {
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                if (shogi.CanPutHaveKoma({x, y}, k.type, shogi.IsSenteTurn())) {
                    drops.insert({k.type, x, y});
                }
            }
        }
    }
    EXPECT_EQ(drops, engine.drops);

    // Promotion: the engine's zones are fixed rows of the full grid and only the destination
    // counts, so on the small boards the two differ by design (the engine gives 1P the top
    // three rows and 2P nothing). On the full board a forced promotion is exactly a move the
    // engine offers only promoted, and every promotion it offers is one the rules allow
    // (the rules also allow one when a piece leaves the zone).
    if (type != BOARD_9) {
        return;
    }
    for (const Move& m : rules) {
        const Point from(std::get<0>(m), std::get<1>(m));
        const Point to(std::get<2>(m), std::get<3>(m));
        const bool forced = !shogi.IsAlreadyNari(from) && shogi.CheckForceNari(from, to);
        EXPECT_EQ(forced, engine.unpromoted.count(m) == 0) << from.x << from.y << to.x << to.y;
        if (engine.promoted.count(m) != 0) {
            EXPECT_TRUE(!shogi.IsAlreadyNari(from) && shogi.CheckNari(from, to));
        }
    }
}

TEST(EngineCrossCheckTest, RulesAndEngineAgreeOnSelfPlayedPositions) {
    for (BoardType type : {BOARD_4, BOARD_5, BOARD_56, BOARD_9}) {
        SCOPED_TRACE(::testing::Message() << "board " << type);
        Shogi shogi;
        Testing::GameSetup setup;
        setup.boardType = type;
        ASSERT_TRUE(Testing::SetBoardFromMoves(shogi, setup, {}));
        ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
        Testing::RecordingTurnFlow flow;
        int checked = 0;
        for (int ply = 0; ply < 160 && shogi.result == Shogi::RESULT_NONE; ++ply) {
            ASSERT_TRUE(engine.CommandPosition());
            // The board model moved on its own; it must still be the engine's position.
            Shogi refilled;
            refilled.turn = shogi.turn;
            refilled.Initialize(
                PirotanShogi::GameSetup::FromSettings(PirotanShogi::GameSettings::GetInstance()),
                true);
            FillFromEngine(refilled, ShogiEngine::CShogiEngine::GetInstance().Position());
            ASSERT_EQ(BoardToText(shogi), BoardToText(refilled)) << "after ply " << ply;
            CrossCheck(shogi, type);
            ++checked;
            if (::testing::Test::HasFailure()) {
                FAIL() << "after " << ply << " plies:\n" << BoardToText(shogi);
            }
            engine.maxDepth = shogi.IsSenteTurn() ? 2 : 1;
            Testing::PlayPlayerPly(shogi, flow);
            ExpectConsistent(shogi);
        }
        EXPECT_GT(checked, 8);
    }
}

} // namespace
} // namespace PirotanShogi
