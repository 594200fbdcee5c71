/*
 * Parses and checks the text of command lines and shapes values for the answers; the functions
 * keep no state between calls.
 */
#include "usi/UsiText.h"

#include <sstream>

namespace ShogiUsi {

bool ParseInt(const std::string& text, long long low, long long high, long long& value) {
    // Twelve characters at most keep the sum far within long long, so the loop cannot overflow.
    // "-12" reads as -12, while "-", "+5" and "4x" are refused.
    if (text.empty() || text.size() > 12) {
        return false;
    }
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) {
        i = 1;
    }
    if (i == text.size()) {
        return false;
    }
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        v = v * 10 + (text[i] - '0');
    }
    if (negative) {
        v = -v;
    }
    if (v < low || v > high) {
        return false;
    }
    value = v;
    return true;
}

bool ParseInt(const std::string& text, int low, int high, int& value) {
    long long v = 0;
    if (!ParseInt(text, static_cast<long long>(low), static_cast<long long>(high), v)) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

bool HoldsControlCharacter(const std::string& line) {
    for (const char c : line) {
        // Where char is signed, a byte such as 0xE3 would be negative and pass for a control
        // character without the cast.
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r') || u == 0x7f) {
            return true;
        }
    }
    return false;
}

std::string Shown(const std::string& text) {
    return text.size() <= 32 ? text : text.substr(0, 32) + "...";
}

int64_t Nps(uint64_t nodes, double ms) {
    // For example, 3000 nodes in 1500 ms give 2000.
    return ms > 0 ? static_cast<int64_t>(static_cast<double>(nodes) * 1000.0 / ms) : 0;
}

} // namespace ShogiUsi
