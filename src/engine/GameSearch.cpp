#include "engine/GameSearch.h"

#include <chrono>
#include <ctime>
#include <memory>

#include "engine/Search.h"
#include "engine/SearchThreads.h"
#include "engine/USI.h"

namespace ShogiEngine {

namespace {

// Processor time limit of one search, tested between iterations.
constexpr double kTimeLimitSec = 180.0;

// An iteration splits over the threads only when the one before it took this many nodes:
// below it (searches of a millisecond or less) waking the threads costs more than they save.
constexpr uint64_t kSplitMinNodes = 50000;

// The processor time of the calling thread, the search's own: the split's helpers and the
// other threads of the process are not counted.
double SearchCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) {
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
#endif
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

SearchOutcome Deepen(Kyokumen& pos, int side, const SearchLimits& limits,
                     SearchListener* listener) {
    SearchOutcome out;
    const int maxDepth = limits.depth;
    if (maxDepth < 1) {
        return out;
    }
    const std::shared_ptr<SearchThreads> pool = SearchThreads::Lend(limits.threads);
    uint64_t lastIteration = 0;
    const double cpuStart = SearchCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    // The node limit counts while a stop flag is set; without one, a flag that never rises.
    const std::atomic<bool> never{false};
    const std::atomic<bool>* stop =
        limits.stop != nullptr ? limits.stop : (limits.nodes > 0 ? &never : nullptr);
    Search search;
    search.SetNodeLimit(limits.nodes);
    search.SetExcludedRootMoves(limits.excludedRootMoves);
    Te best;
    Te completed;
    // Iterative deepening; the time limit is tested between iterations only. The first
    // iteration always completes; a later one is abandoned when the stop flag rises.
    for (int depth = 1; depth <= maxDepth; ++depth) {
        pos.evalCount = 0;
        search.SetStopFlag(depth > 1 ? stop : nullptr);
        const uint64_t nodesBefore = search.NodeCount();
        search.SetSplitThreads(depth >= 3 && lastIteration >= kSplitMinNodes ? pool.get()
                                                                             : nullptr);
        const int iterationScore =
            search.AlphaBeta(pos, side, 0, depth, Search::ROOT_ALPHA, Search::ROOT_BETA, best);
        search.SetSplitThreads(nullptr);
        lastIteration = search.NodeCount() - nodesBefore;
        // The flag, or the node limit that counts while a flag is set.
        const bool cut = depth > 1 && search.StopRaised();
        search.SetStopFlag(nullptr);
        if (cut) {
            out.stopped = true;
            best = completed;
            break;
        }
        out.score = iterationScore;
        out.depthCompleted = depth;
        completed = best;
        if (iterationScore == Search::SCORE_WIN && out.win.to == 0) {
            out.win = best;
        }
        if (listener != nullptr) {
            SearchIteration it;
            it.depth = depth;
            it.score = out.score;
            it.best = best;
            it.nodes = search.NodeCount();
            it.timeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  wallStart)
                            .count();
            listener->OnIteration(it);
        }
        const double cpuSec = SearchCpuSeconds() - cpuStart;
        if (cpuSec > kTimeLimitSec) {
            if (listener != nullptr) {
                listener->OnTimeOver(cpuSec);
            }
            break;
        }
    }
    out.nodes = search.NodeCount();
    // A won or lost position has no move to give; otherwise the move of the last iteration
    // is the answer.
    if (out.score == Search::SCORE_WIN) {
        out.result = SideToMoveWins;
    } else if (out.score == Search::SCORE_LOSS) {
        out.result = SideToMoveLoses;
    } else {
        out.found = true;
        out.best = best;
    }
    return out;
}

bool ReplayGame(Kyokumen& pos, const EngineGame& game, UsiReadResult& read) {
    int firstSide = game.firstSide;
    if (game.start) {
        firstSide = game.start->side;
        const int32_t evalCount = pos.evalCount;
        pos = game.start->position;
        pos.evalCount = evalCount;
    } else if (!pos.InitBoard(HandicapRemovals(game.handicap, firstSide == 0), game.boardType)) {
        return false;
    }
    read = USI::PlayMoves(pos, game.moves, firstSide);
    return true;
}

bool GameSearch::SetUp(const EngineGame& game) {
    UsiReadResult read;
    if (!ReplayGame(m_position, game, read)) {
        return false;
    }
    m_side = read.side;
    return read.complete && read.movesRead == static_cast<int>(game.moves.size());
}

SearchOutcome GameSearch::Run(const SearchLimits& limits, SearchListener* listener) {
    return Deepen(m_position, m_side, limits, listener);
}

} // namespace ShogiEngine
