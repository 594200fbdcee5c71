#include <cstdlib>
#include <iostream>
#include <string>

#include "usi/UsiLoop.h"

// shogi-usi: a USI engine on standard input and output. "shogi-usi bench [level]" runs the
// benchmark and exits.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // By default every read of std::cin first flushes std::cout. The search thread writes
    // to std::cout (under the loop's lock) while this thread waits for the next line, so
    // that flush would touch the stream's buffer unlocked and could write a line twice or
    // tear it. Every answer is flushed as it is written, so the tie is not needed.
    std::cin.tie(nullptr);
    ShogiUsi::UsiLoop loop(std::cout);
    if (argc >= 2 && std::string(argv[1]) == "bench") {
        return loop.HandleLine(argc >= 3 ? std::string("bench ") + argv[2] : "bench") ? 0 : 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!loop.HandleLine(line)) {
            break;
        }
    }
    return 0;
}
