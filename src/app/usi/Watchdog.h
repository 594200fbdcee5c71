#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace ShogiUsi {

// The clocks' bound of one search, watched on a thread of its own beside it: once the
// deadline passes, the stop flag is raised. The deadline may come only later (a ponder's
// clock starts at ponderhit). Arm and StartClock are called from the input thread, Watch and
// Finish from the search's thread.
class Watchdog {
public:
    using Clock = std::chrono::steady_clock;

    ~Watchdog() { Finish(); }

    // Before a search: its bound of `limitMs` (0: none), counted from now when `now`, else
    // from StartClock.
    void Arm(long long limitMs, bool now);
    // The clock starts now for a search armed with a bound not yet counted (ponderhit).
    void StartClock();
    // Starts watching for the search, which `stop` stops.
    void Watch(std::atomic<bool>& stop);
    // The search is over: the watch ends and its thread is joined.
    void Finish();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_running = false;
    long long m_limitMs = 0;
    std::optional<Clock::time_point> m_deadline;
    std::thread m_thread;
};

} // namespace ShogiUsi
