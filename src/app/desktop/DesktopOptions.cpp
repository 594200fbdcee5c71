/*
 * Turns the command line into a DesktopOptions and supplies the help text. parseOptions walks the
 * words once from left to right, pulls the value of an option from the word after it, and hands
 * sizes and fixed word lists to two small helpers that report only success or failure. The wording
 * of each error is built in parseOptions, and the first bad word ends the parse. Nothing here
 * prints, opens a file or acts on an option.
 */
#include "DesktopOptions.h"

#include <cstdlib>
#include <vector>

namespace Desktop {

namespace {

// Writes `w` and `h` only when the whole text is good, so a refused size leaves the caller's
// values as they were.
bool parseFrame(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const long width = std::strtol(text.c_str(), &end, 10);
    // The width's digits must run right up to the 'x': "640x960" stops at index 3, where the 'x'
    // is, while "64ax960" stops at index 2 and is refused.
    if (end != text.c_str() + x) {
        return false;
    }
    const long height = std::strtol(text.c_str() + x + 1, &end, 10);
    // The range also catches missing numbers, which strtol reads as 0 ("x960", "640x"), and huge
    // ones, which it clamps to the limits of long. The end check refuses a tail such as
    // "640x960x2".
    if (*end != '\0' || width < 64 || height < 64 || width > 8192 || height > 8192) {
        return false;
    }
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

// One word of a fixed list, its index in `value`.
bool parseChoice(const std::string& text, const std::vector<std::string>& words, int& value) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (text == words[i]) {
            value = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

} // namespace

// The ranges and word lists are repeated by hand here, in the parser and in its error texts, so a
// change to one needs the others.
const char* usage() {
    return "usage: shogi [--frame WxH] [--gallery] [--script FILE [--shots DIR]]\n"
           "             [--data-dir DIR] [--resources DIR] [--board B] [--players N]\n"
           "             [--first SIDE] [--level N] [--own-ad-base URL] [--realtime]\n"
           "             [--cpu-limit SECONDS]\n"
           "  --frame WxH      pixel size of the game's screen (default 640x960)\n"
           "  --gallery        show every generated picture, a page per tap\n"
           "  --script FILE    play the commands of FILE on a virtual clock, then exit\n"
           "  --shots DIR      where the script's shots are written (default .)\n"
           "  --realtime       play the script on the wall clock, as a player sees it\n"
           "  --data-dir DIR   keep the saved game and settings in DIR\n"
           "  --resources DIR  a folder of resources tried before the built ones\n"
           "  --board B        open a new game at once on board B: 4x4 (default), 5x5,\n"
           "                   5x6 or 9x9 (any of these four options skips the title)\n"
           "  --players N      1 against the CPU (default) or 2 on one screen\n"
           "  --first SIDE     player (default) or cpu moves first\n"
           "  --level N        the CPU's strength, 0 (the first CPU) to 8 (default 1)\n"
           "  --own-ad-base URL  the cross-promotion service (http or https; none by default)\n"
           "  --cpu-limit SECONDS  the longest the CPU thinks over a move (default 8, 0 none)\n";
}

bool parseOptions(int argc, const char* const* argv, DesktopOptions& options, std::string& error) {
    // Collected apart from `options`, so a failed parse leaves the caller's struct untouched and
    // sets only `error`.
    DesktopOptions result;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own `i`, so the value is not read again as an option. The next word
        // is taken whatever it looks like, even if it begins with "--".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "--gallery") {
            result.gallery = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still fails.
            result.help = true;
        } else if (arg == "--frame") {
            std::string frame;
            if (!value(frame)) {
                return false;
            }
            if (!parseFrame(frame, result.frameWidth, result.frameHeight)) {
                error = "--frame takes WIDTHxHEIGHT in pixels (64 to 8192), not '" + frame + "'";
                return false;
            }
        } else if (arg == "--script") {
            if (!value(result.scriptFile)) {
                return false;
            }
        } else if (arg == "--realtime") {
            result.realtime = true;
        } else if (arg == "--cpu-limit") {
            std::string text;
            if (!value(text)) {
                return false;
            }
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            // An empty text needs its own test, since strtod would stop at its end and give 0,
            // which means no limit. The negated comparison also refuses NaN, and the upper bound
            // refuses infinity.
            if (text.empty() || end == nullptr || *end != '\0' || !(seconds >= 0.0) ||
                seconds > 3600.0) {
                error = "--cpu-limit takes seconds from 0 (no limit) to 3600, not '" + text + "'";
                return false;
            }
            result.cpuLimitSec = seconds;
        } else if (arg == "--shots") {
            if (!value(result.shotsDir)) {
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(result.dataDir)) {
                return false;
            }
        } else if (arg == "--own-ad-base") {
            if (!value(result.ownAdBase)) {
                return false;
            }
            // rfind from position 0 matches only at the very start, and case counts.
            if (result.ownAdBase.rfind("http://", 0) != 0 &&
                result.ownAdBase.rfind("https://", 0) != 0) {
                error =
                    "--own-ad-base takes an http or https address, not '" + result.ownAdBase + "'";
                return false;
            }
        } else if (arg == "--resources") {
            if (!value(result.resourceDir)) {
                return false;
            }
        } else if (arg == "--board" || arg == "--players" || arg == "--first" || arg == "--level") {
            std::string text;
            if (!value(text)) {
                return false;
            }
            int choice = 0;
            DirectGame& game = result.game;
            // A word outside its list makes the condition false, so control falls through to the
            // last branch, which words the error. The index is the stored value: "5x6" gives board
            // 2, and "2" players gives index 1, hence true.
            if (arg == "--board" && parseChoice(text, {"4x4", "5x5", "5x6", "9x9"}, choice)) {
                game.boardType = choice;
            } else if (arg == "--players" && parseChoice(text, {"1", "2"}, choice)) {
                game.twoPlayers = choice == 1;
            } else if (arg == "--first" && parseChoice(text, {"player", "cpu"}, choice)) {
                game.cpuFirst = choice == 1;
            } else if (arg == "--level" &&
                       parseChoice(text, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}, choice)) {
                game.level = choice;
            } else {
                const char* expected = arg == "--board"     ? "4x4, 5x5, 5x6 or 9x9"
                                       : arg == "--players" ? "1 or 2"
                                       : arg == "--first"   ? "player or cpu"
                                                            : "0 to 8";
                error = arg + " takes " + expected + ", not '" + text + "'";
                return false;
            }
            // One of the four options is enough to set this; the others keep their defaults.
            game.requested = true;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Checked after the loop because --realtime may come before --script.
    if (result.realtime && result.scriptFile.empty()) {
        error = "--realtime plays a --script on the wall clock; give the script too";
        return false;
    }
    options = result;
    return true;
}

} // namespace Desktop
