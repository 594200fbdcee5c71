#pragma once

#include <cstdint>
#include <vector>

#include "core/Point.h"
#include "engine/GameSearch.h"
#include "engine/SearchWorker.h"

namespace PirotanShogi {

// The CPU opponent as the game flow sees it: what to search for the CPU's move (the engine
// facade's game at the CPU's level; at level 0 the first CPU's choice with the game's seed),
// and the answer handed back as board points. It owns no thread: the CPU's turn hands the
// search to a worker of its own (ShogiEngine::SearchWorker) and brings back the outcome.
class AI {
public:
    // The CPU's level, the depth of its search (0: the first CPU, which does not search), and
    // the first CPU's seed, stored with the game.
    void Initialize(int level_, uint32_t seed_ = 0) {
        level = level_;
        seed = seed_;
    }

    // Rebuilds the facade's position from its move list and sets `search` up with a copy of
    // the facade's game, which a worker may search on its own thread. The game is the game's
    // own (a stored one is checked before it is resumed), so a game the engine cannot replay
    // is a bug: then false.
    static bool PrepareSearch(ShogiEngine::GameSearch& search);
    // The limits of the CPU's search: its level's depth, or at a strong level (6..8) the
    // strong search's depth and time.
    ShogiEngine::SearchLimits Limits() const;
    // The CPU's move on the prepared game as a worker's job: the search at the level (the strong
    // search at 6..8, StrongJob), or at level 0 the first CPU's choice.
    ShogiEngine::SearchWorker::Job Job(const ShogiEngine::GameSearch& search) const;
    // The job of the CPU's search at a strong level: the strong search over a copy of the
    // facade's game, set up here (on the caller's thread), to run on a worker. An empty job
    // when the game does not replay.
    ShogiEngine::SearchWorker::Job StrongJob() const;

    // Searches the CPU's move on the caller's thread and hands it back as TakeAnswer does.
    bool Think(std::vector<Point>& moves);

    // Hands `outcome`, what a search of the prepared game found, to the engine facade (as
    // CommandGo would leave it) and appends the move to `moves`: the origin ((-1, -1) for a
    // drop), then the destination, and returns true. Returns false with nothing appended
    // when there is no move: `outcome.result` then says whether the side to move has lost
    // or can take the king.
    bool TakeAnswer(const ShogiEngine::SearchOutcome& outcome, std::vector<Point>& moves) const;

    int level = 0;
    uint32_t seed = 0;
};

} // namespace PirotanShogi
