/*
 * Steps a game record back and forth, takes moves back, and compares the board and hands with a
 * fresh game played to the same ply. Start plays the moves, then gives the board and a counting
 * view to the record under test. The engine is a single shared instance, so the game under test
 * and the comparison games write to the same move history, and PositionAfter has to restore it.
 */
#include "rules/KifuPlayer.h"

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
using Testing::CountingKifuView;
using Testing::ExpectConsistent;
using Testing::GameSetup;
using Testing::HandToText;
using Moves = std::vector<std::string>;

GameSetup FullBoard() {
    GameSetup setup;
    setup.boardType = BOARD_9;
    return setup;
}

// The position after `moves` as a fresh game would show it, for comparison.
std::string PositionAfter(Moves moves, Point* lastMove = nullptr) {
    Shogi shogi;
    // Playing the comparison game overwrites the shared history, so a copy is kept and put back;
    // without it the later History checks would see the wrong game. Only the move list is
    // restored, nothing else in the engine. The moves parameter is a copy too, because callers may
    // pass History() itself.
    const Moves saved = ShogiEngine::CShogiEngine::GetInstance().moveHistory;
    EXPECT_TRUE(Testing::SetBoardFromMoves(shogi, FullBoard(), moves));
    ShogiEngine::CShogiEngine::GetInstance().moveHistory = saved;
    if (lastMove != nullptr) {
        *lastMove = shogi.lastMovePoint;
    }
    return BoardToText(shogi) + "1P:" + HandToText(shogi.GetPlayer(0)) +
           " 2P:" + HandToText(shogi.GetPlayer(1));
}

class KifuPlayerTest : public ::testing::Test {
protected:
    void Start(const Moves& moves) {
        ASSERT_TRUE(Testing::SetBoardFromMoves(shogi, FullBoard(), moves));
        record.Initialize(shogi, view);
        // Resetting the counters after Initialize means that the tests count only the redraws and
        // mark removals they cause themselves.
        view = CountingKifuView();
    }
    std::string Shown() const {
        return BoardToText(shogi) + "1P:" + HandToText(shogi.GetPlayer(0)) +
               " 2P:" + HandToText(shogi.GetPlayer(1));
    }
    // Returns the live list, not a snapshot, so a later Start or Retract shows through it.
    const Moves& History() const { return ShogiEngine::CShogiEngine::GetInstance().moveHistory; }

    Shogi shogi;
    CountingKifuView view;
    KifuPlayer record;
};

TEST_F(KifuPlayerTest, AnEmptyRecordHasNowhereToGo) {
    Start({});
    // The index names the last move shown, so -1 stands for the start position. With no moves that
    // is both the first and the last index.
    EXPECT_EQ(record.currentIndex, -1);
    EXPECT_TRUE(record.IsFirstIndex());
    EXPECT_TRUE(record.IsLastIndex());
    EXPECT_FALSE(record.Next());
    EXPECT_FALSE(record.Prev());
    EXPECT_FALSE(record.CanRetract());
    EXPECT_FALSE(record.Retract());
    EXPECT_EQ(shogi.turn, 0);
    EXPECT_EQ(view.redraws, 0);
}

TEST_F(KifuPlayerTest, StepsBackToTheStartAndForwardAgain) {
    const Moves moves = {"7g7f", "3c3d", "8h2b+"};
    Start(moves);
    ASSERT_EQ(record.currentIndex, 2);
    EXPECT_TRUE(record.IsLastIndex());
    EXPECT_FALSE(record.Next());

    // With shown = 2 the step undoes the third move: the index becomes 1, the turn becomes 2, and
    // the board must equal the one after the first two moves.
    for (int shown = 2; shown >= 0; --shown) {
        SCOPED_TRACE(shown);
        ASSERT_TRUE(record.Prev());
        EXPECT_EQ(record.currentIndex, shown - 1);
        EXPECT_EQ(shogi.turn, shown);
        Point expectedLast;
        EXPECT_EQ(Shown(),
                  PositionAfter(Moves(moves.begin(), moves.begin() + shown), &expectedLast));
        EXPECT_EQ(shogi.lastMovePoint, expectedLast);
        ExpectConsistent(shogi);
    }
    EXPECT_EQ(shogi.lastMovePoint, Point::None());
    EXPECT_EQ(view.redraws, 3);
    // Only the last step back reaches a position without a previous move, so the mark is removed
    // once in three steps.
    EXPECT_EQ(view.lastMarkRemovals, 1);
    EXPECT_TRUE(record.IsFirstIndex());
    EXPECT_FALSE(record.Prev());
    EXPECT_EQ(shogi.turn, 0);

    ASSERT_TRUE(record.Next());
    // Points count from the far left corner of 1P's side: x = 9 - file and y = 9 - rank, so 7f
    // gives (9 - 7, 9 - 6) = (2, 3).
    EXPECT_EQ(shogi.lastMovePoint, Point(2, 3)); // 7f
    ASSERT_TRUE(record.Next());
    ASSERT_TRUE(record.Next());
    EXPECT_EQ(Shown(), PositionAfter(moves));
    EXPECT_EQ(shogi.lastMovePoint, Point(7, 7)); // 2b
    EXPECT_EQ(shogi.turn, 3);
    // Replaying leaves the game's own record alone.
    EXPECT_EQ(History(), moves);
}

TEST_F(KifuPlayerTest, RetractTakesBackTwoPliesAndShortensTheEngineRecord) {
    Start({"7g7f"});
    // A retraction takes back two plies, one of each side, so a single move is not enough.
    EXPECT_FALSE(record.CanRetract());
    EXPECT_FALSE(record.Retract());
    EXPECT_EQ(History(), Moves{"7g7f"});

    Start({"7g7f", "3c3d"});
    ASSERT_TRUE(record.CanRetract());
    ASSERT_TRUE(record.Retract());
    EXPECT_TRUE(record.moves.empty());
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(shogi.turn, 0);
    EXPECT_EQ(Shown(), PositionAfter({}));
    EXPECT_EQ(shogi.lastMovePoint, Point::None());
    EXPECT_EQ(view.lastMarkRemovals, 1);

    Start({"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e"});
    // The drop and the capture 3a2b are undone, which puts the promoted bishop back on 2b and
    // leaves three moves.
    ASSERT_TRUE(record.Retract());
    EXPECT_EQ(History(), (Moves{"7g7f", "3c3d", "8h2b+"}));
    EXPECT_EQ(record.moves, History());
    EXPECT_EQ(Shown(), PositionAfter(History()));
    EXPECT_EQ(shogi.turn, 3);
    ExpectConsistent(shogi);
    // A new look at the record finds the same list.
    record.Initialize(shogi, view);
    EXPECT_EQ(record.currentIndex, 2);
}

TEST_F(KifuPlayerTest, ADropAsTheLastMoveMarksItsSquare) {
    Start({"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e"});
    record.Sync();
    EXPECT_EQ(shogi.lastMovePoint, Point(5, 4));
    EXPECT_EQ(shogi.GetKomaType({5, 4}), Kaku);
    // 2P took the promoted bishop on 2b and holds it as a plain one; 1P's captured bishop went
    // back on the board with the drop.
    EXPECT_EQ(HandToText(shogi.GetPlayer(1)), "B");
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(view.lastMarkRemovals, 0);
}

} // namespace
} // namespace PirotanShogi
