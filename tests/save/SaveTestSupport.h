#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace PirotanShogi::Testing {

// A fresh folder under the temporary folder holding the store file of one test; removed
// with everything in it.
class StoreDir {
public:
    StoreDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/shogi-save-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr) {
            m_path = name.data();
        }
    }
    ~StoreDir() {
        std::error_code ec;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ec);
        }
    }
    StoreDir(const StoreDir&) = delete;
    StoreDir& operator=(const StoreDir&) = delete;

    std::string StoreFile() const { return m_path + "/keyvalue.sqlite"; }

private:
    std::string m_path;
};

// The log lines written while it exists, as "tag: message".
class LogLines {
public:
    LogLines() {
        Platform::setLogSink([this](const std::string& tag, const std::string& message) {
            lines.push_back(tag + ": " + message);
        });
    }
    ~LogLines() { Platform::setLogSink(nullptr); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> lines;
};

} // namespace PirotanShogi::Testing
