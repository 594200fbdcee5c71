/*
 * Checks the shogi engine's facade and the separate GameSearch: how moves become texts, how a
 * position is rebuilt from a handicap and a move list, and what a search reports when it finds a
 * move, finds none or is stopped. The facade and its board are shared singletons, so a move list,
 * depth or result left by one test is still there in the next, and a test has to set up what it
 * relies on. The usual path is to set up a game, run CommandGo and then read the outcome from the
 * facade's fields. GameSearch holds a position of its own, which is why it can be compared with
 * the facade and run on two threads.
 */
#include "engine/CShogiEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "EngineTestSupport.h"
#include "core/GameSetup.h"
#include "engine/GameSearch.h"
#include "engine/Kyokumen.h"
#include "engine/Search.h"
#include "engine/USI.h"

using namespace ShogiEngine;
using namespace ShogiEngine::Testing;
using PirotanShogi::GameSettings;

namespace {

CShogiEngine& Engine() {
    return CShogiEngine::GetInstance();
}

} // namespace

// The texts are only assembled here, not checked against a position: three drops in a row land on
// 5e and all are kept. Piece numbers 1, 4, 6 and 7 give the letters P, B, S and G, while 0 and 8,
// just outside the valid range, must leave the list as it was.
TEST(CShogiEngine, MoveTexts) {
    Engine().moveHistory.clear();
    Engine().Move("7g", "7f", false);
    Engine().Move("8h", "2b", true);
    Engine().PutHaveKoma(1, "5e");
    Engine().PutHaveKoma(4, "5e");
    Engine().PutHaveKoma(6, "5e");
    Engine().PutHaveKoma(7, "1a");
    Engine().PutHaveKoma(0, "5e"); // no such piece in hand: nothing appended
    Engine().PutHaveKoma(8, "5e");
    EXPECT_EQ(Engine().moveHistory,
              (std::vector<std::string>{"7g7f", "8h2b+", "P*5e", "B*5e", "S*5e", "G*1a"}));
}

// The first argument of Initialize decides whether the move list survives. The old result is
// dropped even when the list is kept, so a continued game does not start with an outcome already
// decided.
TEST(CShogiEngine, InitializeKeepsOrClearsTheList) {
    ASSERT_TRUE(Engine().SetUp(EngineGame{BOARD_9, 0, 0, {}, std::nullopt}, 3));
    Engine().moveHistory = {"7g7f"};
    Engine().result = SideToMoveWins;
    Engine().Initialize(true, BOARD_9);
    EXPECT_EQ(Engine().moveHistory.size(), 1u);
    EXPECT_EQ(Engine().result, NoResult);
    EXPECT_EQ(Engine().maxDepth, 3); // the depth of the set-up stays
    Engine().Initialize(false, BOARD_5);
    EXPECT_TRUE(Engine().moveHistory.empty());
    EXPECT_EQ(Engine().maxDepth, 3);
    EXPECT_EQ(Engine().boardType, BOARD_5);
    Engine().Initialize(false, static_cast<BoardType>(7));
    EXPECT_EQ(Engine().boardType, BOARD_5); // no layout for 7: the board stays
    std::vector<std::string> list = {"1e1d"};
    Engine().SetMoveHistory(list);
    // Passes the engine its own list. An implementation that cleared the member before copying
    // from the argument would end up with an empty list here.
    Engine().SetMoveHistory(Engine().moveHistory);
    EXPECT_EQ(Engine().moveHistory, list);
}

TEST(CShogiEngine, FirstSideFollowsModeAndTurn) {
    struct Case {
        GameSettings::GameMode mode;
        GameSettings::Turn turn;
        int firstSide;
    };
    const Case cases[] = {
        {GameSettings::VS_CPU, GameSettings::SENTE, 0},
        {GameSettings::VS_CPU, GameSettings::GOTE, 1},
        // Two players with a handicap: the top player gives and moves first.
        {GameSettings::VS_2PLAYER, GameSettings::GOTE, 1},
        {GameSettings::VS_2PLAYER, GameSettings::SENTE, 0},
    };
    for (const Case& c : cases) {
        PirotanShogi::GameSetup setup;
        setup.mode = c.mode;
        setup.turn = c.turn;
        setup.handicap = GameSettings::SENTE_KYO;
        ASSERT_EQ(setup.FirstSide(), c.firstSide);
        ASSERT_TRUE(Engine().SetUp(
            EngineGame{BOARD_9, setup.handicap, setup.FirstSide(), {}, std::nullopt}, 1));
        // 1c1d is a move of side 1 and 7g7f one of side 0. The list has to begin with the side
        // that moves first, hence the swap below; after the two moves the turn is back with that
        // side.
        std::vector<std::string> moves = {"1c1d", "7g7f"};
        if (c.firstSide == 0) {
            std::swap(moves[0], moves[1]);
        }
        ASSERT_TRUE(Engine().CommandPositionByUSIString(moves)) << c.mode << c.turn;
        EXPECT_EQ(Engine().firstSide, c.firstSide);
        EXPECT_EQ(Engine().sideToMove, c.firstSide);
        // Cell numbers are ten times the rank plus ten minus the file, so 91 is 9i and 19 is 1a.
        // The handicap value is the same in every case; which of the two lances is missing depends
        // on the first side alone.
        const Kyokumen& k = Kyokumen::GetInstance();
        // The lance handicap weakens the side that moves first.
        EXPECT_EQ(k.board[91], c.firstSide == 0 ? EMPTY : SKY);
        EXPECT_EQ(k.board[19], c.firstSide == 1 ? EMPTY : EKY);
    }
}

