/*
 * Tests the shogi board model by putting it in a chosen position, asking it a rule question or
 * playing a move, and comparing squares, hands, result and the engine's move record with the
 * expected ones. A board move takes two steps: MoveKoma judges it, fills the hand and sets the
 * result, then Move changes the board; TurnEnd afterwards advances the turn and stores the game.
 * The parity of `turn` picks the side, even for 1P and odd for 2P, so tests set it directly
 * instead of playing the other side's moves. Small recording classes take the place of the turn
 * flow and the suspend store.
 */
#include "rules/Shogi.h"
#include "support/SettingsSetup.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CShogiEngine.h"
#include "rules/BoardRules.h"
#include "rules/ISuspendStore.h"
#include "rules/ITurnFlow.h"
#include "tests/rules/RulesTestSupport.h"

namespace PirotanShogi {
namespace {

using Testing::BoardToText;
using Testing::ExpectConsistent;
using Testing::HandToText;
using Testing::SetBoardFromText;
using Points = std::vector<Point>;

// Points count x from the left and y from the bottom of one 9 x 9 grid. The smaller boards fill
// its upper right part and the rest is wall: the 5 x 5 board covers x 4 to 8 and y 4 to 8, so its
// bottom row is y = 4, not 0.
class ShogiRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ResetSettings();
        // GetInstance hands out one engine for the whole test program, so moves recorded by an
        // earlier test would still be listed here and break the tests that compare the complete
        // record.
        ShogiEngine::CShogiEngine::GetInstance().moveHistory.clear();
    }

    // A game on `type` with the rest of the set-up as it comes, `senteTurn` to move.
    void StartOn(BoardType type, bool senteTurn, bool resume) {
        GameSetup setup;
        setup.boardType = type;
        shogi.Initialize(setup, resume);
        // Must follow Initialize: with `resume` false that call picks the starting turn itself and
        // would overwrite a turn set earlier.
        shogi.turn = senteTurn ? 0 : 1;
    }

    // The text rows run from the top of the grid down, so the first is y = 8 and the last y = 0: a
    // piece written fifth in the fourth row stands on (4, 5). Hands are strings of piece letters,
    // "BP" for a bishop and a pawn. A layout that cannot be read ends only this helper, since a
    // fatal gtest assertion returns from the function it is in.
    void Load(BoardType type, const char* rows, int turn = 0, const std::string& hand1P = "",
              const std::string& hand2P = "") {
        shogi.turn = turn;
        std::string error;
        ASSERT_TRUE(SetBoardFromText(shogi, type, rows, hand1P, hand2P, &error)) << error;
    }

    // Each test gets a fresh fixture and so a fresh model, but cases looped inside one test share
    // it. That is why the loops load or initialize the board again for each case.
    Shogi shogi;
};

TEST_F(ShogiRulesTest, RookAndLanceDestinationsOnTheFullStart) {
    Load(BOARD_9, Testing::kStart9);
    // Forward and back are blocked by the own pawn and knight; the slide left stops before
    // the own bishop.
    EXPECT_EQ(shogi.GetMovablePoints({7, 1}),
              (Points{{8, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}}));
    // The lance on (0, 0) has one free square before its own pawn on (0, 2). The lists are
    // compared as vectors, so the order in which the directions are walked is part of what these
    // checks fix.
    EXPECT_EQ(shogi.GetMovablePoints({0, 0}), (Points{{0, 1}}));
    EXPECT_TRUE(shogi.GetMovablePoints({4, 4}).empty()); // an empty square
    EXPECT_TRUE(shogi.GetMovablePoints({-1, -1}).empty());
    ExpectConsistent(shogi);
}

