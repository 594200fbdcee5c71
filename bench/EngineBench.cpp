// The engine's hot paths, each fast form beside the plain reference it must match:
// move generation, the king-capture test, and a full CommandGo over the bench positions.
#include <benchmark/benchmark.h>

#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/Search.h"
#include "reference/PlainSearch.h"

using namespace ShogiEngine;

namespace {

// The 9x9 middlegame of the bench set, seven pieces in hand.
constexpr int kMiddlegame = 2;

// Makes bench position `index` the engine's current game at `level`. The index is not
// range-checked, so it must be below BenchPositions().size(); index 17 below needs at least 18
// entries.
void SetUp(int index, int level) {
    if (!SetUpBenchPosition(BenchPositions()[index], level)) {
        // Stop the whole run here, since a time taken on a position that failed to set up would
        // mean nothing.
        std::abort();
    }
}

void BM_GenerateFast(benchmark::State& state) {
    SetUp(kMiddlegame, 1);
    // Read after SetUp, because the position decides who moves.
    const int side = CShogiEngine::GetInstance().sideToMove;
    static Te moves[Search::kMaxMoves];
    for (auto _ : state) {
        // Both generators share this count and fill one list, so it must restart at 0 each pass or
        // the list would grow past kMaxMoves.
        int count = 0;
        Search::GenerateUtu(ShogiEngine::Kyokumen::GetInstance(), side, count, moves);
        Search::GenerateMove(ShogiEngine::Kyokumen::GetInstance(), side, count, moves);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_GenerateFast);

void BM_GeneratePlain(benchmark::State& state) {
    SetUp(kMiddlegame, 1);
    const int side = CShogiEngine::GetInstance().sideToMove;
    static Te moves[Search::kMaxMoves];
    for (auto _ : state) {
        int count = 0;
        Plain::GenerateUtu(side, count, moves);
        Plain::GenerateMove(side, count, moves);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_GeneratePlain);

void BM_KingCaptureTestFast(benchmark::State& state) {
    SetUp(kMiddlegame, 1);
    for (auto _ : state) {
        // One iteration tests both sides; passing the sum on keeps the compiler from dropping
        // either call.
        benchmark::DoNotOptimize(Search::Check(ShogiEngine::Kyokumen::GetInstance(), 0) +
                                 Search::Check(ShogiEngine::Kyokumen::GetInstance(), 1));
    }
}
BENCHMARK(BM_KingCaptureTestFast);

void BM_KingCaptureTestPlain(benchmark::State& state) {
    SetUp(kMiddlegame, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Plain::Check(0) + Plain::Check(1));
    }
}
BENCHMARK(BM_KingCaptureTestPlain);

// CommandGo over every bench position; arg: the level.
void BM_CommandGoFast(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    uint64_t nodes = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < BenchPositions().size(); ++i) {
            // Setting up again before each search is part of the measured time, here and in the
            // plain form.
            SetUp(static_cast<int>(i), level);
            benchmark::DoNotOptimize(CShogiEngine::GetInstance().CommandGo());
            // Added before the next SetUp, while the engine still holds this search's count.
            nodes += CShogiEngine::GetInstance().nodes;
        }
    }
    // kIsRate divides the total by the elapsed time: 6,000,000 nodes in 2 s show as 3M/s.
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CommandGoFast)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_CommandGoPlain(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    uint64_t nodes = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < BenchPositions().size(); ++i) {
            SetUp(static_cast<int>(i), level);
            const Plain::GoResult r =
                Plain::CommandGo(CShogiEngine::GetInstance().sideToMove, level, Te());
            benchmark::DoNotOptimize(r.score);
            nodes += r.nodes;
        }
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
// One iteration is a full pass over the positions; without the fixed count the library would
// choose how often to repeat it.
BENCHMARK(BM_CommandGoPlain)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// Level 5 on the two 9x9 middlegames, the drop-heavy endgame, the late endgame and the slow
// moves of real and self-played games (bench indices 12..17); arg: bench index. The plain
// form skips the drop-heavy endgame (over two minutes).
constexpr int kLevel5Positions[] = {2, 3, 4, 5, 12, 13, 14, 15, 16, 17};
// Counted from 0, so engine_selfplay, which numbers from 1, prints this position as "bench 5".
constexpr int kDropHeavyEndgame = 4;

// Runs once at registration and adds one run per index, ten in all, named by index as in
// BM_Level5Fast/12.
void Level5Fast(benchmark::internal::Benchmark* bench) {
    for (int index : kLevel5Positions) {
        bench->Arg(index);
    }
}

// Nine runs, whose indices pair with those of the fast form.
void Level5Plain(benchmark::internal::Benchmark* bench) {
    for (int index : kLevel5Positions) {
        if (index != kDropHeavyEndgame) {
            bench->Arg(index);
        }
    }
}

// The argument is a bench index here, not a level as in BM_CommandGoFast.
void BM_Level5Fast(benchmark::State& state) {
    for (auto _ : state) {
        SetUp(static_cast<int>(state.range(0)), 5);
        benchmark::DoNotOptimize(CShogiEngine::GetInstance().CommandGo());
    }
}
BENCHMARK(BM_Level5Fast)->Apply(Level5Fast)->Unit(benchmark::kMillisecond);

void BM_Level5Plain(benchmark::State& state) {
    for (auto _ : state) {
        SetUp(static_cast<int>(state.range(0)), 5);
        benchmark::DoNotOptimize(
            Plain::CommandGo(CShogiEngine::GetInstance().sideToMove, 5, Te()).score);
    }
}
BENCHMARK(BM_Level5Plain)->Apply(Level5Plain)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
