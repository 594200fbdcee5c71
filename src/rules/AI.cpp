#include "rules/AI.h"

#include <atomic>
#include <cassert>
#include <memory>

#include "engine/CShogiEngine.h"
#include "engine/SearchThreads.h"
#include "engine/StrongSearch.h"
#include "rules/FirstCpu.h"

namespace PirotanShogi {

namespace {

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

} // namespace

bool AI::PrepareSearch(ShogiEngine::GameSearch& search) {
    // The facade's own position follows the game as before (its side to move, the moves
    // applied); the search gets a copy of the game.
    const bool replayed = Engine().CommandPosition() && search.SetUp(Engine().Game());
    assert(replayed && "engine could not replay its own move list");
    return replayed;
}

ShogiEngine::SearchLimits AI::Limits() const {
    ShogiEngine::SearchLimits limits = ShogiEngine::LimitsOfLevel(level);
    if (!limits.strong) {
        limits.threads = ShogiEngine::SearchThreads::ForTheGame();
    }
    return limits;
}

ShogiEngine::SearchWorker::Job AI::StrongJob() const {
    // A search of its own for each move: the worker may still hold the last one while the
    // next is set up here.
    auto search = std::make_shared<ShogiEngine::StrongSearch>();
    if (!search->SetUp(Engine().Game())) {
        return {};
    }
    return [search, limits = Limits()](const std::atomic<bool>& stop) mutable {
        limits.stop = &stop;
        return search->Run(limits);
    };
}

ShogiEngine::SearchWorker::Job AI::Job(const ShogiEngine::GameSearch& search) const {
    if (Limits().strong) {
        ShogiEngine::SearchWorker::Job strong = StrongJob();
        if (strong) {
            return strong;
        }
        return [](const std::atomic<bool>&) { return ShogiEngine::SearchOutcome(); };
    }
    if (level == 0) {
        return [position = search.Position(), side = search.SideToMove(), seed = seed](
                   const std::atomic<bool>&) { return FirstCpu::Choose(position, side, seed); };
    }
    return [game = search, limits = Limits()](const std::atomic<bool>& stop) mutable {
        limits.stop = &stop;
        return game.Run(limits);
    };
}

bool AI::Think(std::vector<Point>& moves) {
    ShogiEngine::GameSearch search;
    if (!PrepareSearch(search)) {
        return false;
    }
    const std::atomic<bool> noStop{false};
    return TakeAnswer(Job(search)(noStop), moves);
}

bool AI::TakeAnswer(const ShogiEngine::SearchOutcome& outcome, std::vector<Point>& moves) const {
    Engine().TakeOutcome(outcome);
    if (!outcome.found) {
        return false;
    }
    const ShogiEngine::Te& te = outcome.best;
    moves.push_back(te.utu != 0 ? Point::None() : Point::FromEngineSquare(te.from));
    moves.push_back(Point::FromEngineSquare(te.to));
    return true;
}

} // namespace PirotanShogi
