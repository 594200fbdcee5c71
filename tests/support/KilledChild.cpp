/*
 * Forks a worker that writes into a pipe, kills it after the delay and reads what is left in the
 * pipe once it is dead.
 */
#include "KilledChild.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

KilledChild RunAndKill(const std::function<void(int reportFd)>& work,
                       std::chrono::microseconds delay) {
    KilledChild result;
    int reports[2];
    if (pipe2(reports, O_CLOEXEC) != 0) {
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(reports[0]);
        close(reports[1]);
        return result;
    }
    if (child == 0) {
        close(reports[0]);
        work(reports[1]);
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(0);
    }
    // With the parent's write end open, the read loop below would never see end of file.
    close(reports[1]);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    result.started = waitpid(child, &status, 0) == child;
    result.killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    int value = 0;
    while (read(reports[0], &value, sizeof value) == sizeof value) {
        result.reports.push_back(value);
    }
    close(reports[0]);
    return result;
}

} // namespace TestSupport
