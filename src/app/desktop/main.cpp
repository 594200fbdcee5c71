// shogi: the desktop game. See DesktopOptions.h for the command line.
#include "DesktopApp.h"
#include "DesktopOptions.h"

#include <cstdio>

int main(int argc, char** argv) {
    Desktop::DesktopOptions options;
    std::string error;
    if (!Desktop::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "shogi: %s\n%s", error.c_str(), Desktop::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Desktop::usage(), stdout);
        return 0;
    }
    return Desktop::runDesktop(options);
}
