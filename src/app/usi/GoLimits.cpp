/*
 * Reads the words of a go command into a set of optional limits and refuses those that cannot
 * stand together. Each token is checked for repetition and range as it is met, while the rules
 * between tokens wait until all are read, so the order of the tokens matters only around mate,
 * which ends the reading.
 */
#include "usi/GoLimits.h"

#include "core/GameSettings.h"
#include "usi/UsiText.h"

namespace ShogiUsi {

namespace {

constexpr int kMaxPerftDepth = 8;

} // namespace

// Reading starts at the second word, the first being the command itself. The limits are reset
// first and filled as the words are read, so after a failure they hold a part of the command and
// must not be used.
bool ReadGoLimits(const std::vector<std::string>& words, GoLimits& limits, std::string& why) {
    limits = GoLimits();
    constexpr long long kMaxMs = 99999999999LL;
    size_t given = 0; // tokens read besides perft and mate
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "mate") {
            // Its argument (a time or "infinite") does not matter: mate search is not offered.
            limits.mate = true;
            // Words after mate are not looked at, but those before it were counted: "go mate
            // infinite" passes, "go btime 1000 mate" is refused below.
            break;
        }
        if (w == "ponder" || w == "infinite") {
            bool& flag = w == "ponder" ? limits.ponder : limits.infinite;
            if (flag) {
                why = w + " is given twice";
                return false;
            }
            flag = true;
            ++given;
            continue;
        }
        // Points at the field to fill, so one path serves all the 64-bit limits. depth and perft
        // hold an int and stay null here, to be read by their own branch.
        std::optional<long long>* number = w == "btime"      ? &limits.time[0]
                                           : w == "wtime"    ? &limits.time[1]
                                           : w == "binc"     ? &limits.inc[0]
                                           : w == "winc"     ? &limits.inc[1]
                                           : w == "byoyomi"  ? &limits.byoyomi
                                           : w == "movetime" ? &limits.movetime
                                           : w == "nodes"    ? &limits.nodes
                                                             : nullptr;
        if (number == nullptr && w != "depth" && w != "perft") {
            why = "unknown go token '" + Shown(w) + "'";
            return false;
        }
        const bool present = number != nullptr ? number->has_value()
                             : w == "depth"    ? limits.depth.has_value()
                                               : limits.perft.has_value();
        if (present) {
            why = w + " is given twice";
            return false;
        }
        const std::string value = i + 1 < words.size() ? words[++i] : std::string();
        long long v = 0;
        if (w == "depth" || w == "perft") {
            // "go depth" names an exact level, the depth it searches.
            const int high =
                w == "depth" ? PirotanShogi::GameSettings::EXACT_LEVEL_MAX : kMaxPerftDepth;
            if (!ParseInt(value, 1, high, v)) {
                why = w + " must be 1.." + std::to_string(high) + ", not '" + Shown(value) + "'";
                return false;
            }
            (w == "depth" ? limits.depth : limits.perft) = static_cast<int>(v);
            if (w == "depth") {
                ++given;
            }
            continue;
        }
        // Clock values may be negative, for a side that has overrun its time; BoundOf still gives
        // such a search 1 ms.
        const long long low = w == "nodes" ? 1 : -kMaxMs;
        const long long high = w == "nodes" ? 999999999999LL : kMaxMs;
        if (!ParseInt(value, low, high, v)) {
            why = w + " needs " + (w == "nodes" ? "a count of at least 1" : "milliseconds") +
                  ", not '" + Shown(value) + "'";
            return false;
        }
        *number = v;
        ++given;
    }
    if ((limits.mate || limits.perft) && (given > 0 || (limits.mate && limits.perft))) {
        why = std::string(limits.mate ? "mate" : "perft") + " takes no other limit";
        return false;
    }
    // An optional counts as soon as it is given, so "btime 0" is a clock too. nodes and depth are
    // left out: they may go with infinite.
    const bool clocks = limits.time[0] || limits.time[1] || limits.inc[0] || limits.inc[1] ||
                        limits.byoyomi || limits.movetime;
    if (limits.infinite && (clocks || limits.ponder)) {
        why = std::string("infinite takes no ") + (limits.ponder ? "ponder" : "clock");
        return false;
    }
    return true;
}

} // namespace ShogiUsi