TEST(CShogiEngine, AllHandicapsOnTheFullAndASmallBoard) {
    // The cells side 0 loses on the full board, by handicap number 0 to 9. For example 88 is the
    // rook on 2h and 82 the bishop on 8h.
    const std::vector<int> kSide0[10] = {{},
                                         {91},
                                         {82},
                                         {88},
                                         {88, 91},
                                         {82, 88},
                                         {82, 88, 91, 99},
                                         {82, 88, 91, 99, 92, 98},
                                         {82, 88, 91, 99, 92, 98, 93, 97},
                                         {82, 88, 91, 99, 92, 98, 93, 97, 94, 96}};
    for (BoardType type : {BOARD_9, BOARD_5}) {
        for (int h = 0; h < GameSettings::HANDICAP_COUNT; ++h) {
            SCOPED_TRACE(h);
            Game game;
            game.boardType = type;
            game.handicap = h;
            ASSERT_TRUE(SetUpGame(game));
            Kyokumen& k = Kyokumen::GetInstance();
            // This has to be a copy: k refers to the shared board, which the next line lays out
            // again in full to serve as the reference.
            const Kyokumen removed = k;
            ASSERT_TRUE(k.InitBoard({}, type));
            std::vector<int> expected;
            if (type == BOARD_9) {
                // Handicaps 10 to 18 repeat 1 to 9 for side 1. Number 12, for instance, uses row
                // 3, the rook on 88, and mirrors it to 110 - 88 = 22.
                const int index = h <= 9 ? h : h - 9;
                for (int cell : kSide0[index]) {
                    // Side 1's pieces are the mirror image: cell 110 - cell.
                    expected.push_back(h <= 9 ? cell : 110 - cell);
                }
            } else if (h == 2 || h == 5 || h == 6 || h == 7 || h == 8) {
                // A piece the small board does not have cannot be removed, so handicaps 1 and 10,
                // a lance alone, expect no change there, and 6 and 7 come to the same as 5. Side
                // 1's cells further down mirror these as 74 - cell: 58 becomes 16 and 59 becomes
                // 15.
                expected.push_back(58); // side 0's bishop on 2e
                if (h != 2)
                    expected.push_back(59);
                if (h == 8)
                    expected.push_back(57);
            } else if (h == 3 || h == 4) {
                expected.push_back(59);
            } else if (h == 9) {
                expected = {56, 57, 58, 59};
            } else if (h == 11 || h == 14 || h == 15 || h == 16 || h == 17) {
                expected.push_back(16);
                if (h != 11)
                    expected.push_back(15);
                if (h == 17)
                    expected.push_back(17);
            } else if (h == 12 || h == 13) {
                expected.push_back(15);
            } else if (h == 18) {
                expected = {15, 16, 17, 18};
            }
            // Goes over the whole array, not just the expected cells, so a handicap that also
            // disturbed some other cell would fail.
            for (int cell = 0; cell < kCellCount; ++cell) {
                const bool gone =
                    std::find(expected.begin(), expected.end(), cell) != expected.end();
                EXPECT_EQ(removed.board[cell], gone ? EMPTY : k.board[cell]) << cell;
            }
        }
    }
}

