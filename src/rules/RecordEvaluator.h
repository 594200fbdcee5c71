#pragma once

#include <optional>
#include <vector>

#include "engine/CShogiEngine.h"
#include "engine/SearchWorker.h"
#include "engine/Te.h"

namespace PirotanShogi {

// Who was ahead in a finished game, move by move: the engine's evaluation of the position
// after each move at a fixed depth, from the bottom player's (engine side 0's) point of view,
// then the move where the side that made it lost the most, and the hint's move there.
//
// Each position is searched on a search worker of its own, one after another; the owner's
// frames go on meanwhile and take each answer as it comes (Poll), so the points fill in while
// the game is shown. Nothing but the worker's job is shared, and the worker never outlives
// this object. Used on one thread (the game's).
class RecordEvaluator {
public:
    // The search depth of every point (the CPU's level 3).
    static constexpr int kDepth = 3;
    // The depth of the suggestion at the marked move (the hint's).
    static constexpr int kSuggestionDepth = 4;
    // A won position's value; every point is clipped to +-kWinScore.
    static constexpr int kWinScore = 3000;

    RecordEvaluator() = default;
    RecordEvaluator(const RecordEvaluator&) = delete;
    RecordEvaluator& operator=(const RecordEvaluator&) = delete;

    // Starts on `game` (a work still out is thrown away first). A game that does not replay
    // gives no points and is done at once.
    void Start(const ShogiEngine::EngineGame& game);
    // Stops the search under way and forgets the work; done.
    void Cancel();

    // Takes the worker's answer if it is in and starts the next search. Never waits. True
    // when a point was added.
    bool Poll();
    // Waits until the next point is in (or the work is done) and takes it (a virtual clock's
    // frames, tests).
    void WaitForNext();
    void WaitUntilDone();

    // The points in so far: element i is the value after move i + 1.
    const std::vector<int>& Points() const { return m_points; }
    // Every point and the suggestion are in.
    bool IsDone() const { return m_phase == Phase::Done; }
    // Once done: the index (0-based) of the move whose side lost the most by it; -1 when
    // there was no move.
    int MarkedMove() const { return IsDone() ? m_marked : -1; }
    // Once done: the hint's move for the side that made the marked move, in the position
    // before it; none when that was the move played, or there was none.
    std::optional<ShogiEngine::Te> Suggestion() const {
        return IsDone() ? m_suggestion : std::nullopt;
    }

private:
    enum class Phase { Done, Points, Suggestion };
    // Sets up the position after `moves` moves and searches it, or takes its value at once
    // when a king is gone; loops over such positions.
    void StartPosition();
    void TakeValue(int valueForSideZero);
    void StartSuggestion();

    ShogiEngine::SearchWorker m_worker;
    ShogiEngine::EngineGame m_game;
    Phase m_phase = Phase::Done;
    size_t m_position = 0; // the moves played in the position searched
    int m_side = 0;        // its side to move
    int m_before = 0;      // the value before the move being valued
    int m_worstDrop = 0;
    int m_marked = -1;
    std::vector<int> m_points;
    std::optional<ShogiEngine::Te> m_suggestion;
};

} // namespace PirotanShogi
