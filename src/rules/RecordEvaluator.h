#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/CShogiEngine.h"
#include "engine/Te.h"

namespace PirotanShogi {

// Who was ahead in a finished game, move by move: the engine's evaluation of the position
// after each move at a fixed depth, from the bottom player's (engine side 0's) point of view,
// then the move where the side that made it lost the most, and the hint's move there.
//
// Everything is searched on a worker thread of its own over copies of the game (a GameSearch
// per position), so the frames go on while the points come in; the main thread reads what
// is in so far. Nothing else is shared, and the worker never outlives this object.
class RecordEvaluator {
public:
    // The search depth of every point (the CPU's level 3).
    static constexpr int kDepth = 3;
    // The depth of the suggestion at the marked move (the hint's).
    static constexpr int kSuggestionDepth = 4;
    // A won position's value; every point is clipped to +-kWinScore.
    static constexpr int kWinScore = 3000;

    RecordEvaluator() = default;
    ~RecordEvaluator();
    RecordEvaluator(const RecordEvaluator&) = delete;
    RecordEvaluator& operator=(const RecordEvaluator&) = delete;

    // Starts on `game` (a work still out is stopped and thrown away first). A game that does
    // not replay gives no points and is done at once.
    void Start(const ShogiEngine::EngineGame& game);
    // Stops the work and waits for the worker.
    void Cancel();

    // The points in so far: element i is the value after move i + 1.
    std::vector<int> Points() const;
    // Every point and the suggestion are in.
    bool IsDone() const;
    // Waits until at least `count` points are in, or the work is done.
    void WaitForPoints(size_t count) const;
    void WaitUntilDone() const;

    // Once done: the index (0-based) of the move whose side lost the most by it; -1 when
    // there was no move.
    int MarkedMove() const;
    // Once done: the hint's move for the side that made the marked move, in the position
    // before it; none when that was the move played, or there was none.
    std::optional<ShogiEngine::Te> Suggestion() const;

    // The value of one position for side 0, as the worker computes it (also for tests).
    static int Evaluate(const ShogiEngine::EngineGame& game, const std::atomic<bool>* stop);

private:
    void Run(ShogiEngine::EngineGame game);

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    // Guarded by m_mutex.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<int> m_points;
    bool m_done = true;
    int m_marked = -1;
    std::optional<ShogiEngine::Te> m_suggestion;
};

} // namespace PirotanShogi
