#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/CShogiEngine.h"
#include "engine/GameSearch.h"
#include "engine/USI.h"
#include "usi/Watchdog.h"

namespace ShogiUsi {

// The command loop of shogi-usi: turns each USI command line into calls of the engine's
// facade (CShogiEngine) and writes the answers. It keeps the game's set-up (board type,
// handicap, first side, level) and hands it to the facade. A malformed line gets an
// "info string" answer and changes nothing.
//
// Searches (go, go perft) run on a worker thread, so isready, stop, ponderhit and quit are
// answered while they run. A command that needs the engine (position, go, setoption,
// usinewgame, bench) first waits for a finite search to end; an infinite search or a ponder
// is stopped first. Only one thread touches the engine at a time.
//
// Both threads write to `out`, always under one lock and flushed line by line; nothing else
// may write to it or flush it while the loop runs (an input stream tied to it, read on the
// input thread, would flush it unlocked).
//
// UsiLoop.cpp holds the protocol (the input side), UsiSearch.cpp the worker's side (the search
// and perft jobs, the answer held or let out), UsiBench.cpp the bench. What they use lives in
// files of its own: the go tokens (GoLimits), the time management (Clock), the clocks' watch
// (Watchdog), standard shogi's legality (StandardShogi), the info lines and the principal
// variation (PrincipalVariation), the protocol's words (UsiText).
class UsiLoop {
public:
    explicit UsiLoop(std::ostream& out);
    // Finishes as Finish does.
    ~UsiLoop();

    // Handles one line; false once "quit" has been read.
    bool HandleLine(const std::string& line);

    // Waits until the search under way, if any, has answered: a finite one runs to its end,
    // an infinite one or a ponder is stopped.
    void Finish();

    // Searches the benchmark positions at `level` and prints the totals, last line
    // "bench nodes N time_ms T nps X".
    void Bench(int level);

    UsiLoop(const UsiLoop&) = delete;
    UsiLoop& operator=(const UsiLoop&) = delete;

private:
    // When the answer of a search may be written: at once, or only after stop (infinite)
    // or after stop or ponderhit (ponder).
    enum class Hold { None, Infinite, Ponder };

    void Say(const std::string& line);
    void Usi();
    void SetOption(const std::vector<std::string>& words);
    void Position(const std::vector<std::string>& words);
    void Go(const std::vector<std::string>& words);

    // The loop's game (board, handicap, first side or the set-up position) with `moves`.
    ShogiEngine::EngineGame Game(const std::vector<std::string>& moves) const;
    // Puts the facade back into the loop's game with the moves of the last accepted position
    // command, at the Level option's depth.
    void Restore();

    // The worker's side.
    // `clockLimitMs` > 0 bounds a search by the clocks: from the start, or for a ponder from
    // ponderhit on.
    void StartWorker(Hold hold, long long clockLimitMs, std::function<void()> work);
    // CommandGo within `limits` (a level's, with the node bound), the clocks watched beside it,
    // once
    // searched (0: no limit); moves standard shogi forbids are left out.
    void SearchWork(ShogiEngine::SearchLimits limits);
    // The answer of level 0, the first CPU, for `side` on `root`, the searched position.
    void FirstCpuWork(const ShogiEngine::Kyokumen& root, int side);
    void PerftWork(int depth);
    // Writes the answer now, or keeps it until it is released.
    void Deliver(const std::vector<std::string>& lines);

    // The input side.
    bool Searching() const { return m_worker.joinable(); }
    // Lets a held answer out (stop, ponderhit).
    void Release();
    // Stops the search; a held answer is written first when `answer`, dropped otherwise.
    void Stop(bool answer);
    // Waits for a finite search, stops an infinite one or a ponder.
    void Settle();
    void Join();

    std::ostream& m_out;
    std::mutex m_outMutex;

    int m_boardType = 3;
    int m_handicap = 0;
    int m_firstSide = 0;
    int m_level = 5;
    int m_threads = 1; // the Threads option
    std::vector<std::string> m_moves;
    // The set-up position of the last "position sfen", if that was the last position.
    std::optional<ShogiEngine::SfenPosition> m_sfen;
    // Why the last position command was refused; empty once one is accepted. Until then a
    // search answers "bestmove resign": the GUI's position is not the engine's.
    std::string m_refusal;

    // The game of the position searched, copied for the worker.
    ShogiEngine::EngineGame m_searchGame;

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex; // guards the members below
    bool m_released = true;
    bool m_done = false;
    Hold m_hold = Hold::None;
    std::vector<std::string> m_heldAnswer;
    // The clocks' bound of the search under way.
    Watchdog m_watchdog;
};

} // namespace ShogiUsi
