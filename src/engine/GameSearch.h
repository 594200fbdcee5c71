#pragma once

#include <atomic>
#include <cstdint>

#include "engine/CShogiEngine.h"
#include "engine/Kyokumen.h"
#include "engine/SearchThreads.h"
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
    // The score of the deepest completed depth, from the view of the side to move.
    int score = 0;
    int depthCompleted = 0;
    // The stop flag cut a depth short; the answer is that of `depthCompleted`.
    bool stopped = false;
    uint64_t nodes = 0;
};

// Searches `pos` for `side` at depths 1..maxDepth, as CShogiEngine::CommandGo describes.
// `stop` and `listener` may be null. The position is left as it was (its evalCount is that of
// the last iteration). With more than one of `threads`, an iteration whose one before took
// enough nodes splits over them (kept alive between searches) with the same answer.
SearchOutcome Deepen(Kyokumen& pos, int side, int maxDepth, const std::atomic<bool>* stop,
                     SearchListener* listener, int threads = 1);

// Lays out the start of `game` on `pos` (the set-up start, or the board's layout less the
// handicap's pieces) and plays its moves; `pos` keeps its evalCount. False when the board
// type has no layout (then `pos` is unchanged); otherwise `read` says how far the moves
// replayed and which side is to move.
bool ReplayGame(Kyokumen& pos, const EngineGame& game, UsiReadResult& read);

// A search over a position of its own, set up from a copy of a game. Nothing it reads or
// writes is shared with the facade or the settings, so it may run on another thread while the
// game goes on with CShogiEngine's position and move list.
class GameSearch {
public:
    // Builds the position of `game`. False when the board has no layout or not every move
    // replays.
    [[nodiscard]] bool SetUp(const EngineGame& game);

    // Searches the position set up at depths 1..maxDepth. `stop` (not owned, may be null)
    // abandons a depth after the first and answers with the last completed one.
    SearchOutcome Run(int maxDepth, const std::atomic<bool>* stop = nullptr,
                      SearchListener* listener = nullptr);

    // The threads Run searches on; SearchThreads::ForTheGame() unless set.
    void SetThreads(int threads) { m_threads = threads < 1 ? 1 : threads; }

    const Kyokumen& Position() const { return m_position; }
    int SideToMove() const { return m_side; }

private:
    Kyokumen m_position;
    int m_side = 0;
    int m_threads = SearchThreads::ForTheGame();
};

} // namespace ShogiEngine
