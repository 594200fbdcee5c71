#pragma once

#include <string>

namespace Desktop {

// The command line of the desktop game:
//     shogi [--frame WxH] [--gallery] [--script FILE [--shots DIR]] [--data-dir DIR]
//           [--resources DIR]
struct DesktopOptions {
    int frameWidth = 640; // a phone-like portrait frame that fits a desktop screen
    int frameHeight = 960;
    bool gallery = false;
    std::string scriptFile;
    std::string shotsDir = ".";
    std::string dataDir;
    std::string resourceDir; // a resource root tried before the built-in one
    bool help = false;
};

// False with the reason for an unknown option, a missing value or a bad frame size; the
// options are left as they were.
[[nodiscard]] bool parseOptions(int argc, const char* const* argv, DesktopOptions& options,
                                std::string& error);

const char* usage();

} // namespace Desktop
