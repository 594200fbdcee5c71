#include <cstdlib>
#include <iostream>
#include <string>

#include "usi/UsiLoop.h"

// shogi-usi: a USI engine on standard input and output. "shogi-usi bench [level]" runs the
// benchmark and exits.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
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
