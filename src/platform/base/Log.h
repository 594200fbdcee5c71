#pragma once

#include <functional>
#include <string>

namespace Platform {

// The debug log. Every message carries a tag naming its source ("KVStore", "Sprite", ...).
// On the desktop it goes to standard error; tests can install a sink to read what was logged.
void log(const std::string& tag, const std::string& message);

// printf-style convenience over log().
void logf(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces where log lines go; an empty function restores standard error.
// The sink is called on the game thread only.
using LogSink = std::function<void(const std::string& tag, const std::string& message)>;
void setLogSink(LogSink sink);

} // namespace Platform
