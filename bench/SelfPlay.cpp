// engine_selfplay: the engine against itself on the 9x9 board, to find the positions where a
// move takes longest, and the fast search timed against the plain one on given positions.
//
//   engine_selfplay games N [FIRST_SEED] [LEVEL]
//       plays N games (seeds FIRST_SEED.., default 1; level default 5): a few random plies
//       that keep the king, then CommandGo for both sides until the game ends or 300 plies.
//       Prints one line per game with its slowest move: the time, the nodes and the moves
//       before it (a position for "compare").
//   engine_selfplay compare [LEVEL] < positions
//       reads one move list per line (9x9 start, first side 0, no handicap) and prints the
//       fast time, the plain time and their ratio, checking that both agree exactly.
//   engine_selfplay fast [LEVEL] [REPEAT] < positions
//       the fast search alone, the best of REPEAT runs.
//   engine_selfplay show < positions
//       prints each position.
//   engine_selfplay bench [LEVEL]
//       the same for every bench position.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchText.h"
#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/Kyokumen.h"
#include "engine/Search.h"
#include "engine/USI.h"
#include "reference/PlainSearch.h"

using namespace ShogiEngine;

namespace {

constexpr int kMaxPlies = 300;

using BenchText::Join;
using BenchText::Now;

bool SetUp(const std::string& moves, int level) {
    static std::string keep;
    keep = moves;
    return SetUpBenchPosition(BenchPosition{BOARD_9, 0, 0, keep.c_str(), ""}, level);
}

int PlayGames(int games, uint32_t firstSeed, int level) {
    double worstOverall = 0;
    for (int g = 0; g < games; ++g) {
        const uint32_t seed = firstSeed + static_cast<uint32_t>(g);
        uint32_t state = seed * 2654435761u + 12345u;
        const int randomPlies = 2 + static_cast<int>(seed % 5);
        std::vector<std::string> moves;
        double worst = -1;
        uint64_t worstNodes = 0;
        std::string worstPosition;
        int plies = 0;
        for (; plies < kMaxPlies; ++plies) {
            if (!SetUp(Join(moves), level)) {
                std::cerr << "game " << seed << " does not replay\n";
                return 1;
            }
            CShogiEngine& engine = CShogiEngine::GetInstance();
            const int side = engine.sideToMove;
            Te chosen;
            if (plies < randomPlies) {
                Te list[Search::kMaxMoves];
                int count = 0;
                Search::GenerateUtu(ShogiEngine::Kyokumen::GetInstance(), side, count, list);
                Search::GenerateMove(ShogiEngine::Kyokumen::GetInstance(), side, count, list);
                std::vector<Te> safe;
                for (int i = 0; i < count; ++i) {
                    Search::Move(ShogiEngine::Kyokumen::GetInstance(), side, list[i]);
                    if (Search::Check(ShogiEngine::Kyokumen::GetInstance(), 1 - side) == 0) {
                        safe.push_back(list[i]);
                    }
                    Search::TakeBack(ShogiEngine::Kyokumen::GetInstance(), side, list[i]);
                }
                if (safe.empty()) {
                    break;
                }
                state = state * 1664525u + 1013904223u;
                chosen = safe[(state >> 8) % safe.size()];
            } else {
                const double start = Now();
                const bool found = engine.CommandGo();
                const double seconds = Now() - start;
                if (seconds > worst) {
                    worst = seconds;
                    worstNodes = CShogiEngine::GetInstance().nodes;
                    worstPosition = Join(moves);
                }
                if (!found) {
                    break;
                }
                chosen = engine.bestTe;
            }
            moves.push_back(USI::TeToUsi(chosen));
        }
        worstOverall = std::max(worstOverall, worst);
        std::printf("game %u plies %d slowest_ms %.1f nodes %llu moves %s\n", seed, plies,
                    worst * 1000, static_cast<unsigned long long>(worstNodes),
                    worstPosition.c_str());
        std::fflush(stdout);
    }
    std::printf("slowest over %d games: %.1f ms\n", games, worstOverall * 1000);
    return 0;
}

// Fast and plain CommandGo on `position`; false when they disagree.
bool Compare(const std::string& label, const BenchPosition& position, int level) {
    if (!SetUpBenchPosition(position, level)) {
        std::cerr << label << " does not replay\n";
        return false;
    }
    CShogiEngine& engine = CShogiEngine::GetInstance();
    const int side = engine.sideToMove;
    const Te previous = engine.bestTe;
    double start = Now();
    const bool found = engine.CommandGo();
    const double fast = Now() - start;
    const uint64_t fastNodes = CShogiEngine::GetInstance().nodes;
    const int fastEvals = Kyokumen::GetInstance().evalCount;
    const int score = engine.score;
    const int result = engine.result;
    const Te bestTe = engine.bestTe;
    if (!SetUpBenchPosition(position, level)) {
        return false;
    }
    start = Now();
    const Plain::GoResult plain = Plain::CommandGo(side, level, previous);
    const double slow = Now() - start;
    const bool same = plain.found == found && plain.score == score && plain.result == result &&
                      plain.nodes == fastNodes && plain.evalCount == fastEvals &&
                      (!found || plain.bestTe == bestTe);
    std::printf("%-28s fast_ms %8.1f plain_ms %9.1f ratio %6.1f nodes %llu %s\n", label.c_str(),
                fast * 1000, slow * 1000, slow / fast, static_cast<unsigned long long>(fastNodes),
                same ? "same" : "DIFFERENT");
    if (!same) {
        std::printf("  found %d/%d score %d/%d result %d/%d nodes %llu/%llu evals %d/%d\n", found,
                    plain.found, score, plain.score, result, plain.result,
                    static_cast<unsigned long long>(fastNodes),
                    static_cast<unsigned long long>(plain.nodes), fastEvals, plain.evalCount);
    }
    std::fflush(stdout);
    return same;
}

// Whether every move of the list is a move of the side to move that keeps its king, from the
// 9x9 start with side 0 first.
bool IsPlayedGame(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> moves;
    for (std::string m; in >> m;) {
        if (!SetUp(Join(moves), 1)) {
            return false;
        }
        const int side = CShogiEngine::GetInstance().sideToMove;
        Te list[Search::kMaxMoves];
        int count = 0;
        Search::GenerateUtu(ShogiEngine::Kyokumen::GetInstance(), side, count, list);
        Search::GenerateMove(ShogiEngine::Kyokumen::GetInstance(), side, count, list);
        bool found = false;
        for (int i = 0; i < count && !found; ++i) {
            if (USI::TeToUsi(list[i]) == m) {
                Search::Move(ShogiEngine::Kyokumen::GetInstance(), side, list[i]);
                found = Search::Check(ShogiEngine::Kyokumen::GetInstance(), 1 - side) == 0;
                Search::TakeBack(ShogiEngine::Kyokumen::GetInstance(), side, list[i]);
            }
        }
        if (!found) {
            std::cerr << "move " << moves.size() + 1 << " " << m << " is not playable\n";
            return false;
        }
        moves.push_back(m);
    }
    return true;
}

int CompareLines(int level) {
    bool all = true;
    int n = 0;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) {
            continue;
        }
        ++n;
        if (!IsPlayedGame(line)) {
            std::cerr << "line " << n << " is not a game from the 9x9 start\n";
            all = false;
            continue;
        }
        all = Compare("line " + std::to_string(n), BenchPosition{BOARD_9, 0, 0, line.c_str(), ""},
                      level) &&
              all;
    }
    return all ? 0 : 1;
}