TEST_F(ShogiRulesTest, WallsCountAsTheOtherSideOnlyOn1PsTurn) {
    const char* rows = "# # # # . . . . k\n"
                       "# # # # . . . . .\n"
                       "# # # # . . . . .\n"
                       "# # # # . B . . .\n"
                       "# # # # K . . . .\n"
                       "# # # # # # # # #\n# # # # # # # # #\n# # # # # # # # #\n"
                       "# # # # # # # # #\n";
    Load(BOARD_5, rows, 0);
    // The bishop's rays end on a wall at (3, 7) and (7, 3), and both squares are listed as if a 2P
    // piece could be taken there. The fourth ray is missing because 1P's own king stands right
    // next to it on (4, 4).
    EXPECT_EQ(shogi.GetMovablePoints({5, 5}),
              (Points{{6, 6}, {7, 7}, {8, 8}, {4, 6}, {3, 7}, {6, 4}, {7, 3}}));
    // The listed points alone are therefore not proof of a legal move on a small board: CanMove
    // and MoveKoma are what turn the wall squares down.
    EXPECT_FALSE(shogi.CanMove({5, 5}, {3, 7}));
    EXPECT_FALSE(shogi.MoveKoma({5, 5}, {7, 3}, false, false));
    EXPECT_TRUE(shogi.CanMove({5, 5}, {4, 6}));
    EXPECT_TRUE(shogi.CanMove({5, 5}, {8, 8})); // takes the king

    const char* rows2P = "# # # # . . . . k\n"
                         "# # # # . . . . .\n"
                         "# # # # . . . . .\n"
                         "# # # # . b . . .\n"
                         "# # # # K . . . .\n"
                         "# # # # # # # # #\n# # # # # # # # #\n# # # # # # # # #\n"
                         "# # # # # # # # #\n";
    Load(BOARD_5, rows2P, 1);
    // With 2P to move the walls count as its own pieces, so the rays stop one square earlier, at
    // (6, 4) and (4, 6). The king on (4, 4) is now a capture, while 2P's own king on (8, 8) ends
    // the long ray at (7, 7). The directions come in the same order as for 1P, but mirrored top to
    // bottom.
    EXPECT_EQ(shogi.GetMovablePoints({5, 5}), (Points{{6, 4}, {4, 4}, {6, 6}, {7, 7}, {4, 6}}));
    // On 2P's turn an empty square and a wall carry 2P's flag.
    EXPECT_TRUE(shogi.IsSelfKoma({6, 6}));
    EXPECT_TRUE(shogi.IsSelfKoma({0, 0}));
    EXPECT_FALSE(shogi.IsSelfKoma({4, 4}));
    // x = 9 lies outside the grid and belongs to neither side, even on the turn when walls count
    // as 2P's.
    EXPECT_FALSE(shogi.IsSelfKoma({9, 0}));
}

