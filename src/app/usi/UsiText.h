#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ShogiUsi {

// Reading and writing the protocol's words.

// A whole-word decimal number within [low, high]; false (and `value` unchanged) otherwise.
[[nodiscard]] bool ParseInt(const std::string& text, long long low, long long high,
                            long long& value);
[[nodiscard]] bool ParseInt(const std::string& text, int low, int high, int& value);

// The words of a line, split at white space.
std::vector<std::string> Words(const std::string& line);

// Control characters other than tab and carriage return have no place in a command line; a
// NUL in particular would cut a move text short.
bool HoldsControlCharacter(const std::string& line);

// A text from the input as it goes into an answer: at most 32 characters.
std::string Shown(const std::string& text);

// Nodes per second of `nodes` searched in `ms`; 0 for no time.
int64_t Nps(uint64_t nodes, double ms);

} // namespace ShogiUsi
