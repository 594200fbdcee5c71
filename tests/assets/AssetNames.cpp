/*
 * Scans C++ text for string literals that look like asset names and decides whether a list of
 * names covers them. The scan walks the text once, keeping a line count, and hands out each
 * accepted literal with its backslashes removed. A literal is then matched by equality, as a tail
 * after a '/', or, when it holds a '%', through a regular expression built from it. No state
 * outlives a call.
 */
#include "AssetNames.h"

#include <regex>

namespace AssetTest {

namespace {

bool hasAssetExtension(const std::string& s) {
    for (const char* ext : {".png", ".plist", ".wav", ".mp3", ".ttf"}) {
        const std::string e = ext;
        // The strict size test turns away a bare ".png" and keeps the subtraction from wrapping
        // below zero.
        if (s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0) {
            return true;
        }
    }
    return false;
}

// A literal with printf conversions as a pattern over whole names.
std::regex patternOf(const std::string& literal) {
    std::string re;
    for (size_t i = 0; i < literal.size(); ++i) {
        const char c = literal[i];
        if (c == '%') {
            // Flags, width and precision are skipped, so "%02d" gives the same pattern as "%d",
            // and both "07" and "123" match it.
            size_t j = i + 1;
            while (j < literal.size() && (std::isdigit(static_cast<unsigned char>(literal[j])) ||
                                          literal[j] == '-' || literal[j] == '.')) {
                ++j;
            }
            if (j < literal.size() &&
                (literal[j] == 'd' || literal[j] == 'i' || literal[j] == 'u')) {
                re += "[0-9]+";
                i = j;
                continue;
            }
            if (j < literal.size() && literal[j] == 's') {
                re += ".*";
                i = j;
                continue;
            }
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            re += '\\';
        }
        re += c;
    }
    return std::regex("(.*/)?" + re);
}

} // namespace

std::vector<NameUse> assetLiterals(const std::string& source) {
    std::vector<NameUse> uses;
    int line = 1;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            continue;
        }
        if (c == '\'') { // a character literal such as '"'
            // Jumps to the closing quote, one character further after a backslash; otherwise a
            // quoted '"' would open a string.
            i = std::min(source.size() - 1, i + (source[i + 1] == '\\' ? 3 : 2));
            continue;
        }
        if (c != '"') {
            continue;
        }
        std::string text;
        size_t j = i + 1;
        for (; j < source.size() && source[j] != '"' && source[j] != '\n'; ++j) {
            if (source[j] == '\\' && j + 1 < source.size()) {
                ++j;
            }
            text += source[j];
        }
        // An absolute path (a system font) is no asset name; nor is an extension alone.
        if (hasAssetExtension(text) && text[0] != '.' && text[0] != '/') {
            uses.push_back({text, line});
        }
        i = j;
        // The outer loop steps past this newline without seeing it, so it is counted here.
        if (j < source.size() && source[j] == '\n') {
            ++line;
        }
    }
    return uses;
}

bool isProvided(const std::string& literal, const std::vector<std::string>& names) {
    const bool formatted = literal.find('%') != std::string::npos;
    const std::regex pattern = patternOf(literal);
    for (const std::string& name : names) {
        if (name == literal) {
            return true;
        }
        // The name must be longer, so that a character before the tail exists. "u.plist" ends
        // "images/menu/menu.plist" but follows an 'n', so it is refused.
        if (!formatted && name.size() > literal.size() &&
            name.compare(name.size() - literal.size(), literal.size(), literal) == 0 &&
            name[name.size() - literal.size() - 1] == '/') {
            return true;
        }
        if (formatted && std::regex_match(name, pattern)) {
            return true;
        }
    }
    return false;
}

} // namespace AssetTest
