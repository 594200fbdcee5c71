/*
 * Checks that a search spread over several threads gives the same answer as the same search on one
 * thread. The first test drives Search::AlphaBeta directly with pools of 2, 4 and 8 threads. The
 * other two go through the engine singleton, where a helper sets the limits, runs CommandGo and
 * copies the outcome into a plain struct that can be compared after the next run has overwritten
 * the engine's fields. The searches work on one shared Kyokumen, so the position is set up again
 * before each engine run.
 */
#include "engine/SearchThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/GameSearch.h"
#include "engine/Kyokumen.h"
#include "engine/Search.h"

using namespace ShogiEngine;
using namespace ShogiEngine::Testing;

namespace {

// Level-5 moves of self-played 9x9 games (side 0 first) that took longest on one thread,
// positions in which every move loses, and forced wins.
struct SlowPosition {
    const char* what;
    const char* moves;
};
// Each row is one move list split over adjacent string literals, so every literal but a row's last
// must end in a space, or two moves would fuse into one token. Row 0 is also the position of the
// cut test and must stay big enough to be interrupted. The win and loss totals expected further
// down count the rows of this table, so a new row may change them.
const SlowPosition kSlowPositions[] = {
    {"game 70, move 79",
     "6g6f 5a6b 9g9f 9c9d 6f6e 7c7d 5g5f 8c8d 5f5e 4c4d 7g7f 3c3d 4g4f 2c2d 3g3f 1c1d 2g2f 2a1c "
     "1g1f 8a7c 1f1e 7c6e 1e1d 6e5g 1d1c+ 1a1c P*1d 1c1d 1i1d P*1c L*2c 2b3c 1d1c+ 5g4i+ 5i4i P*1b "
     "1c1b P*1a 1b1c 1a1b 1c1b G*6d P*1d 6b7c 1d1c+ 9d9e 2h6h 9e9f 2c2a+ 9f9g+ 9i9g 9a9g+ 8i9g "
     "L*6e P*6f P*9f 2a3a 4a3a S*9c 8b8c 9c9b 8c8b 9b9a 8b8a 6f6e 9f9g+ 6e6d 6c6d 8h9g N*5g 4i5h "
     "5g6i+ 9g6d 7c6c 5h6i G*7g 6h6f P*6e 6f6e"},
    {"game 122, move 110",
     "3g3f 8c8d 5g5f 6c6d 2i3g 1c1d 3g4e 3a4b 7g7f 2b1c 3i4h 4c4d 8h4d 1c2d 4e5c+ 4b5c 4d5c+ N*9e "
     "S*9f 4a5b 5c3a 9e8g+ 9f8g P*5g 3a2a 5a4a 2a1a 4a5a L*5d 5a4b N*3e 5b6c 3e2c+ 2d1e 2c3c 1e3c "
     "5d5c+ 6c5c 1a3c 4b3c N*4e 3c4d B*2f 4d4e 2f5c+ B*9e G*8f 9e8f 8g8f L*5h 5i6h N*9d 5c3e 4e5d "
     "5f5e 5d5e B*4d 5e6e 6g6f 6e7f 8f7g 7f8e 4h5g N*8g 4d7a 6a7a 3e7a 8g7i+ 6i7i B*3g S*7f 8e7d "
     "P*7e 7d8c 2h5h 3g1i+ G*1h 1i3g L*3h 3g4g 7a8b 8c8b R*4b L*5b 4b5b+ S*7b L*4h 4g5h 4i5h B*8c "
     "B*4g 8c4g 4h4g G*6a P*8c 8b8c N*9e 8c8b 5b4a B*5b P*8c 7b8c 9e8c+ 8b8c 4a5b 6a5b B*6a R*7b "
     "B*4e P*5d"},
    {"game 225, move 79",
     "5i4h 6c6d 9g9f 1c1d 9f9e 8c8d 5g5f 7c7d 4g4f 5c5d 4f4e 2b1c 7g7f 9c9d 9e9d 4c4d 4e4d 9a9d "
     "9i9d 1c3e 4d4c+ 8b8c L*5c 5a6b 9d9b+ 6b6c P*4b 3a4b 4c4b 4a4b 9b8a 8c8a N*4g 3e5c P*4c 4b3b "
     "S*9b 8a8b 4c4b+ 8b4b 9b8a+ L*4c 3i3h 7a6b 3g3f P*9e 5f5e 4c4g 3h4g L*4f 4g4f 4b4f L*4g 4f7f "
     "5e5d 5c3a L*5h 6c7b P*7g 7f3f 8a9a 3f9f 4h5i N*3f 2h3h P*4h 4i3i 9f9h+ 4g4a+ 9h8i 4a3a 3b3a "
     "B*8a 7b7a 3h3f N*4g 5i4h 4g3i+ 4h3i"},
    {"game 172, move 133, every move loses",
     "9g9f 1a1b 4g4f 3a3b 7g7f 5c5d 9f9e 8c8d 4f4e 7c7d 4e4d 4c4d 8h4d 2b3a 9e9d 9c9d P*9b 9a9b "
     "7f7e 8b4b 4d2f P*4g 2f5c+ 4g4h+ 3i4h 4b4h 4i4h 3a5c P*4b 5c4b R*9a B*3i 2h3h S*2h 9a9b+ "
     "2h2i+ 9b8a 4b7e 9i9d N*5f 4h4g 7a7b 8a9a 7e6d 4g5f 3i2h 3h2h 2i2h B*8b R*3i P*4i 6d8b 9a8b "
     "B*6d L*5c 6d5c N*4e 5c6d B*4f 6d4f 5f4f B*6d B*9c 6d4f 9c8d L*6b P*7c 4f3g+ 5i6h 2h1i 9d9c+ "
     "3i3h+ 6i5h 3h4i 7c7b+ G*6i 6h7g L*7e 8d7e 3g5e S*6f 5e8b 7b6a 5a6a 9c8b 7d7e N*5c 6a5b B*2e "
     "P*4c 5c4a+ R*7f 7g8h 7f7i+ 8h9h 5b4a 4e5c+ P*9g 9h9g N*8e 9g9f 7i7f L*8f P*9e 9f9e P*9d 9e9d "
     "B*6a 9d9c S*4b 5c6b 2c2d 2e4g P*8h G*4h 4i4h 5h4h G*9d 9c9b 8h8i+ 6b6a 8e9g+ B*7b 7f6g 6f6e "
     "9g8g R*9a 8g8f 7b9d 7e7f 6a6b N*5a G*2b"},
    {"game 61, move 102, every move loses",
     "6g6f 1c1d 6i6h 9c9d 9g9f 6c6d 6f6e 6d6e 8h9g 3a4b 9g7e 3c3d 6h6g 8c8d 8g8f 2c2d 5g5f 8d8e "
     "6g7f 8e8f 7f8f P*8h 7i8h P*8g 8h8g 6e6f P*6d 7c7d P*8c 8b8c P*8d 8c7c 7e6f 2b6f 2h6h 6f3i "
     "4i3i S*7i 6h6i B*3e 6d6c+ 7c9c P*6b 7a6b 6c6b 6a6b S*4f 3e4f 4g4f 7i8h+ B*8b 8h8i 8b9c+ N*4g "
     "5i5h 4g3i+ R*7a G*6a 7a8a+ 9a9c 6i3i B*5d 8a8b 8i8h 8g7f S*2h 3i5i 2h1i+ 8d8c+ 5d2g+ 8c9c "
     "L*8a 8b9a 8a8f L*6f P*6c N*2c 2g3h 2c1a+ G*4h 5h6i 4h5i 6i5i R*4i 5i6h 3h5f 9a6a 5a6a B*8c "
     "6a5a L*5b 4a5b G*6a 6b6a 8c6a+ 5a6a N*7c 6a5a G*6a 5a4a 6a5a 5b5a"},
    {"forced win after a lost position's first move (17.4 M nodes)",
     "9g9f 1a1b 4g4f 3a3b 7g7f 5c5d 9f9e 8c8d 4f4e 7c7d 4e4d 4c4d 8h4d 2b3a 9e9d 9c9d P*9b 9a9b "
     "7f7e 8b4b 4d2f P*4g 2f5c+ 4g4h+ 3i4h 4b4h 4i4h 3a5c P*4b 5c4b R*9a B*3i 2h3h S*2h 9a9b+ "
     "2h2i+ 9b8a 4b7e 9i9d N*5f 4h4g 7a7b 8a9a 7e6d 4g5f 3i2h 3h2h 2i2h B*8b R*3i P*4i 6d8b 9a8b "
     "B*6d L*5c 6d5c N*4e 5c6d B*4f 6d4f 5f4f B*6d B*9c 6d4f 9c8d L*6b P*7c 4f3g+ 5i6h 2h1i 9d9c+ "
     "3i3h+ 6i5h 3h4i 7c7b+ G*6i 6h7g L*7e 8d7e 3g5e S*6f 5e8b 7b6a 5a6a 9c8b 7d7e N*5c 6a5b B*2e "
     "P*4c 5c4a+ R*7f 7g8h 7f7i+ 8h9h 5b4a 4e5c+ P*9g 9h9g N*8e 9g9f 7i7f L*8f P*9e 9f9e P*9d 9e9d "
     "B*6a 9d9c S*4b 5c6b 2c2d 2e4g P*8h G*4h 4i4h 5h4h G*9d 9c9b 8h8i+ 6b6a 8e9g+ B*7b 7f6g 6f6e "
     "9g8g R*9a 8g8f 7b9d 7e7f 6a6b N*5a G*2b P*9c"},
    {"forced win after a lost position's first move (5.0 M nodes)",
     "3g3f 8b5b 2h4h 4a3b 1i1h 5b4b 2i3g 1c1d 3g4e 7a6b 3f3e 9c9d 9g9f 8c8d 8h9g 6a5b 7g7f 7c7d "
     "6g6f 4c4d 3e3d 4d4e 3d3c+ 2a3c 7i7h P*3f P*3h N*7a 6f6e 3c2e 8i7g 3f3g+ 3h3g 2e3g+ 4h6h 3g4g "
     "6e6d 4g5g 6d6c+ 5g6h 6i6h 7a6c P*6d 6c5e N*3d 5e4g 5i6i 4g3i+ 3d4b+ 3b4b 4i3i P*3h 3i4i N*6f "
     "N*3d S*5h 6h5h 6f5h+ 4i5h R*4i P*5i 2b3c S*7b P*6h 5h6h P*6a 7b8a+ 3h3i+ R*2a 4b3b N*6c 6b6c "
     "6d6c+ N*5g 6h5g 5b6c N*4c 3b4c 2a3a+ G*4a S*4b 4c4b 3d4b+ 3c4b 3a1a 4i4h+ 5i5h 4b3c L*2b "
     "4h1h N*4c 5a4b 8a9a 1h2g L*6h 6c5d G*3d 3c5e 6h6c+ L*6e 7g6e N*7g 6i7i 7g6i+ 7h6i N*6g 7i8i "
     "6g7i+ 8i7i S*7h 6i7h 4b3b S*5a P*3a"},
    {"forced win after a lost position's first move (16.1 M nodes)",
     "3i4h 8c8d 5i5h 1c1d 9g9f 6c6d 9f9e 7c7d 5g5f 5c5d 4g4f 8d8e 7g7f 8e8f 8g8f 8b8f 6i7h 8f7f "
     "7h8g 7f7e 8g8f P*8g 8f7e 8g8h+ P*7b 7d7e 7b7a+ 8h7i 7a6a 5a6a R*8b S*7b S*8c B*2e 5h5g G*5h "
     "4i5h 2e5h+ 5g5h G*6h 5h6h 7i7h 6h7h 6a5a 8b7b+ P*8b"},
};

// Fills in only the moves and leaves the other fields of Game at their defaults.
Game NineByNine(const char* moves) {
    Game game;
    std::string text = moves;
    for (size_t at = 0; at < text.size();) {
        // At the last move find returns npos, which min turns into the text's length. For "7g7f
        // 3c3d" the ends are 4 and 9, and at goes 0, 5, 10, which ends the loop. Moves must be
        // parted by exactly one space, as a second one would add an empty move.
        const size_t end = std::min(text.find(' ', at), text.size());
        game.moves.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return game;
}

// A copy of what one engine run left in the singleton. The defaults describe a run that found
// nothing.
struct Answer {
    bool found = false;
    Te best;
    int score = 0;
    SearchResult result = NoResult;
    int depth = 0;
    bool stopped = false;
};

// CommandGo at the facade's depth on `threads`, cut by `stop` or after `nodes` when given.
Answer Go(int threads, const std::atomic<bool>* stop = nullptr, uint64_t nodes = 0) {
    // The depth comes from the engine's own maxDepth, so the level given to SetUpGame decides how
    // deep this goes. The caller must set the game up before each call, because the run starts
    // from whatever the singletons hold.
    CShogiEngine& engine = CShogiEngine::GetInstance();
    SearchLimits limits;
    limits.depth = engine.maxDepth;
    limits.threads = threads;
    limits.stop = stop;
    limits.nodes = nodes;
    Answer a;
    a.found = engine.CommandGo(limits);
    a.best = engine.bestTe;
    a.score = engine.score;
    a.result = engine.result;
    // The engine's counter stands one past the depth that the answer belongs to: a counter of 5
    // gives 4 here. The cut test relies on this when it repeats the search at exactly this depth.
    a.depth = engine.depth - 1;
    a.stopped = engine.stopped;
    return a;
}

// The stopped flag is left out on purpose of the comparison, so that a cut search can be held
// against an uncut one of the same depth.
void ExpectSame(const Answer& a, const Answer& b, const std::string& what) {
    EXPECT_EQ(a.found, b.found) << what;
    EXPECT_EQ(a.score, b.score) << what;
    EXPECT_EQ(a.result, b.result) << what;
    EXPECT_EQ(a.depth, b.depth) << what;
    // Without a found move the best fields carry no meaning, so they are compared only when there
    // is one.
    EXPECT_TRUE(!a.found || a.best == b.best) << what;
}

bool SameBoard(const Kyokumen& a, const Kyokumen& b) {
    // Compares the board cells and both sides' hands, the latter as one flat run of 2 * kHandKinds
    // counts starting at side 0's first. Other members of Kyokumen are not looked at.
    return std::equal(std::begin(a.board), std::end(a.board), std::begin(b.board)) &&
           std::equal(&a.haveKoma[0][0], &a.haveKoma[0][0] + 2 * kHandKinds, &b.haveKoma[0][0]);
}

} // namespace

// The split itself, whatever the size of the search: every bench position at depths 3 and 4
// (the root and the first line split), with and without a root move left out.
TEST(SplitSearch, SameMoveAndScoreAsAloneOnTheBenchPositions) {
    // The pools are built once and serve every position, so the test also covers a pool that has
    // already run earlier searches. They are declared outside the loops because each Search gets
    // only a raw pointer and must not outlive its pool.
    std::vector<std::unique_ptr<SearchThreads>> pools;
    for (int threads : {2, 4, 8}) {
        pools.push_back(std::make_unique<SearchThreads>(threads));
    }
    const std::vector<BenchPosition>& positions = BenchPositions();
    for (size_t p = 0; p < positions.size(); ++p) {
        ASSERT_TRUE(SetUpBenchPosition(positions[p], 4));
        // pos refers to the singleton that all the searches below run on, while start is a copy
        // taken before any of them.
        Kyokumen& pos = Kyokumen::GetInstance();
        const Kyokumen start = pos;
        const int side = CShogiEngine::GetInstance().sideToMove;
        for (int depth : {3, 4}) {
            for (bool leaveOut : {false, true}) {
                // This search gives the expected move and score. Each position gets two depths,
                // with and without the exclusion, against three pools: twelve comparisons.
                Search alone;
                Te aloneBest;
                int expected = alone.AlphaBeta(pos, side, 0, depth, Search::ROOT_ALPHA,
                                               Search::ROOT_BETA, aloneBest);
                const std::vector<Te> excluded =
                    leaveOut ? std::vector<Te>{aloneBest} : std::vector<Te>{};
                // The move to leave out is known only after the first search, so the
                // single-threaded reference is searched a second time without it.
                if (leaveOut) {
                    alone.SetExcludedRootMoves(excluded);
                    // Cleared so that a search which writes no move is compared as an empty Te,
                    // the same state that best starts in below, and not as the move just excluded.
                    aloneBest = Te();
                    expected = alone.AlphaBeta(pos, side, 0, depth, Search::ROOT_ALPHA,
                                               Search::ROOT_BETA, aloneBest);
                }
                for (const auto& pool : pools) {
                    // A new Search for each pool keeps one thread count's run from leaning on what
                    // another's left in the object.
                    Search split;
                    split.SetExcludedRootMoves(excluded);
                    split.SetSplitThreads(pool.get());
                    Te best;
                    const int score = split.AlphaBeta(pos, side, 0, depth, Search::ROOT_ALPHA,
                                                      Search::ROOT_BETA, best);
                    const std::string what = "bench " + std::to_string(p + 1) + " depth " +
                                             std::to_string(depth) + " threads " +
                                             std::to_string(pool->Threads()) +
                                             (leaveOut ? " best left out" : "");
                    EXPECT_EQ(score, expected) << what;
                    EXPECT_EQ(best, aloneBest) << what;
                    // The position is not set up again between pools, so every move made must have
                    // been taken back, or the next search would start from a different board.
                    EXPECT_TRUE(SameBoard(pos, start)) << what;
                }
            }
        }
    }
}

// The game's search (iterative deepening, split once the iterations are big enough) on the
// slowest real positions, forced wins and lost positions among them.
TEST(SplitSearch, SameAnswerAsAloneOnSlowRealPositions) {
    // The totals come from the single-threaded runs and confirm that the table still holds the
    // kinds of position it is meant to hold.
    int wins = 0;
    int losses = 0;
    for (const SlowPosition& p : kSlowPositions) {
        ASSERT_TRUE(SetUpGame(NineByNine(p.moves), 5)) << p.what;
        const Answer alone = Go(1);
        wins += alone.result == SideToMoveWins ? 1 : 0;
        losses += alone.result == SideToMoveLoses ? 1 : 0;
        for (int threads : {2, 4, 8}) {
            // Set up anew for every thread count, so that each run starts as the reference run
            // did.
            ASSERT_TRUE(SetUpGame(NineByNine(p.moves), 5));
            ExpectSame(Go(threads), alone,
                       std::string(p.what) + ", " + std::to_string(threads) + " threads");
        }
    }
    // The table has eight rows: three forced wins, two in which every move loses, and three game
    // positions that must count as neither.
    EXPECT_EQ(wins, 3);
    EXPECT_EQ(losses, 2);
}

// A search cut on several threads, by the node limit of all of them together or by the stop
// flag, answers with a depth every thread completed: the move and score of that depth alone.
TEST(SplitSearch, ACutThrowsTheUnfinishedDepthAwayOnEveryThread) {
    const Game game = NineByNine(kSlowPositions[0].moves);
    // The first round is cut by the node limit and the second by the flag; neither round sets the
    // other's limit.
    for (bool byFlag : {false, true}) {
        ASSERT_TRUE(SetUpGame(game, 5));
        const Kyokumen start = Kyokumen::GetInstance();
        std::atomic<bool> stop{false};
        constexpr uint64_t kLimit = 3000000;
        std::thread raiser;
        // The flag has to rise while CommandGo is blocking this thread, so another thread raises
        // it after a short sleep.
        if (byFlag) {
            raiser = std::thread([&stop] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                stop = true;
            });
        }
        const Answer cut = byFlag ? Go(4, &stop) : Go(4, nullptr, kLimit);
        // Read now, because the single-threaded run at the end of the round uses the same engine.
        const uint64_t nodes = CShogiEngine::GetInstance().nodes;
        // Joined before the first assertion that can leave the test: destroying a joinable
        // std::thread ends the program, and the lambda refers to the local stop.
        if (raiser.joinable()) {
            raiser.join();
        }
        EXPECT_TRUE(cut.stopped);
        EXPECT_TRUE(SameBoard(Kyokumen::GetInstance(), start));
        if (!byFlag) {
            // Every thread adds its nodes at least every few thousand.
            EXPECT_GE(nodes, kLimit);
            // Threads report their nodes in batches, so the total may pass the limit a little. The
            // slack is 8 * 8192 = 65536 nodes, or 16384 for each of the four threads.
            EXPECT_LE(nodes, kLimit + 8 * 8192);
        }
        // With no completed depth there would be nothing to repeat, and the level passed to
        // SetUpGame below would be 0.
        ASSERT_GE(cut.depth, 1);
        // The reference gets the completed depth as its level and runs uncut: a search cut while
        // on depth 5 with depth 4 complete is compared with a plain depth-4 search.
        ASSERT_TRUE(SetUpGame(game, cut.depth));
        ExpectSame(cut, Go(1), byFlag ? "stop flag" : "node limit");
    }
}