// The fast search alone on each position of the lines read, `repeat` times.
int FastLines(int level, int repeat) {
    int n = 0;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) {
            continue;
        }
        ++n;
        const BenchPosition position{BOARD_9, 0, 0, line.c_str(), ""};
        double best = 1e9;
        for (int r = 0; r < repeat; ++r) {
            if (!SetUpBenchPosition(position, level)) {
                return 1;
            }
            const double start = Now();
            CShogiEngine::GetInstance().CommandGo();
            best = std::min(best, Now() - start);
        }
        std::printf("line %-3d fast_ms %8.1f nodes %llu\n", n, best * 1000,
                    static_cast<unsigned long long>(CShogiEngine::GetInstance().nodes));
        std::fflush(stdout);
    }
    return 0;
}

// The board (codes, side 1's pieces marked with '), the pieces in hand and the side to move
// of each position read.
int ShowLines() {
    static const char* kNames = ".PLNSGBRKtlns?br"; // lower case: promoted
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty() || !SetUp(line, 1)) {
            continue;
        }
        const Kyokumen& k = Kyokumen::GetInstance();
        for (int row = 1; row <= 9; ++row) {
            for (int column = 1; column <= 9; ++column) {
                const int code = k.board[row * 10 + column];
                const int own = code >= 16 ? code - 15 : code;
                std::printf(" %c%c", code <= 0 ? '.' : kNames[own], code >= 16 ? '\'' : ' ');
            }
            std::printf("\n");
        }
        for (int side = 0; side < 2; ++side) {
            std::printf("hand %d:", side);
            for (int kind = 1; kind < kHandKinds; ++kind) {
                std::printf(" %c%d", kNames[kind], k.haveKoma[side][kind]);
            }
            std::printf("\n");
        }
        std::printf("to move: %d\n\n", CShogiEngine::GetInstance().sideToMove);
    }
    return 0;
}

int CompareBench(int level) {
    bool all = true;
    const std::vector<BenchPosition>& positions = BenchPositions();
    for (size_t i = 0; i < positions.size(); ++i) {
        all = Compare("bench " + std::to_string(i + 1), positions[i], level) && all;
    }
    return all ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "games" && argc >= 3) {
        return PlayGames(std::atoi(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 1,
                         argc >= 5 ? std::atoi(argv[4]) : 5);
    }
    if (mode == "compare") {
        return CompareLines(argc >= 3 ? std::atoi(argv[2]) : 5);
    }
    if (mode == "fast") {
        return FastLines(argc >= 3 ? std::atoi(argv[2]) : 5, argc >= 4 ? std::atoi(argv[3]) : 1);
    }
    if (mode == "show") {
        return ShowLines();
    }
    if (mode == "bench") {
        return CompareBench(argc >= 3 ? std::atoi(argv[2]) : 5);
    }
    std::cerr << "usage: engine_selfplay games N [FIRST_SEED] [LEVEL] | compare [LEVEL] | "
                 "bench [LEVEL]\n";
    return 2;
}
