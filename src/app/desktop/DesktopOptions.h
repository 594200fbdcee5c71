#pragma once

#include <string>

namespace Desktop {

// A game opened at once, without the title: given by any of --board, --players, --first,
// --level; the others keep the values of a fresh game.
struct DirectGame {
    bool requested = false;
    int boardType = 0;       // BoardType: 0 4x4, 1 5x5, 2 5x6, 3 9x9
    bool twoPlayers = false; // --players 2
    bool cpuFirst = false;   // --first cpu
    int level = 1;           // the CPU's strength, 0..5
};

// The command line of the desktop game:
//     shogi [--frame WxH] [--gallery] [--script FILE [--shots DIR] [--realtime]]
//           [--data-dir DIR] [--resources DIR] [--board 4x4|5x5|5x6|9x9] [--players 1|2]
//           [--first player|cpu] [--level 0..5] [--cpu-limit SECONDS]
struct DesktopOptions {
    int frameWidth = 640; // a phone-like portrait frame that fits a desktop screen
    int frameHeight = 960;
    bool gallery = false;
    std::string scriptFile;
    std::string shotsDir = ".";
    std::string dataDir;
    std::string resourceDir; // a resource root tried before the built-in one
    std::string ownAdBase;   // the cross-promotion service, replacing the built-in one
    DirectGame game;
    bool realtime = false;    // the script on the wall clock, a frame each 1/60 s
    double cpuLimitSec = 8.0; // the longest the CPU may think (wall clock); 0: no limit
    bool help = false;
};

// False with the reason for an unknown option, a missing value or a bad frame size, board,
// player count, first side or level; the options are left as they were.
[[nodiscard]] bool parseOptions(int argc, const char* const* argv, DesktopOptions& options,
                                std::string& error);

const char* usage();

// The options of this run, as runDesktop received them (for the game's delegate factory).
const DesktopOptions& currentOptions();

} // namespace Desktop
