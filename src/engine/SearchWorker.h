#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/GameSearch.h"
#include "engine/Kyokumen.h"

namespace ShogiEngine {

// One thread that searches while its owner goes on. The thread is started with the first
// search and lives until the worker goes; each search is a job handed over by Start and its
// SearchOutcome handed back by Collect. Only the owner's thread calls the members; the job
// sees nothing of the owner but what it was given and the worker's stop flag.
//
// A job is any search: it is given the stop flag to poll (raised by Stop, Cancel, a new Start
// and the worker's end) and returns what it found. Start(position, side, limits) is the
// iterative-deepening search of Deepen.
class SearchWorker {
public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<SearchOutcome(const std::atomic<bool>& stop)>;

    SearchWorker() = default;
    // Stops the search under way and joins the thread.
    ~SearchWorker();
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    // Hands `job` to the thread; a search still out is stopped and its answer thrown away first.
    void Start(Job job);
    // Searches a copy of `position` for `side` within `limits`, as Deepen does; the limits'
    // own stop flag is replaced by the worker's.
    void Start(const Kyokumen& position, int side, SearchLimits limits);

    // A search was started and its answer not collected or thrown away yet.
    bool IsBusy() const { return m_busy; }
    // The answer of the search started is in.
    bool IsAnswerReady() const;
    // Waits for the answer until `deadline`; true when it is in.
    bool WaitForAnswer(Clock::time_point deadline);
    // Waits for the answer however long it takes.
    void WaitForAnswer();
    // Raises the stop flag: the job answers soon (Deepen with its deepest completed depth).
    void Stop() { m_stop = true; }
    // Waits for the answer and hands it over; the worker is free again. An empty outcome
    // when no search was started.
    SearchOutcome Collect();
    // Stops the search under way, waits for it and throws its answer away.
    void Cancel();

private:
    void Run();

    bool m_busy = false; // the owner's thread only
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Guarded by m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Job m_job;
    bool m_hasJob = false;
    bool m_done = false;
    bool m_quit = false;
    SearchOutcome m_answer;
};

} // namespace ShogiEngine
