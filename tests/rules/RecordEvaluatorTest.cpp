#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameSearch.h"
#include "engine/USI.h"
#include "rules/RecordEvaluator.h"

namespace PirotanShogi {
namespace {

using ShogiEngine::EngineGame;

EngineGame GameOf(BoardType type, std::vector<std::string> moves) {
    EngineGame game;
    game.boardType = type;
    game.moves = std::move(moves);
    return game;
}

// The points are the engine's own scores at depth 3 after each move, turned to the bottom
// player's side, and come in while the game is evaluated.
TEST(RecordEvaluator, ThePointsAreTheEnginesScoresForTheBottomPlayer) {
    const EngineGame game =
        GameOf(BOARD_9, {"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e", "B*6e", "4e5d", "5c5d"});
    RecordEvaluator evaluator;
    evaluator.Start(game);
    evaluator.WaitForNext();
    EXPECT_EQ(evaluator.Points().size(), 1u);
    evaluator.WaitUntilDone();
    const std::vector<int> points = evaluator.Points();
    ASSERT_EQ(points.size(), game.moves.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE("after move " + std::to_string(i + 1));
        EngineGame prefix = game;
        prefix.moves.resize(i + 1);
        ShogiEngine::GameSearch search;
        ASSERT_TRUE(search.SetUp(prefix));
        ShogiEngine::SearchLimits limits;
        limits.depth = RecordEvaluator::kDepth;
        const ShogiEngine::SearchOutcome outcome = search.Run(limits);
        ASSERT_TRUE(outcome.found);
        EXPECT_EQ(points[i], search.SideToMove() == 0 ? outcome.score : -outcome.score);
    }
    // The bishop left to a pawn (move 7) is what cost its side the most.
    EXPECT_EQ(evaluator.MarkedMove(), 6);
    ASSERT_TRUE(evaluator.Suggestion().has_value());
    EXPECT_NE(ShogiEngine::USI::TeToUsi(*evaluator.Suggestion()), "4e5d");
}

// A king walked into capture is marked, the capture itself is a won game for the taker, and
// the hint's move there is another one.
TEST(RecordEvaluator, TheKingWalkedIntoCaptureIsMarked) {
    RecordEvaluator evaluator;
    evaluator.Start(GameOf(BOARD_4, {"4d4c", "2a2b", "4c4b", "4a4b"}));
    evaluator.WaitUntilDone();
    const std::vector<int> points = evaluator.Points();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[2], -RecordEvaluator::kWinScore);
    EXPECT_EQ(points[3], -RecordEvaluator::kWinScore);
    EXPECT_EQ(evaluator.MarkedMove(), 2);
    ASSERT_TRUE(evaluator.Suggestion().has_value());
    EXPECT_NE(ShogiEngine::USI::TeToUsi(*evaluator.Suggestion()), "4c4b");
}

// A record that does not replay gives no points; a cancelled one stops at once.
TEST(RecordEvaluator, AGameThatDoesNotReplayOrIsCancelledEndsQuietly) {
    RecordEvaluator evaluator;
    evaluator.Start(GameOf(BOARD_9, {"7g7f", "1a9i"}));
    evaluator.WaitUntilDone();
    EXPECT_TRUE(evaluator.Points().empty());
    std::vector<std::string> shuffle;
    for (int i = 0; i < 40; ++i) {
        shuffle.push_back(i % 4 < 2 ? (i % 2 == 0 ? "2h3h" : "8b7b")
                                    : (i % 2 == 0 ? "3h2h" : "7b8b"));
    }
    evaluator.Start(GameOf(BOARD_9, shuffle));
    evaluator.Cancel();
    EXPECT_TRUE(evaluator.IsDone());
    EXPECT_EQ(evaluator.MarkedMove(), -1);
}

} // namespace
} // namespace PirotanShogi
