#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Point.h"
#include "engine/GameSearch.h"
#include "engine/StrongSearch.h"

namespace PirotanShogi {

class Shogi;

// The CPU opponent as the game flow sees it: asks the search engine for the next move and
// hands it back as board points. Every level plays through the engine, which takes its depth
// from the level setting.
//
// The search runs on a worker thread of its own, over a copy of the engine facade's game
// (ShogiEngine::GameSearch): while it runs, the main thread goes on with the board model, the
// views, the facade and the store, none of which the worker touches, and it touches nothing of
// the worker's until the answer is handed over by TakeAnswer. The worker never outlives this
// object.
class AI {
public:
    using Clock = std::chrono::steady_clock;

    // `shogi` is owned by the game scene, which also owns this object.
    explicit AI(Shogi& shogi) : m_shogi(&shogi) {}
    ~AI();
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    // Records the level and the CPU's side; the search does not depend on them.
    void Initialize(int level_, bool isSente_, bool resume);

    // Appends the CPU's move to `moves`: the origin ((-1, -1) for a drop), then the
    // destination, and returns true. The engine rebuilds its position from its own move list;
    // its `bestTe` then says whether the move is a drop, which kind and whether it promotes.
    // Returns false with nothing appended when the engine has no move: its `result` then says
    // whether the side to move has lost (1) or can take the king (2). Searches on the worker
    // and waits for it.
    bool Think(std::vector<Point>& moves);

    // Starts the search for the CPU's move on the worker, on a copy of the facade's game at
    // the facade's depth (at a strong level, the strong search for the level's time); a
    // search still out is stopped and thrown away first. The game is
    // the game's own (a stored one is checked before it is resumed), so a game the engine
    // cannot replay is a bug: then no search starts and TakeAnswer answers no move. A `depth`
    // from 1 searches that deep instead (a hint at a level of its own).
    void StartThinking(int depth = 0);
    // A search was started and its answer not taken yet.
    bool IsThinking() const { return m_thinking; }
    // The worker's answer is in.
    bool IsAnswerReady() const;
    // Waits for the answer until `deadline`; true when it is in.
    bool WaitForAnswer(Clock::time_point deadline);
    // Waits for the answer however long it takes.
    void WaitForAnswer();
    // Raises the engine's stop flag: the worker answers soon with the move of the deepest
    // completed depth.
    void StopSearch() { m_stop = true; }
    // Waits for the answer if it is not in, hands it to the engine facade (as CommandGo
    // would leave it) and appends the move as Think does; false as Think.
    bool TakeAnswer(std::vector<Point>& moves);
    // Waits for the answer if it is not in and returns it, leaving the facade alone (a hint's
    // search); no move when the game did not replay.
    ShogiEngine::SearchOutcome Collect();
    // What the last answer taken found (its depth, whether it was cut).
    const ShogiEngine::SearchOutcome& LastOutcome() const { return m_outcome; }
    // Stops the search, waits for the worker and throws its answer away.
    void CancelThinking();

    int level = 0;
    bool isSente = false;

private:
    void Join();

    // The board model of the same game; not used by the search itself.
    Shogi* m_shogi;

    // The strong levels' search, kept from move to move (its table and history help the
    // next move). Touched by the worker only while a search runs.
    std::unique_ptr<ShogiEngine::StrongSearch> m_strong;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    bool m_thinking = false; // main thread only
    bool m_replayed = false; // main thread only: the started search's game replayed
    // Guarded by m_mutex until the worker has finished.
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_done = false;
    ShogiEngine::SearchOutcome m_answer;
    // Main thread only: the answer handed over.
    ShogiEngine::SearchOutcome m_outcome;
};

} // namespace PirotanShogi
