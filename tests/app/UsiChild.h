#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace UsiTesting {

// shogi-usi run as a GUI runs it: a child process spoken to through its standard input and
// output. Waits are bounded only so that a broken engine cannot hang the test run.
class UsiChild {
public:
    UsiChild();
    ~UsiChild(); // closes the input and reaps the child (killed if it does not end)

    bool Started() const { return m_pid > 0; }
    void Send(const std::string& line); // a newline is added
    void SendRaw(const std::string& bytes);

    // The lines read until one starts with `prefix` (that line last); what was read so far
    // if the output ends or the wait runs out first.
    std::vector<std::string> ReadUntil(const std::string& prefix, int maxWaitSec = 120);
    // Sends `lines`, then "isready", and returns every line up to "readyok" (left out).
    std::vector<std::string> Exchange(const std::vector<std::string>& lines);
    // The exit status after the input is closed; -1 if it did not end by itself.
    int CloseAndWait(int maxWaitSec = 30);

private:
    bool ReadLine(std::string& line, int maxWaitMs);

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

// The line of `lines` that starts with `prefix`, "" if none.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix);
bool HasLineStarting(const std::vector<std::string>& lines, const std::string& prefix);

} // namespace UsiTesting
