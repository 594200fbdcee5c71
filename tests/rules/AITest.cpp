#include "rules/AI.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CShogiEngine.h"
#include "rules/Shogi.h"
#include "support/board/BoardFromMoves.h"

namespace PirotanShogi {
namespace {

using Points = std::vector<Point>;

class AITest : public ::testing::Test {
protected:
    void Start(BoardType type, int level, const std::vector<std::string>& moves) {
        Testing::GameSetup setup;
        setup.boardType = type;
        setup.mode = GameSettings::VS_CPU;
        setup.level = level;
        ASSERT_TRUE(Testing::SetBoardFromMoves(shogi, setup, moves));
        ai.Initialize(level);
    }
    ShogiEngine::CShogiEngine& Engine() { return ShogiEngine::CShogiEngine::GetInstance(); }

    Shogi shogi;
    AI ai;
};

TEST_F(AITest, ABoardMoveComesBackAsOriginAndDestination) {
    Start(BOARD_9, 1, {});
    Points moves;
    ASSERT_TRUE(ai.Think(moves));
    EXPECT_EQ(moves, (Points{{0, 2}, {0, 3}})); // 9g9f
    EXPECT_EQ(Engine().bestTe.utu, 0);
    EXPECT_EQ(ai.level, 1);
}

TEST_F(AITest, ADropHasNoOrigin) {
    // On the 4 x 4 board the CPU, holding a rook, drops it on 4b.
    Start(BOARD_4, 2, {"2d2a", "3a2a", "1d2c"});
    Points moves;
    ASSERT_TRUE(ai.Think(moves));
    EXPECT_EQ(moves, (Points{Point::None(), {5, 7}}));
    EXPECT_EQ(Engine().bestTe.utu, 1);
    EXPECT_EQ(Engine().bestTe.koma, 7); // the engine's rook
    // The engine's own record is not changed by thinking.
    EXPECT_EQ(Engine().moveHistory.size(), 3u);
}

TEST_F(AITest, NoMoveWhenTheKingCanBeTaken) {
    // 1P's silver stands next to 2P's king, and 1P is to move.
    Start(BOARD_4, 1, {"1d1c", "3a3b", "1c1b", "3b3c"});
    Points moves;
    EXPECT_FALSE(ai.Think(moves));
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(Engine().result, ShogiEngine::SideToMoveWins);
}

} // namespace
} // namespace PirotanShogi
