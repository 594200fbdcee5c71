/*
 * Gives tests two scope-bound helpers, a scratch folder and a log recorder, whose destructors undo
 * what their constructors set up.
 */
#pragma once

#include "platform/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ServicesTest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/shogi-XXXXXX";
        // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated
        // buffer instead of the string itself.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()))
            m_path = name.data();
    }
    ~TempDir() {
        std::error_code ec;
        // An empty path means mkdtemp failed, so there is nothing to remove. The error_code
        // overload reports a failed removal through ec instead of throwing from a destructor.
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Collects the log lines written while it exists, as "tag: message".
class LogCapture {
public:
    LogCapture() {
        // The sink captures this, so the object must stay at one address until its destructor
        // replaces the sink.
        Platform::setLogSink([this](const std::string& tag, const std::string& message) {
            m_lines.push_back(tag + ": " + message);
        });
    }
    ~LogCapture() { Platform::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

} // namespace ServicesTest
