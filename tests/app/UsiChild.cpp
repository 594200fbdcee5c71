/*
 * Runs the USI engine as a child process and talks to it over two pipes, one to its standard input
 * and one from its standard output. Lines are written straight to the first pipe; replies are
 * gathered in m_buffer and handed out one line at a time, under a time limit. Closing the input is
 * the signal to finish, after which the child's exit code is collected. The helpers at the end
 * search the replies by prefix.
 */
#include "UsiChild.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace UsiTesting {

UsiChild::UsiChild() {
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The child must not keep the parent's ends. With a write end of its own input open it would
    // never see end of file.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    char* argv[] = {const_cast<char*>(SHOGI_USI_EXECUTABLE), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0) {
        m_pid = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends for the same reason: reading can report end of file only
    // once no writer is left.
    close(toChild[0]);
    close(fromChild[1]);
    m_in = toChild[1];
    m_out = fromChild[0];
    // Writing to a child that has exited then fails with an error instead of ending this process.
    // The setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
}

UsiChild::~UsiChild() {
    // -1 can also mean an abnormal exit. A pid still above 0 shows that the child was not reaped,
    // so it is killed and then waited for.
    if (CloseAndWait(30) == -1 && m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) {
        close(m_out);
    }
}

void UsiChild::Send(const std::string& line) {
    SendRaw(line + "\n");
}

// A pipe may take only part of the bytes, hence the loop. A failed write or a closed input ends it
// without telling the caller.
void UsiChild::SendRaw(const std::string& bytes) {
    size_t done = 0;
    while (m_in >= 0 && done < bytes.size()) {
        const ssize_t n = write(m_in, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

bool UsiChild::ReadLine(std::string& line, int maxWaitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWaitMs);
    while (true) {
        // The buffer is searched before the clock is checked, so lines that arrived together come
        // out without waiting. After a read of "a\nb\nc", two calls return a and b, and c waits
        // for its line break.
        const size_t nl = m_buffer.find('\n');
        if (nl != std::string::npos) {
            line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (m_out < 0 || left <= 0) {
            return false;
        }
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) {
            // Nothing arrived or poll failed; the deadline check at the top of the loop decides
            // whether to go on.
            continue;
        }
        char chunk[4096];
        const ssize_t n = read(m_out, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

// The limit applies to each line, not to the whole reply. The matching line is included, and on a
// timeout or end of output the lines so far are returned, so the caller must look at the last one.
std::vector<std::string> UsiChild::ReadUntil(const std::string& prefix, int maxWaitSec) {
    std::vector<std::string> lines;
    std::string line;
    while (ReadLine(line, maxWaitSec * 1000)) {
        lines.push_back(line);
        if (line.rfind(prefix, 0) == 0) {
            break;
        }
    }
    return lines;
}

std::vector<std::string> UsiChild::Exchange(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) {
        Send(l);
    }
    // An engine answers isready with readyok, which marks the end of the replies to the lines
    // before it. The marker is removed; if it never came, what was read is returned as it is.
    Send("isready");
    std::vector<std::string> out = ReadUntil("readyok");
    if (!out.empty() && out.back() == "readyok") {
        out.pop_back();
    }
    return out;
}

// Returns the exit code, or -1 when there is no child, the time runs out or the child did not exit
// normally. After the child has been reaped, further calls give -1.
int UsiChild::CloseAndWait(int maxWaitSec) {
    if (m_in >= 0) {
        close(m_in);
        m_in = -1;
    }
    if (m_pid <= 0) {
        return -1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(maxWaitSec);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            // Forgetting the pid keeps the destructor from killing or waiting for a process that
            // is gone.
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// Gives the first match, or an empty string when there is none.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines) {
        if (l.rfind(prefix, 0) == 0) {
            return l;
        }
    }
    return std::string();
}

bool HasLineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines) {
        if (l.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace UsiTesting
