/*
 * One mutex guards the running flag, the limit and the deadline, and StartClock and Finish wake
 * the watching thread through the condition variable. Each search goes Arm, Watch, Finish:
 * assigning to a thread not yet joined would terminate the program.
 */
#include "usi/Watchdog.h"

namespace ShogiUsi {

void Watchdog::Arm(long long limitMs, bool now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = true;
    m_limitMs = limitMs;
    m_deadline.reset();
    if (now && limitMs > 0) {
        m_deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    }
}

void Watchdog::StartClock() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_limitMs > 0) {
        m_deadline = Clock::now() + std::chrono::milliseconds(m_limitMs);
        m_changed.notify_all();
    }
}

void Watchdog::Watch(std::atomic<bool>& stop) {
    m_thread = std::thread([this, &stop] {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Any wake, even a spurious one, comes back here and tests the state again.
        while (m_running) {
            if (!m_deadline) {
                m_changed.wait(lock);
            } else if (Clock::now() >= *m_deadline) {
                stop = true;
                return;
            } else {
                m_changed.wait_until(lock, *m_deadline);
            }
        }
    });
}

void Watchdog::Finish() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared under the lock, so the change cannot slip between the watcher's test and its
        // wait.
        m_running = false;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace ShogiUsi
