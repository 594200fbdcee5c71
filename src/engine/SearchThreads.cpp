/*
 * Keeps helper threads parked on a condition variable between jobs and recycles whole pools
 * between searches. Run publishes a job under the mutex by raising a generation number; each
 * helper's Serve loop sees the new number, runs the job with its own index, and the last to finish
 * wakes the caller. Lend takes an idle pool of the wanted size or builds one, and the returned
 * pointer's deleter puts it back.
 */
#include "engine/SearchThreads.h"

#include <algorithm>

namespace ShogiEngine {

namespace {

constexpr int kMaxThreads = 8;

// Pools not lent out; they live until the process ends.
std::mutex g_idleMutex;
// Allocated and not deleted, so no static destructor joins the helpers at process exit.
std::vector<std::unique_ptr<SearchThreads>>& Idle() {
    static auto* idle = new std::vector<std::unique_ptr<SearchThreads>>();
    return *idle;
}

} // namespace

SearchThreads::SearchThreads(int threads) {
    for (int i = 1; i < threads; ++i) {
        m_helpers.emplace_back([this, i] { Serve(i); });
    }
}

SearchThreads::~SearchThreads() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_helpers) {
        t.join();
    }
}

void SearchThreads::Run(const std::function<void(int)>& job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The address is enough, since Run does not return before the helpers are done with the
        // job.
        m_job = &job;
        ++m_generation;
        m_running = static_cast<int>(m_helpers.size());
    }
    m_wake.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [this] { return m_running == 0; });
    m_job = nullptr;
}

void SearchThreads::Serve(int index) {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_quit || m_generation != seen; });
        if (m_quit) {
            return;
        }
        // Without this a helper that loops back early would take the same job twice.
        seen = m_generation;
        const std::function<void(int)>* job = m_job;
        lock.unlock();
        (*job)(index);
        lock.lock();
        if (--m_running == 0) {
            m_finished.notify_all();
        }
    }
}

std::shared_ptr<SearchThreads> SearchThreads::Lend(int threads) {
    threads = std::min(threads, kMaxThreads);
    if (threads <= 1) {
        return nullptr;
    }
    std::unique_ptr<SearchThreads> pool;
    {
        std::lock_guard<std::mutex> lock(g_idleMutex);
        std::vector<std::unique_ptr<SearchThreads>>& idle = Idle();
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            if ((*it)->Threads() == threads) {
                pool = std::move(*it);
                idle.erase(it);
                break;
            }
        }
    }
    if (!pool) {
        pool = std::make_unique<SearchThreads>(threads);
    }
    // If the pool was newly built, this is how it first reaches the idle list.
    return std::shared_ptr<SearchThreads>(pool.release(), [](SearchThreads* back) {
        std::lock_guard<std::mutex> lock(g_idleMutex);
        Idle().emplace_back(back);
    });
}

int SearchThreads::ForTheGame() {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hardware - 1, 1, kMaxThreads);
}

} // namespace ShogiEngine