TEST_F(ShogiRulesTest, CaptureGoesToTheMoverDemotedAndTakingAKingDecides) {
    const char* rows = ". . . . k . . . .\n"
                       ". . . . . . . . .\n"
                       ". . . . . . . . .\n"
                       ". . . . g . . . .\n"
                       ". . . . +R . . . .\n"
                       ". . . . r . . . .\n"
                       ". . . . . . . . .\n"
                       ". . . . . . . . .\n"
                       ". . . . K . . . .\n";
    Load(BOARD_9, rows, 1);

    // 2P's gold takes the dragon: a rook arrives in 2P's hand, the board waits for Move.
    ASSERT_TRUE(shogi.MoveKoma({4, 5}, {4, 4}, false, false));
    EXPECT_EQ(HandToText(shogi.GetPlayer(1)), "R");
    // Between MoveKoma and Move the model is half way: the rook is already in hand while the
    // dragon still stands on its square. Code that reads the board in this gap sees the old
    // position.
    EXPECT_EQ(shogi.GetKomaType({4, 4}), Ryu);
    EXPECT_EQ(shogi.result, Shogi::RESULT_NONE);
    shogi.Move();
    EXPECT_EQ(shogi.GetKoma({4, 4}).type, Kin);
    EXPECT_FALSE(shogi.GetKoma({4, 4}).isSente);
    EXPECT_EQ(shogi.GetKomaType({4, 5}), None);
    EXPECT_EQ(shogi.lastMovePoint, Point(4, 4));
    ExpectConsistent(shogi);

    // A test-only king capture changes nothing.
    shogi.turn = 3;
    // Kept to show that the trial call below, with its last argument true, does not even overwrite
    // the squares remembered from the last real move.
    const Point movedFrom = shogi.moveFrom;
    EXPECT_TRUE(shogi.MoveKoma({4, 3}, {4, 0}, false, true));
    EXPECT_EQ(shogi.result, Shogi::RESULT_NONE);
    EXPECT_EQ(HandToText(shogi.GetPlayer(1)), "R");
    EXPECT_EQ(shogi.moveFrom, movedFrom);

    // 2P's rook takes the king on an odd turn: 2P wins, the king is in 2P's hand.
    ASSERT_TRUE(shogi.MoveKoma({4, 3}, {4, 0}, false, false));
    EXPECT_EQ(shogi.result, Shogi::RESULT_2P_WIN);
    EXPECT_EQ(HandToText(shogi.GetPlayer(1)), "RK");
    shogi.Move();
    ExpectConsistent(shogi);
    // The file is 9 - x and the rank letter counts down from the top, so (4, 5) to (4, 4) is 5d5e
    // and (4, 3) to (4, 0) is 5f5i. Only the two real moves are in the record; the trial capture
    // left no entry.
    EXPECT_EQ(ShogiEngine::CShogiEngine::GetInstance().moveHistory,
              (std::vector<std::string>{"5d5e", "5f5i"}));
}

TEST_F(ShogiRulesTest, OnEvenTurns1PWinsByTakingTheKing) {
    const char* rows = ". . . . k . . . .\n. . . . . . . . .\n. . . . . . . . .\n"
                       ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n"
                       ". . . . . . . . .\n. . . . R . . . .\n. . . . K . . . .\n";
    Load(BOARD_9, rows, 4);
    // The third argument asks for promotion. The rook slides from y = 1 over empty squares to y =
    // 8 in the zone, becomes a dragon in Move, and the record gets the "+" of 5h5a+.
    ASSERT_TRUE(shogi.MoveKoma({4, 1}, {4, 8}, true, false));
    EXPECT_EQ(shogi.result, Shogi::RESULT_1P_WIN);
    shogi.Move();
    EXPECT_EQ(shogi.GetKoma({4, 8}).type, Ryu);
    EXPECT_TRUE(shogi.GetKoma({4, 8}).isSente);
    EXPECT_EQ(ShogiEngine::CShogiEngine::GetInstance().moveHistory,
              (std::vector<std::string>{"5h5a+"}));
    ExpectConsistent(shogi);
}