// A false return does not undo anything: the moves before the damaged one stay on the board and
// movesApplied tells how many there were. With "zz" in third place two moves are played, side 0 is
// to move again, and the sound move after it is not tried.
TEST(CShogiEngine, RebuildReportsADamagedList) {
    Game game;
    ASSERT_TRUE(SetUpGame(game));
    std::vector<std::string> moves = {"7g7f", "3c3d", "zz", "2g2f"};
    EXPECT_FALSE(Engine().CommandPositionByUSIString(moves));
    EXPECT_EQ(Engine().movesApplied, 2);
    EXPECT_EQ(Engine().sideToMove, 0);
    // A text with a blank inside and an empty text must be refused like an unreadable one.
    moves = {"7g7f", "3c 3d"};
    EXPECT_FALSE(Engine().CommandPositionByUSIString(moves));
    moves = {"7g7f", ""};
    EXPECT_FALSE(Engine().CommandPositionByUSIString(moves));
    EXPECT_EQ(Engine().movesApplied, 1);
}

TEST(CShogiEngine, DepthOneFromTheStart) {
    ASSERT_TRUE(SetUpGame(Game{}, 1));
    Engine().result = SideToMoveLoses; // a stale result of an earlier search
    ASSERT_TRUE(Engine().CommandGo());
    EXPECT_EQ(USI::TeToUsi(Engine().bestTe), "9g9f");
    EXPECT_EQ(Engine().score, 0);
    EXPECT_EQ(Engine().result, NoResult);
    // After a search to depth 1 this field stands one past the last iteration, so it is not the
    // depth that was reached.
    EXPECT_EQ(Engine().depth, 2);
}

TEST(CShogiEngine, ResultCodes) {
    ASSERT_TRUE(SetUpGame(Game{}, 2));
    // Side 0 to move can take the king at once: it wins, bestTe left alone.
    ClearBoard(BOARD_9);
    // The gold on 25 (5b) stands directly in front of the enemy king on 15 (5a) and can capture
    // it.
    Put(15, EOU);
    Put(25, SKI);
    Put(95, SOU);
    Engine().sideToMove = 0;
    // A recognisable marker rather than a real answer; finding it unchanged afterwards shows that
    // a search without a move does not write bestTe.
    Engine().bestTe = Te{1, 2, 3, 4, 0, 0};
    EXPECT_FALSE(Engine().CommandGo());
    EXPECT_EQ(Engine().result, SideToMoveWins);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(Engine().bestTe, (Te{1, 2, 3, 4, 0, 0}));
    // Every move of side 0 leaves its king to a protected gold: it loses.
    ClearBoard(BOARD_9);
    // The king on 91 is in the corner with the gold on 81 next to it. That gold covers both free
    // squares, 82 and 92, and the silver on 71 protects the gold, so neither stepping away nor
    // capturing helps.
    Put(91, SOU);
    Put(81, EKI);
    Put(71, EGI);
    Put(15, EOU);
    EXPECT_FALSE(Engine().CommandGo());
    EXPECT_EQ(Engine().result, SideToMoveLoses);
    // A later search that finds a move clears the result.
    ASSERT_TRUE(SetUpGame(Game{}, 1));
    EXPECT_TRUE(Engine().CommandGo());
    EXPECT_EQ(Engine().result, NoResult);
    // No depth to search: no move and no outcome.
    Engine().maxDepth = 0;
    // Set to a wrong value beforehand to show that the result is reset even when no iteration
    // runs.
    Engine().result = SideToMoveWins;
    Engine().bestTe = Te{1, 2, 3, 4, 0, 0};
    EXPECT_FALSE(Engine().CommandGo());
    EXPECT_EQ(Engine().result, NoResult);
    EXPECT_EQ(Engine().bestTe, (Te{1, 2, 3, 4, 0, 0}));
}

// A stop ends the search after its first iteration at the latest, with the answer of the last
// completed one and the position as it was; a flag that never rises changes nothing.
TEST(CShogiEngine, AStopKeepsTheLastCompletedIteration) {
    const Game game{BOARD_9, 0, 0, {"7g7f", "3c3d", "8h2b+", "3a2b"}};
    // The two reference answers, at depth 1 and at the full depth, are worked out before the game
    // is set up again for the stopped search.
    const GoOutcome depthOne = FastGo(game, 1);
    const GoOutcome full = FastGo(game, 4);
    ASSERT_TRUE(SetUpGame(game, 4));
    const Kyokumen before = Kyokumen::GetInstance();
    // Raised before the search begins, so the test does not depend on timing: the first iteration
    // is still completed and the answer must be that of depth 1.
    std::atomic<bool> stop{true};
    SearchLimits limits;
    limits.depth = 4;
    limits.stop = &stop;
    EXPECT_TRUE(Engine().CommandGo(limits));
    EXPECT_TRUE(Engine().stopped);
    EXPECT_EQ(Engine().bestTe, depthOne.bestTe);
    EXPECT_EQ(Engine().score, depthOne.score);
    const Kyokumen& after = Kyokumen::GetInstance();
    EXPECT_TRUE(std::equal(std::begin(before.board), std::end(before.board), after.board));
    // The pieces in hand of both sides are compared as one flat run of 2 * kHandKinds counters.
    EXPECT_TRUE(std::equal(&before.haveKoma[0][0], &before.haveKoma[0][0] + 2 * kHandKinds,
                           &after.haveKoma[0][0]));

    // limits still points at this flag, so the second search uses the same limits with the flag
    // lowered. Equal node and evaluation counts show that watching the flag does not alter the
    // search itself.
    stop = false;
    ASSERT_TRUE(SetUpGame(game, 4));
    EXPECT_TRUE(Engine().CommandGo(limits));
    GoOutcome flagged;
    flagged.bestTe = Engine().bestTe;
    flagged.nodes = Engine().nodes;
    flagged.evalCount = Kyokumen::GetInstance().evalCount;
    EXPECT_FALSE(Engine().stopped);
    EXPECT_EQ(flagged.bestTe, full.bestTe);
    EXPECT_EQ(flagged.nodes, full.nodes);
    EXPECT_EQ(flagged.evalCount, full.evalCount);
}

