#pragma once

#include <chrono>
#include <functional>
#include <vector>

namespace TestSupport {

// What a child process reported before it was killed.
struct KilledChild {
    bool started = false;        // fork and pipe worked
    bool killedBySignal = false; // it died of the SIGKILL, not by itself
    std::vector<int> reports;    // the integers it wrote, in order
};

// Forks a child that runs `work(reportFd)` (which writes integers to reportFd as it goes and
// should never return), kills it with SIGKILL after `delay`, reaps it and collects what it
// reported. Crash-safety tests use it to stop a writer at a random moment.
KilledChild RunAndKill(const std::function<void(int reportFd)>& work,
                       std::chrono::microseconds delay);

} // namespace TestSupport
