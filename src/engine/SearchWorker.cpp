/*
 * Runs one search at a time on a background thread that is started lazily and then reused. Start
 * cancels what is still out, stores the job and wakes Run, which executes it with the mutex
 * released and publishes the answer through m_done. Collect or Cancel then frees the worker by
 * clearing m_busy.
 */
#include "engine/SearchWorker.h"

#include <utility>

namespace ShogiEngine {

SearchWorker::~SearchWorker() {
    // Raised before the join, because Run looks at m_quit only after the job in hand has returned.
    m_stop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void SearchWorker::Start(Job job) {
    Cancel();
    // Stop followed by Collect leaves the flag raised, and Cancel returns early when idle, so it
    // is lowered here.
    m_stop = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = std::move(job);
        m_hasJob = true;
        m_done = false;
        m_answer = SearchOutcome();
    }
    m_busy = true;
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { Run(); });
    }
    m_changed.notify_all();
}

void SearchWorker::Start(const Kyokumen& position, int side, SearchLimits limits) {
    Start(
        [pos = position, side, limits = std::move(limits)](const std::atomic<bool>& stop) mutable {
            limits.stop = &stop;
            return Deepen(pos, side, limits, nullptr);
        });
}

void SearchWorker::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_quit || m_hasJob; });
        if (m_quit) {
            return;
        }
        Job job = std::move(m_job);
        m_hasJob = false;
        lock.unlock();
        const SearchOutcome outcome = job(m_stop);
        lock.lock();
        m_answer = outcome;
        m_done = true;
        m_changed.notify_all();
    }
}

bool SearchWorker::IsAnswerReady() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_busy && m_done;
}

bool SearchWorker::WaitForAnswer(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // An idle worker ends the wait at once; the last operand makes that case report false.
    return m_changed.wait_until(lock, deadline, [this] { return !m_busy || m_done; }) && m_busy;
}

void SearchWorker::WaitForAnswer() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy || m_done; });
}

SearchOutcome SearchWorker::Collect() {
    if (!m_busy) {
        return SearchOutcome();
    }
    WaitForAnswer();
    m_busy = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answer;
}

void SearchWorker::Cancel() {
    if (!m_busy) {
        return;
    }
    m_stop = true;
    WaitForAnswer();
    m_busy = false;
    m_stop = false;
}

} // namespace ShogiEngine
