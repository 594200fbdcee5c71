#pragma once

#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// Collects the log lines written while it lives (and only those: the log goes back to
// standard error when it goes).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines as "tag: message".
    const std::vector<std::string>& lines() const { return m_lines; }
    // Whether a line of this tag holds the fragment in its message.
    bool contains(const std::string& tag, const std::string& fragment) const;
    // How many messages hold the fragment.
    size_t count(const std::string& fragment) const;
    void clear();

private:
    std::vector<std::pair<std::string, std::string>> m_entries; // tag, message
    std::vector<std::string> m_lines;
};

} // namespace TestSupport
