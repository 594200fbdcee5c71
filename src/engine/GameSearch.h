#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/CShogiEngine.h"
#include "engine/Kyokumen.h"
#include "engine/Te.h"
#include "engine/USI.h"

namespace ShogiEngine {

// What one iterative-deepening search found.
struct SearchOutcome {
    // `best` holds the move to play.
    bool found = false;
    Te best;
    // Without a move: whether the side to move loses or wins; NoResult when there was no
    // depth to search.
    SearchResult result = NoResult;
    // With SideToMoveWins: the first move of the shortest forced win the search saw; its `to`
    // is 0 when the side to move takes the king at once (then no move was searched).
    Te win;
    // The score of the deepest completed depth, from the view of the side to move.
    int score = 0;
    int depthCompleted = 0;
    // The stop flag cut a depth short; the answer is that of `depthCompleted`.
    bool stopped = false;
    uint64_t nodes = 0;
};

// What bounds one iterative-deepening search. Time is bounded by whoever watches the clock:
// it raises `stop`.
struct SearchLimits {
    // The deepest iteration, in plies (the CPU's level); 0 searches nothing.
    int depth = 0;
    // Stop once this many nodes are searched; 0 for no limit.
    uint64_t nodes = 0;
    // Raised to stop (not owned, may be null).
    const std::atomic<bool>* stop = nullptr;
    // Root moves left out, as if they were not in the list.
    std::vector<Te> excludedRootMoves;
    // The strong search plays instead of the exact one (the levels above 5): `depth` is then
    // its deepest iteration (0 for no cap) and `timeMs` its time (0: until stopped); it
    // searches on one thread whatever `threads` says.
    bool strong = false;
    int64_t timeMs = 0;
    // The threads to search on (SearchThreads::ForTheGame() for the game's CPU and hints): an
    // iteration after one of enough nodes splits over them, with the same move, score and
    // result as on one thread; the node counts are those of all of them.
    int threads = 1;
};

// Searches `pos` for `side` at depths 1..limits.depth, as CShogiEngine::CommandGo describes:
// the first iteration always completes; a later one that the stop flag or the node limit cuts
// is abandoned and the answer is that of the last completed one. `listener` may be null. The
// position is left as it was (its evalCount is that of the last iteration). The processor
// time limit counts the time of the calling thread, the search's own.
SearchOutcome Deepen(Kyokumen& pos, int side, const SearchLimits& limits, SearchListener* listener);

// Lays out the start of `game` on `pos` (the set-up start, or the board's layout less the
// handicap's pieces) and plays its moves; `pos` keeps its evalCount. False when the board
// type has no layout (then `pos` is unchanged); otherwise `read` says how far the moves
// replayed and which side is to move.
bool ReplayGame(Kyokumen& pos, const EngineGame& game, UsiReadResult& read);

// A position of its own, set up from a copy of a game, and its side to move. Nothing it reads
// or writes is shared with the facade or the settings, so it may be searched on another
// thread while the game goes on with CShogiEngine's position and move list.
class GameSearch {
public:
    // Builds the position of `game`. False when the board has no layout or not every move
    // replays.
    [[nodiscard]] bool SetUp(const EngineGame& game);

    // Searches the position set up, as Deepen.
    SearchOutcome Run(const SearchLimits& limits, SearchListener* listener = nullptr);

    const Kyokumen& Position() const { return m_position; }
    int SideToMove() const { return m_side; }

private:
    Kyokumen m_position;
    int m_side = 0;
};

} // namespace ShogiEngine