// A GameSearch set up from the facade's copy of a game finds what CommandGo finds (move,
// score, result, nodes, evaluations) and leaves the facade's position and move list alone;
// searches on two threads at once over their own positions answer as they do one by one.
TEST(GameSearch, SearchesACopyOfTheGameAsCommandGoDoes) {
    const Game games[] = {
        {BOARD_9, 0, 0, {"7g7f", "3c3d", "8h2b+", "3a2b"}},
        {BOARD_9, 5, 0, {"7g7f"}},
        {BOARD_5, 0, 1, {"1b1c", "5d5c", "2a1b"}},
        {BOARD_56, 0, 0, {}},
        {BOARD_4, 0, 0, {"1d1c"}},
    };
    std::vector<SearchOutcome> alone;
    std::vector<GameSearch> searches;
    for (const Game& game : games) {
        SCOPED_TRACE(Describe(game));
        const GoOutcome go = FastGo(game, 4);
        ASSERT_TRUE(SetUpGame(game, 4));
        const Kyokumen before = Kyokumen::GetInstance();
        const std::vector<std::string> moves = Engine().moveHistory;
        GameSearch search;
        ASSERT_TRUE(search.SetUp(Engine().Game()));
        // Stored before Run, so the copy kept for the threaded part has not searched yet and
        // starts from the same state as this one did.
        searches.push_back(search);
        const SearchOutcome outcome = search.Run(SearchLimits{4, 0, nullptr, {}});
        EXPECT_EQ(outcome.found, go.found);
        EXPECT_EQ(outcome.result, go.result);
        // Without a move found the facade's bestTe is left alone and says nothing about this
        // search, so it is compared only after a success.
        if (go.found) {
            EXPECT_EQ(outcome.best, go.bestTe);
        }
        EXPECT_EQ(outcome.score, go.score);
        EXPECT_EQ(outcome.nodes, go.nodes);
        EXPECT_EQ(outcome.depthCompleted, 4);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(search.Position().evalCount, go.evalCount);
        const Kyokumen& after = Kyokumen::GetInstance();
        EXPECT_TRUE(std::equal(std::begin(before.board), std::end(before.board), after.board));
        EXPECT_EQ(Engine().moveHistory, moves);
        alone.push_back(outcome);
    }
    // A game whose moves do not replay sets nothing up.
    EngineGame bad = Engine().Game();
    // Works on a copy of the last game in the list. Its own moves replay, but z is not a rank on
    // the board, so SetUp has to refuse the whole game.
    bad.moves.push_back("9a9b");
    bad.moves.push_back("1z1y");
    GameSearch refused;
    EXPECT_FALSE(refused.SetUp(bad));

    // Sized in advance so that each search writes to an element of its own; the vector never grows
    // while both threads are using it.
    std::vector<SearchOutcome> together(searches.size());
    // The first search runs on the second thread while this one works through the others in turn.
    // No GameSearch is used by both threads.
    std::thread other([&] { together[0] = searches[0].Run(SearchLimits{4, 0, nullptr, {}}); });
    for (size_t i = 1; i < searches.size(); ++i) {
        together[i] = searches[i].Run(SearchLimits{4, 0, nullptr, {}});
    }
    // The join must come before the comparison, which reads the element written by the other
    // thread.
    other.join();
    for (size_t i = 0; i < searches.size(); ++i) {
        EXPECT_EQ(together[i].best, alone[i].best) << i;
        EXPECT_EQ(together[i].nodes, alone[i].nodes) << i;
    }
}
