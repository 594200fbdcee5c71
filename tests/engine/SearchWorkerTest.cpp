#include "engine/SearchWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/GameSearch.h"

using namespace ShogiEngine;
using namespace ShogiEngine::Testing;

namespace {

// A middlegame whose level-5 search takes long enough to be stopped in the middle.
const Game kBusyGame{BOARD_9, 0, 0, {"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e", "B*6e"}};

GameSearch SearchOf(const Game& game) {
    EXPECT_TRUE(SetUpGame(game, 1));
    GameSearch search;
    EXPECT_TRUE(search.SetUp(CShogiEngine::GetInstance().Game()));
    return search;
}

SearchLimits Depth(int depth) {
    SearchLimits limits;
    limits.depth = depth;
    return limits;
}

} // namespace

// The worker's answer is Deepen's on the same position, and every search of one worker runs on
// the same thread, started with the first search.
TEST(SearchWorker, AnswersAsDeepenOnOneLongLivedThread) {
    SearchWorker worker;
    EXPECT_FALSE(worker.IsBusy());
    EXPECT_FALSE(worker.Collect().found); // nothing started: an empty outcome
    std::set<std::thread::id> threads;
    for (const Game& game :
         {Game{BOARD_9, 0, 0, {"7g7f"}}, Game{BOARD_5, 0, 1, {"1b1c"}}, Game{BOARD_4, 0, 0, {}}}) {
        GameSearch search = SearchOf(game);
        const SearchOutcome alone = search.Run(Depth(3));
        worker.Start(search.Position(), search.SideToMove(), Depth(3));
        EXPECT_TRUE(worker.IsBusy());
        const SearchOutcome answer = worker.Collect();
        EXPECT_FALSE(worker.IsBusy());
        EXPECT_EQ(answer.found, alone.found);
        EXPECT_EQ(answer.best, alone.best);
        EXPECT_EQ(answer.score, alone.score);
        EXPECT_EQ(answer.nodes, alone.nodes);
        worker.Start([&](const std::atomic<bool>&) {
            threads.insert(std::this_thread::get_id());
            return SearchOutcome();
        });
        worker.Collect();
    }
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

// Stop answers with the deepest completed depth; Cancel and a new Start throw the search under
// way away; a worker that goes while it searches stops and joins its thread.
TEST(SearchWorker, StopCancelAndRestart) {
    GameSearch search = SearchOf(kBusyGame);
    const SearchOutcome depthOne = search.Run(Depth(1));
    SearchWorker worker;
    worker.Start(search.Position(), search.SideToMove(), Depth(5));
    worker.Stop();
    const SearchOutcome stopped = worker.Collect();
    EXPECT_TRUE(stopped.found);
    EXPECT_GE(stopped.depthCompleted, 1);
    if (stopped.depthCompleted == 1) {
        EXPECT_EQ(stopped.best, depthOne.best);
    }

    worker.Start(search.Position(), search.SideToMove(), Depth(5));
    worker.Cancel();
    EXPECT_FALSE(worker.IsBusy());
    EXPECT_FALSE(worker.IsAnswerReady());

    // A job that only ends when it is stopped: the next Start stops it first.
    std::atomic<bool> sawStop{false};
    worker.Start([&](const std::atomic<bool>& stop) {
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sawStop = true;
        return SearchOutcome();
    });
    worker.Start(search.Position(), search.SideToMove(), Depth(1));
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(worker.Collect().best, depthOne.best);
    EXPECT_FALSE(worker.WaitForAnswer(SearchWorker::Clock::now())); // nothing out

    {
        SearchWorker leaving;
        leaving.Start(search.Position(), search.SideToMove(), Depth(5));
    } // stopped and joined here
}
