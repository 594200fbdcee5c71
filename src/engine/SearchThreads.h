#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ShogiEngine {

// Helper threads for one search at a time, kept alive between searches: Run hands a job to
// every helper and does its own share on the calling thread.
class SearchThreads {
public:
    // A pool of `threads` threads counting the caller: threads - 1 helpers are started.
    explicit SearchThreads(int threads);
    ~SearchThreads();
    SearchThreads(const SearchThreads&) = delete;
    SearchThreads& operator=(const SearchThreads&) = delete;

    // The threads counting the caller.
    int Threads() const { return static_cast<int>(m_helpers.size()) + 1; }

    // Runs job(0) on the calling thread and job(1) .. job(Threads() - 1) on the helpers, and
    // returns when all of them have returned.
    void Run(const std::function<void(int)>& job);

    // A pool of `threads` threads lent to one search; it goes back to the process-wide idle
    // pools (its threads kept waiting) when the last holder lets it go. Null for 1 thread.
    static std::shared_ptr<SearchThreads> Lend(int threads);

    // The threads a search of the game uses: the hardware's, up to 8, less one for the frame.
    static int ForTheGame();

private:
    void Serve(int index);

    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    const std::function<void(int)>* m_job = nullptr;
    unsigned m_generation = 0;
    int m_running = 0;
    bool m_quit = false;
};

} // namespace ShogiEngine