TEST_F(ShogiRulesTest, PromotionZonesPerBoardType) {
    struct Case {
        BoardType type;
        bool senteTurn;
        Point from, to;
        bool expected;
    };
    // A move may promote if it starts or ends in the zone, hence the cases that step back out,
    // such as (0, 6) to (0, 5). For 1P the zone is y = 8 on the 5 x 5 board, y 7 and 8 on the 5 x
    // 6 board and y 6 to 8 on the 9 x 9 board; 2P's zones mirror these. The 4 x 4 board has none.
    const Case cases[] = {
        {BOARD_4, true, {5, 7}, {5, 8}, false},   {BOARD_4, false, {5, 6}, {5, 5}, false},
        {BOARD_5, true, {4, 7}, {4, 8}, true},    {BOARD_5, true, {4, 6}, {4, 7}, false},
        {BOARD_5, true, {4, 8}, {4, 7}, true},    {BOARD_5, false, {4, 5}, {4, 4}, true},
        {BOARD_5, false, {4, 6}, {4, 5}, false},  {BOARD_56, true, {4, 6}, {4, 7}, true},
        {BOARD_56, true, {4, 5}, {4, 6}, false},  {BOARD_56, false, {4, 5}, {4, 4}, true},
        {BOARD_56, false, {4, 6}, {4, 5}, false}, {BOARD_9, true, {0, 5}, {0, 6}, true},
        {BOARD_9, true, {0, 4}, {0, 5}, false},   {BOARD_9, true, {0, 6}, {0, 5}, true},
        {BOARD_9, false, {0, 3}, {0, 2}, true},   {BOARD_9, false, {0, 4}, {0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "board " << c.type << " sente " << c.senteTurn << " to "
                                        << c.to.x << "," << c.to.y);
        StartOn(c.type, c.senteTurn, true);
        // No piece is put on `from` by the test, so each expected value depends only on the board
        // type, the side to move and the two squares.
        EXPECT_EQ(shogi.CheckNari(c.from, c.to), c.expected);
    }
}

TEST_F(ShogiRulesTest, ForcedPromotionPerKindAndBoardType) {
    struct Case {
        BoardType type;
        bool senteTurn;
        KomaType kind;
        Point from, to;
        bool expected;
    };
    // Pawns and lances must promote on the last row of their board, which for 2P is y = 4 on the 5
    // x 5 board, y = 3 on the 5 x 6 board and y = 0 on the 9 x 9 board; a pawn on the 4 x 4 board
    // is never forced. Knights follow one rule on all boards, the last two rows of the grid, so
    // even the 4 x 4 case with its missing zone expects true. Silvers and promoted pieces are free
    // to stay as they are.
    const Case cases[] = {
        {BOARD_4, true, Fu, {5, 7}, {5, 8}, false},   {BOARD_5, true, Fu, {4, 7}, {4, 8}, true},
        {BOARD_5, true, Fu, {4, 6}, {4, 7}, false},   {BOARD_5, false, Fu, {4, 5}, {4, 4}, true},
        {BOARD_56, false, Fu, {4, 4}, {4, 3}, true},  {BOARD_56, false, Fu, {4, 5}, {4, 4}, false},
        {BOARD_56, true, Kyo, {4, 7}, {4, 8}, true},  {BOARD_9, false, Fu, {0, 1}, {0, 0}, true},
        {BOARD_9, false, Kyo, {0, 2}, {0, 1}, false}, {BOARD_9, true, Kyo, {0, 5}, {0, 8}, true},
        {BOARD_9, true, Fu, {0, 6}, {0, 7}, false},   {BOARD_4, true, Kei, {5, 5}, {6, 7}, true},
        {BOARD_5, true, Kei, {5, 5}, {6, 7}, true},   {BOARD_56, true, Kei, {5, 5}, {6, 7}, true},
        {BOARD_9, true, Kei, {5, 5}, {6, 7}, true},   {BOARD_9, true, Kei, {5, 4}, {6, 6}, false},
        {BOARD_9, false, Kei, {5, 3}, {6, 1}, true},  {BOARD_9, false, Kei, {5, 4}, {6, 2}, false},
        {BOARD_9, true, Gin, {5, 7}, {5, 8}, false},  {BOARD_9, true, To, {5, 7}, {5, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "board " << c.type << " kind " << c.kind << " to "
                                        << c.to.x << "," << c.to.y);
        StartOn(c.type, c.senteTurn, false);
        // CheckForceNari is given only squares and reads the kind from the piece on `from`, so
        // that piece has to be in place before the call.
        shogi.SetKoma(c.from, Koma(c.kind, c.senteTurn));
        EXPECT_EQ(shogi.CheckForceNari(c.from, c.to), c.expected);
    }
    // A starting point off the grid has no piece to read and must give false.
    EXPECT_FALSE(shogi.CheckForceNari({-1, -1}, {0, 8}));
}

TEST_F(ShogiRulesTest, DropRulesWithTheTwoPawnRule) {
    const char* rows = ". . . . k . . . .\n"
                       ". . . . . . . . .\n"
                       ". . . . . . . . .\n"
                       ". . . . p . . . .\n"
                       ". . . . . G . . .\n"
                       ". . P +P . . . . .\n"
                       ". . . . . . . . .\n"
                       ". . . . . . . . .\n"
                       ". . . . K . . . .\n";
    struct Case {
        bool senteTurn;
        KomaType kind;
        Point to;
        bool expected;
        const char* why;
    };
    // Hands are loaded empty here, yet legal squares expect true: CanPutHaveKoma judges the square
    // for the given kind and side and does not ask whether the player holds such a piece. The
    // caller has to see to that, as a loop over the hand does by itself.
    const Case cases[] = {
        {true, Fu, {2, 5}, false, "second 1P pawn in the column"},
        {true, Fu, {3, 5}, true, "a promoted pawn does not count"},
        {true, Fu, {4, 3}, true, "only 2P's pawn in the column"},
        {true, Fu, {5, 4}, false, "occupied"},
        {true, Fu, {0, 8}, false, "pawn on the last row"},
        {true, Fu, {0, 7}, true, "pawn one row before the last"},
        {true, Kyo, {0, 8}, false, "lance on the last row"},
        {true, Kyo, {0, 7}, true, "lance before the last row"},
        {true, Kei, {0, 7}, false, "knight on the second last row"},
        {true, Kei, {0, 6}, true, "knight with room to jump"},
        {true, Gin, {0, 8}, true, "silver anywhere"},
        {true, Hisya, {4, 0}, false, "on the own king"},
        {false, Fu, {4, 3}, false, "second 2P pawn in the column"},
        {false, Fu, {2, 5}, true, "only 1P's pawn in the column"},
        {false, Fu, {0, 0}, false, "2P pawn on its last row"},
        {false, Fu, {0, 1}, true, "2P pawn before its last row"},
        {false, Kyo, {0, 0}, false, "2P lance on its last row"},
        {false, Kei, {0, 1}, false, "2P knight on its second last row"},
        {false, Kei, {0, 2}, true, "2P knight with room"},
        {false, Kin, {8, 0}, true, "gold anywhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Load(BOARD_9, rows, c.senteTurn ? 0 : 1);
        EXPECT_EQ(shogi.CanPutHaveKoma(c.to, c.kind, c.senteTurn), c.expected);
    }
}

TEST_F(ShogiRulesTest, SmallBoardDropsUseTheFullGridRows) {
    Load(BOARD_5, Testing::kStart5, 1);
    // 2P's pawn limit stays at row 1 of the grid, so it may go on the 5 x 5 board's bottom
    // row; a wall square is never a drop target.
    EXPECT_FALSE(shogi.CanPutHaveKoma({5, 4}, Fu, false)); // 1P's gold stands there
    EXPECT_TRUE(shogi.CanPutHaveKoma({5, 5}, Fu, false));
    // With the gold gone the square is empty, which separates the two possible reasons for a
    // refusal: it was the occupant that blocked the drop above, not the row.
    shogi.SetKoma({5, 4}, Koma(None, false));
    EXPECT_TRUE(shogi.CanPutHaveKoma({5, 4}, Fu, false));
    EXPECT_FALSE(shogi.CanPutHaveKoma({5, 0}, Fu, false));
    // A gold has no row limit and no column rule, so only the wall can be the reason here.
    EXPECT_FALSE(shogi.CanPutHaveKoma({0, 8}, Kin, false));
    // Column 8 holds 2P's pawn on (8, 7).
    EXPECT_FALSE(shogi.CanPutHaveKoma({8, 6}, Fu, false));
}

TEST_F(ShogiRulesTest, DropPutsThePieceTakesItFromTheHandAndTellsTheEngine) {
    Load(BOARD_9, Testing::kStart9, 1, "", "BP");
    // A drop has no second step: PutHaveKoma changes board, hand and record at once, without Move.
    // It is given no side and takes the one to move, here 2P because the turn is 1.
    shogi.PutHaveKoma({4, 4}, Kaku);
    EXPECT_EQ(shogi.GetKoma({4, 4}).type, Kaku);
    EXPECT_FALSE(shogi.GetKoma({4, 4}).isSente);
    EXPECT_EQ(shogi.lastMovePoint, Point(4, 4));
    EXPECT_EQ(HandToText(shogi.GetPlayer(1)), "P");
    EXPECT_EQ(ShogiEngine::CShogiEngine::GetInstance().moveHistory,
              std::vector<std::string>{"B*5e"});
    ExpectConsistent(shogi);
}

TEST_F(ShogiRulesTest, NewGameTurnDependsOnWhoMovesFirst) {
    struct Case {
        GameSettings::GameMode mode;
        GameSettings::Turn order;
        bool resume;
        int turnBefore;
        int expected;
    };
    // Only a new game against the computer with the order GOTE starts on turn 1; with two players
    // the order is ignored and the game starts on turn 0. A resumed game keeps the turn it had, 7
    // in the last case. The 5 set beforehand differs from both starting turns, so a turn left
    // untouched would show.
    const Case cases[] = {
        {GameSettings::VS_CPU, GameSettings::SENTE, false, 5, 0},
        {GameSettings::VS_CPU, GameSettings::GOTE, false, 5, 1},
        {GameSettings::VS_2PLAYER, GameSettings::GOTE, false, 5, 0},
        {GameSettings::VS_CPU, GameSettings::GOTE, true, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.order << " " << c.resume);
        GameSetup setup;
        setup.mode = c.mode;
        setup.turn = c.order;
        shogi.turn = c.turnBefore;
        shogi.result = Shogi::RESULT_1P_WIN;
        shogi.Initialize(setup, c.resume);
        EXPECT_EQ(shogi.turn, c.expected);
        // The old result is cleared in each case, the resumed one included, so a result has to be
        // set after Initialize if it is to last.
        EXPECT_EQ(shogi.result, Shogi::RESULT_NONE);
        EXPECT_EQ(shogi.IsSenteTurn(), c.expected % 2 == 0);
        EXPECT_TRUE(shogi.GetPlayer(0).isSente);
        EXPECT_FALSE(shogi.GetPlayer(1).isSente);
        EXPECT_TRUE(shogi.GetPlayer(0).haveKoma.empty());
        EXPECT_EQ(shogi.GetKomaType({4, 4}), None);
    }
}

// Notes each transition by name in the order of the calls. Comparing the whole list with a single
// entry shows both which state was chosen and that no second one was entered.
class RecordingFlow : public ITurnFlow {
public:
    void GoToGameOver() override { calls.push_back("GameOver"); }
    void GoToInGame() override { calls.push_back("InGame"); }
    void GoToAITurn() override { calls.push_back("AITurn"); }
    std::vector<std::string> calls;
};

TEST_F(ShogiRulesTest, EndOfTurnRule) {
    struct Case {
        GameSettings::GameMode mode;
        GameSettings::Turn order;
        int turn;
        Shogi::Result result;
        const char* expected;
    };
    // Against the computer an even turn leads to AITurn and an odd one to InGame, whichever order
    // the game was started with. Two players stay in InGame on either turn, and a decided result
    // goes to GameOver before mode or turn matter.
    const Case cases[] = {
        {GameSettings::VS_CPU, GameSettings::SENTE, 0, Shogi::RESULT_NONE, "AITurn"},
        {GameSettings::VS_CPU, GameSettings::SENTE, 1, Shogi::RESULT_NONE, "InGame"},
        {GameSettings::VS_CPU, GameSettings::GOTE, 2, Shogi::RESULT_NONE, "AITurn"},
        {GameSettings::VS_CPU, GameSettings::GOTE, 1, Shogi::RESULT_NONE, "InGame"},
        {GameSettings::VS_2PLAYER, GameSettings::SENTE, 0, Shogi::RESULT_NONE, "InGame"},
        {GameSettings::VS_2PLAYER, GameSettings::GOTE, 1, Shogi::RESULT_NONE, "InGame"},
        {GameSettings::VS_CPU, GameSettings::SENTE, 0, Shogi::RESULT_1P_WIN, "GameOver"},
        {GameSettings::VS_2PLAYER, GameSettings::SENTE, 1, Shogi::RESULT_2P_WIN, "GameOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.order << " " << c.turn);
        GameSetup setup;
        setup.mode = c.mode;
        setup.turn = c.order;
        shogi.Initialize(setup, true);
        // Turn and result are filled in after Initialize, which would reset the result to
        // RESULT_NONE and turn the GameOver cases into ordinary ones.
        shogi.turn = c.turn;
        shogi.result = c.result;
        RecordingFlow flow;
        EXPECT_TRUE(shogi.ChangeStateAtEndOfTurn(flow));
        EXPECT_EQ(flow.calls, std::vector<std::string>{c.expected});
    }
}

TEST(ShogiResult, TheEnginesResultForTheSideToMoveIsTheGamesResult) {
    struct Case {
        ShogiEngine::SearchResult search;
        bool senteToMove;
        Shogi::Result expected;
    };
    // The engine speaks of the side to move, the game of fixed players, so the same search result
    // flips with the side: a loss with 1P to move is a win for 2P. NoResult stays undecided for
    // both.
    const Case cases[] = {
        {ShogiEngine::SideToMoveWins, true, Shogi::RESULT_1P_WIN},
        {ShogiEngine::SideToMoveWins, false, Shogi::RESULT_2P_WIN},
        {ShogiEngine::SideToMoveLoses, true, Shogi::RESULT_2P_WIN},
        {ShogiEngine::SideToMoveLoses, false, Shogi::RESULT_1P_WIN},
        {ShogiEngine::NoResult, true, Shogi::RESULT_NONE},
        {ShogiEngine::NoResult, false, Shogi::RESULT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.search << " " << c.senteToMove);
        EXPECT_EQ(Shogi::ResultOfSearch(c.search, c.senteToMove), c.expected);
    }
}

// Keeps only the turn of each stored game, which is enough to tell when a store happened and
// whether the turn had been advanced by then.
class RecordingStore : public ISuspendStore {
public:
    void suspendGame(const GameSetup&, int turn) override { turns.push_back(turn); }
    std::vector<int> turns;
};

TEST_F(ShogiRulesTest, TurnEndStoresTheGameUntilItIsDecided) {
    RecordingStore store;
    // The model is handed a pointer to a local object and uses it in every TurnEnd below, so the
    // store has to live as long as turns are being ended.
    shogi.SetSuspendStore(&store);
    const char* rows = ". . . . k . . . .\n. . . . . . . . .\n. . . . . . . . .\n"
                       ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n"
                       ". . . . P . . . .\n. . . . R . . . .\n. . . . K . . . .\n";
    Load(BOARD_9, rows, 0);
    ASSERT_TRUE(shogi.MoveKoma({4, 2}, {4, 3}, false, false));
    shogi.Move();
    shogi.TurnEnd();
    // The stored turn is the one that comes next: the move was made on turn 0 and TurnEnd advanced
    // to 1 before storing.
    EXPECT_EQ(store.turns, std::vector<int>{1});

    // TurnEnd left an odd turn, which is 2P's. Jumping to the next even number lets 1P move again
    // without playing a reply.
    shogi.turn = 2;
    ASSERT_TRUE(shogi.MoveKoma({4, 1}, {0, 1}, false, false));
    shogi.Move();
    shogi.TurnEnd();
    shogi.turn = 4;
    ASSERT_TRUE(shogi.MoveKoma({0, 1}, {0, 8}, false, false));
    shogi.Move();
    shogi.TurnEnd();
    shogi.turn = 6;
    ASSERT_TRUE(shogi.MoveKoma({0, 8}, {4, 8}, false, false)); // takes the king
    shogi.Move();
    shogi.TurnEnd();
    // Taking the king still advances the turn from 6 to 7, but 7 is not among the stored turns, so
    // a decided game is not saved over the last open position.
    EXPECT_EQ(shogi.turn, 7);
    EXPECT_EQ(store.turns, (std::vector<int>{1, 3, 5}));
}

TEST_F(ShogiRulesTest, ConsistencyCheckFindsBrokenModels) {
    struct Case {
        const char* name;
        void (*breakIt)(Shogi&);
    };
    // Each entry damages the start position in one way through a lambda without captures, which is
    // what lets it convert to the plain function pointer in Case.
    const Case cases[] = {
        {"an extra piece",
         [](Shogi& s) {
             s.SetKoma({0, 4}, Koma(Gin, true));
         }},
        {"a vanished piece",
         [](Shogi& s) {
             s.SetKoma({0, 2}, Koma(None, false));
         }},
        {"a wall inside the board",
         [](Shogi& s) {
             // Walls are normal on the smaller boards, so this can be found only by comparing the
             // square with the board type in play.
             s.SetKoma({0, 4}, Koma(Wall, false));
         }},
        {"a promoted piece in hand",
         [](Shogi& s) { s.GetPlayer(0).haveKoma.push_back(Koma(To, false)); }},
        {"a missing king",
         [](Shogi& s) {
             // The king goes to 2P's hand instead of vanishing, so the number of pieces still adds
             // up. A king in hand does pass the check in the capture test, where MoveKoma has also
             // decided the result.
             s.SetKoma({4, 0}, Koma(None, false));
             s.GetPlayer(1).AddKoma(Koma(Ou, true));
         }},
        {"an unknown kind",
         [](Shogi& s) {
             s.SetKoma({0, 4}, Koma(KomaType(9), true));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(BOARD_9, Testing::kStart9);
        // Proves the freshly loaded board passes first, so that the failure after breakIt can come
        // only from the damage done there.
        ExpectConsistent(shogi);
        c.breakIt(shogi);
        EXPECT_FALSE(shogi.IsConsistent());
    }
    Load(BOARD_4, Testing::kStart4);
    ExpectConsistent(shogi);
    shogi.SetKoma({0, 0}, Koma(None, false)); // a hole in the walls of the small board
    EXPECT_FALSE(shogi.IsConsistent());
}

} // namespace
} // namespace PirotanShogi

// The handicaps a board offers are those whose pieces stand in its start layout: the 4 x 4
// board has a rook to give, the 5 x 5 board its bishop, its rook or both, the 5 x 6 board
// nothing, the 9 x 9 board every handicap.
TEST(BoardRulesTest, OfferedHandicapsAreThoseTheLayoutHolds) {
    using G = PirotanShogi::GameSettings;
    // Indexed by the board type itself, so the rows must stay in the order of the enumerator
    // values: 4 x 4, 5 x 5, 5 x 6, 9 x 9. Handicap 0 is in no set and is expected to be refused on
    // each board; a newly added handicap would be too, until it is entered here.
    const std::set<int> offered[] = {
        {G::SENTE_HISYA},
        {G::SENTE_KAKU, G::SENTE_HISYA, G::SENTE_2},
        {},
        {1, 2, 3, 4, 5, 6, 7, 8, 9},
    };
    for (BoardType type : {BOARD_4, BOARD_5, BOARD_56, BOARD_9}) {
        for (int handicap = 0; handicap < G::HANDICAP_COUNT; ++handicap) {
            EXPECT_EQ(PirotanShogi::OffersHandicap(type, handicap),
                      offered[type].count(handicap) == 1)
                << "board " << type << " handicap " << handicap;
        }
    }
    // A value that is no board type must give a plain false, even for a handicap the full board
    // offers.
    EXPECT_FALSE(PirotanShogi::OffersHandicap(static_cast<BoardType>(7), 1));
}
