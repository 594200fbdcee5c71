#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CShogiEngine.h"
#include "rules/Shogi.h"
#include "support/board/BoardFromMoves.h"
#include "tests/rules/RulesTestSupport.h"

namespace PirotanShogi {
namespace {

using Testing::BoardToText;
using Testing::ExpectConsistent;
using Testing::GameSetup;
using Testing::HandToText;
using Moves = std::vector<std::string>;
using Points = std::vector<Point>;

GameSetup TwoPlayerGame(BoardType type) {
    GameSetup setup;
    setup.boardType = type;
    setup.mode = GameSettings::VS_2PLAYER;
    return setup;
}

class RealPositionTest : public ::testing::Test {
protected:
    void Play(BoardType type, const Moves& moves) {
        std::string error;
        ASSERT_TRUE(Testing::SetBoardFromMoves(shogi, TwoPlayerGame(type), moves, &error)) << error;
        ExpectConsistent(shogi);
    }
    const Moves& History() const { return ShogiEngine::CShogiEngine::GetInstance().moveHistory; }

    Shogi shogi;
};

TEST_F(RealPositionTest, EngineStartLayoutsAreTheBoardsOfTheRules) {
    struct Case {
        BoardType type;
        const char* layout;
    };
    const Case cases[] = {{BOARD_4, Testing::kStart4},
                          {BOARD_5, Testing::kStart5},
                          {BOARD_56, Testing::kStart56},
                          {BOARD_9, Testing::kStart9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Play(c.type, {});
        EXPECT_EQ(BoardToText(shogi), c.layout);
        EXPECT_EQ(shogi.lastMovePoint, Point::None());
    }
}

TEST_F(RealPositionTest, RookAndLanceOnTheFullStart) {
    Play(BOARD_9, {});
    EXPECT_EQ(shogi.GetMovablePoints({7, 1}),
              (Points{{8, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}}));
    EXPECT_EQ(shogi.GetMovablePoints({0, 0}), (Points{{0, 1}}));
}

TEST_F(RealPositionTest, CapturesGoToTheHandDemotedAndMatchTheEngine) {
    Play(BOARD_9, {"7g7f", "3c3d"});
    // 1P's bishop takes 2P's bishop and promotes.
    ASSERT_TRUE(shogi.MoveKoma({1, 1}, {7, 7}, true, false));
    shogi.Move();
    shogi.TurnEnd();
    EXPECT_EQ(shogi.GetKomaType({7, 7}), Uma);
    EXPECT_EQ(HandToText(shogi.GetPlayer(0)), "B");
    ExpectConsistent(shogi);
    // 2P's silver takes the horse: a plain bishop arrives in 2P's hand.
    ASSERT_TRUE(shogi.MoveKoma({6, 8}, {7, 7}, false, false));
    shogi.Move();
    shogi.TurnEnd();
    EXPECT_EQ(HandToText(shogi.GetPlayer(1)), "B");
    ExpectConsistent(shogi);
    // 1P drops its bishop: the board model takes it from the hand and tells the engine.
    ASSERT_TRUE(shogi.CanPutHaveKoma({5, 4}, Kaku, true));
    shogi.PutHaveKoma({5, 4}, Kaku);
    shogi.TurnEnd();
    ExpectConsistent(shogi);
    EXPECT_EQ(History(), (Moves{"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e"}));

    // The board model moved by itself; the engine's replay of the record agrees.
    const std::string board = BoardToText(shogi);
    const Moves record = History();
    Play(BOARD_9, record);
    EXPECT_EQ(BoardToText(shogi), board);
    EXPECT_EQ(HandToText(shogi.GetPlayer(0)), "");
    EXPECT_EQ(HandToText(shogi.GetPlayer(1)), "B");
    EXPECT_EQ(shogi.lastMovePoint, Point(5, 4));
    EXPECT_EQ(shogi.turn, 5);
}

TEST_F(RealPositionTest, TakingTheKingDecidesForTheSideThatMoved) {
    // 1P's silver walks up the edge of the 4 x 4 board and takes the king.
    Play(BOARD_4, {"1d1c", "3a3b", "1c1b", "3b3c"});
    ASSERT_TRUE(shogi.MoveKoma({8, 7}, {8, 8}, false, false));
    EXPECT_EQ(shogi.result, Shogi::RESULT_1P_WIN);
    EXPECT_EQ(HandToText(shogi.GetPlayer(0)), "K");
    shogi.Move();
    ExpectConsistent(shogi);

    // 2P's rook comes down the open file and takes the king from the side.
    Play(BOARD_4, {"3d2c", "3a3d", "1d1c"});
    EXPECT_TRUE(shogi.Is2PTurn());
    ASSERT_TRUE(shogi.MoveKoma({6, 5}, {5, 5}, false, false));
    EXPECT_EQ(shogi.result, Shogi::RESULT_2P_WIN);
    EXPECT_EQ(HandToText(shogi.GetPlayer(1)), "K");
    shogi.Move();
    ExpectConsistent(shogi);
}

TEST_F(RealPositionTest, PawnDropsOnTheFiveByFiveBoard) {
    // 1P's rook takes 2P's pawn, 2P's rook takes 1P's pawn: both hold a pawn.
    Play(BOARD_5, {"1e1b", "5a5d"});
    ASSERT_EQ(HandToText(shogi.GetPlayer(0)), "P");
    ASSERT_EQ(HandToText(shogi.GetPlayer(1)), "P");
    EXPECT_TRUE(shogi.CanPutHaveKoma({4, 6}, Fu, true)); // no 1P pawn left in the column
    EXPECT_TRUE(shogi.CanPutHaveKoma({8, 6}, Fu, true));
    EXPECT_FALSE(shogi.CanPutHaveKoma({4, 8}, Fu, true)); // the last row
    EXPECT_FALSE(shogi.CanPutHaveKoma({3, 6}, Fu, true)); // a wall

    Play(BOARD_5, {"1e1b", "5a5d", "1b1c"});
    // 2P may put a pawn on the bottom row of the small board (the grid's row limits).
    EXPECT_TRUE(shogi.CanPutHaveKoma({8, 4}, Fu, false));
    EXPECT_TRUE(shogi.CanPutHaveKoma({8, 5}, Fu, false));
    EXPECT_FALSE(shogi.CanPutHaveKoma({8, 6}, Fu, false)); // 1P's rook stands there
}

TEST_F(RealPositionTest, PromotionOnRealPositionsOfEachBoard) {
    struct Case {
        BoardType type;
        Moves moves;
        Point from, to;
        bool canPromote, mustPromote;
    };
    const Case cases[] = {
        // 4 x 4: no zones at all, even for a silver reaching the far row.
        {BOARD_4, {"1d1c", "3a3b"}, {8, 6}, {8, 7}, false, false},
        // 5 x 5: 1P's pawn reaches the far row and must promote as it takes the rook.
        {BOARD_5, {"5d5c", "1b1c", "5c5b", "1c1d"}, {4, 7}, {4, 8}, true, true},
        {BOARD_5, {"5d5c", "1b1c"}, {4, 6}, {4, 7}, false, false},
        // 5 x 6: two far rows; the pawn may promote on the first and must on the last.
        {BOARD_56, {"3d3c", "2c2d"}, {6, 6}, {6, 7}, true, false},
        // 9 x 9: the third row from the top is the zone.
        {BOARD_9, {"2g2f", "8c8d", "2f2e", "8d8e", "2e2d", "8e8f"}, {7, 5}, {7, 6}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "board " << c.type << " " << c.moves.back());
        Play(c.type, c.moves);
        ASSERT_TRUE(shogi.CanMove(c.from, c.to));
        EXPECT_EQ(shogi.CheckNari(c.from, c.to), c.canPromote);
        EXPECT_EQ(shogi.CheckForceNari(c.from, c.to), c.mustPromote);
    }
}

} // namespace
} // namespace PirotanShogi
