/*
 * Hooks the log sink for the object's lifetime and stores each message twice: as a pair for
 * searching and as joined text for lines().
 */
#include "support/LogCapture.h"

#include "platform/base/Log.h"

namespace TestSupport {

LogCapture::LogCapture() {
    // The sink holds this, which is why the destructor has to replace it before the vectors go.
    Platform::setLogSink([this](const std::string& tag, const std::string& message) {
        m_entries.emplace_back(tag, message);
        m_lines.push_back(tag + ": " + message);
    });
}

LogCapture::~LogCapture() {
    Platform::setLogSink(nullptr);
}

bool LogCapture::contains(const std::string& tag, const std::string& fragment) const {
    for (const auto& [t, m] : m_entries) {
        if (t == tag && m.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A message holding the fragment twice counts once.
size_t LogCapture::count(const std::string& fragment) const {
    size_t n = 0;
    for (const auto& entry : m_entries) {
        n += entry.second.find(fragment) != std::string::npos ? 1 : 0;
    }
    return n;
}

void LogCapture::clear() {
    m_entries.clear();
    m_lines.clear();
}

} // namespace TestSupport
