/*
 * Sends each log line to one process-wide sink if one is set, otherwise to standard error; logf
 * formats its text first and then goes through log.
 */
#include "platform/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Platform {

namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

} // namespace

void log(const std::string& tag, const std::string& message) {
    if (sink()) {
        sink()(tag, message);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", tag.c_str(), message.c_str());
}

void logf(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring the length uses up an argument list, so the first pass runs on a copy and args
    // stays fresh for the second.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    log(tag, text);
}

void setLogSink(LogSink sink_) {
    sink() = std::move(sink_);
}

} // namespace Platform
