// engine_wait: how long a player waits for the CPU, move by move, over self-played games.
//
//   engine_wait play N [FIRST_SEED] [LEVEL] [BOARD] [KEEP_NODES]
//       plays N games (seeds FIRST_SEED.., default 1; level default 5; board 0..3, default
//       3 = 9x9): a few random plies that keep the king, then CommandGo for both sides until
//       the game ends or 300 plies. Prints one line per CPU move: its game, ply, nodes and
//       time; a move of KEEP_NODES nodes or more (default 10,000,000) also carries the moves
//       before it, so that "retime" can search it again.
//   engine_wait retime THREADS [THREADS...] < lines
//       searches again each move that carries its position (level 5), with 1 thread and with
//       each THREADS, one after the other, checks that all answer the same, and appends their
//       times and the ratio of the first THREADS to 1 thread; other lines pass.
//   engine_wait report NPS FACTOR... < lines
//       percentiles of nodes and time per move, and for each FACTOR (how many times slower
//       the device is) the share of moves and of games with a move past the 3 s pause and
//       past the 8 s cut. A move's time on this machine is its nodes / NPS (NPS measured by
//       `shogi-usi bench` in the same run), times its ratio when "retime" gave one.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchText.h"
#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/GameSearch.h"
#include "engine/Kyokumen.h"
#include "engine/Search.h"
#include "engine/USI.h"

using namespace ShogiEngine;

namespace {

constexpr int kMaxPlies = 300;
constexpr double kPauseSec = 3.0;
constexpr double kCutSec = 8.0;

using BenchText::Join;
using BenchText::Now;

bool SetUp(BoardType board, const std::string& moves, int level) {
    static std::string keep;
    keep = moves;
    return SetUpBenchPosition(BenchPosition{board, 0, 0, keep.c_str(), ""}, level);
}

// A move chosen at random (seeded) among those that keep the king; false when there is none.
bool RandomMove(int side, uint32_t& state, Te& chosen) {
    Kyokumen& pos = Kyokumen::GetInstance();
    Te list[Search::kMaxMoves];
    int count = 0;
    Search::GenerateUtu(pos, side, count, list);
    Search::GenerateMove(pos, side, count, list);
    std::vector<Te> safe;
    for (int i = 0; i < count; ++i) {
        Search::Move(pos, side, list[i]);
        if (Search::Check(pos, 1 - side) == 0) {
            safe.push_back(list[i]);
        }
        Search::TakeBack(pos, side, list[i]);
    }
    if (safe.empty()) {
        return false;
    }
    state = state * 1664525u + 1013904223u;
    chosen = safe[(state >> 8) % safe.size()];
    return true;
}

int Play(int games, uint32_t firstSeed, int level, BoardType board, uint64_t keepNodes) {
    for (int g = 0; g < games; ++g) {
        const uint32_t seed = firstSeed + static_cast<uint32_t>(g);
        uint32_t state = seed * 2654435761u + 12345u;
        const int randomPlies = 2 + static_cast<int>(seed % 5);
        std::vector<std::string> moves;
        for (int ply = 0; ply < kMaxPlies; ++ply) {
            if (!SetUp(board, Join(moves), level)) {
                std::cerr << "game " << seed << " does not replay\n";
                return 1;
            }
            CShogiEngine& engine = CShogiEngine::GetInstance();
            Te chosen;
            if (ply < randomPlies) {
                if (!RandomMove(engine.sideToMove, state, chosen)) {
                    break;
                }
            } else {
                const double start = Now();
                const bool found = engine.CommandGo();
                const double ms = (Now() - start) * 1000;
                const uint64_t nodes = engine.nodes;
                std::printf("move game %u ply %d nodes %llu ms %.2f", seed, ply,
                            static_cast<unsigned long long>(nodes), ms);
                if (nodes >= keepNodes) {
                    std::printf(" board %d moves %s", static_cast<int>(board), Join(moves).c_str());
                }
                std::printf("\n");
                if (!found) {
                    break;
                }
                chosen = engine.bestTe;
            }
            moves.push_back(USI::TeToUsi(chosen));
        }
        std::fflush(stdout);
    }
    return 0;
}

// The value after `key` on a report line, "" when absent.
std::string Field(const std::string& line, const std::string& key) {
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        if (w == key) {
            std::string v;
            in >> v;
            return v;
        }
    }
    return "";
}

// What CommandGo answered, to compare a search on threads with the one alone.
struct Answer {
    bool found = false;
    Te best;
    int score = 0;
    int result = 0;
    bool operator==(const Answer& o) const {
        return found == o.found && score == o.score && result == o.result &&
               (!found || best == o.best);
    }
};

// The wall time of CommandGo on the set-up position with `threads` threads, in ms.
double TimeSearch(int threads, Answer& answer) {
    CShogiEngine& engine = CShogiEngine::GetInstance();
    SearchLimits limits;
    limits.depth = engine.maxDepth;
    limits.threads = threads;
    const double start = Now();
    answer.found = engine.CommandGo(limits);
    const double ms = (Now() - start) * 1000;
    answer.best = engine.bestTe;
    answer.score = engine.score;
    answer.result = engine.result;
    return ms;
}

int Retime(const std::vector<int>& counts, int level) {
    for (std::string line; std::getline(std::cin, line);) {
        const size_t at = line.find(" moves ");
        if (line.rfind("move ", 0) != 0 || at == std::string::npos) {
            std::printf("%s\n", line.c_str());
            continue;
        }
        const BoardType board = static_cast<BoardType>(std::atoi(Field(line, "board").c_str()));
        const std::string moves = line.substr(at + 7);
        if (!SetUp(board, moves, level)) {
            std::cerr << "a position does not replay: " << line << "\n";
            return 1;
        }
        Answer alone;
        const double one = TimeSearch(1, alone);
        std::string times = " ms1 " + std::to_string(one);
        double ratio = 1;
        for (int threads : counts) {
            if (!SetUp(board, moves, level)) {
                return 1;
            }
            Answer split;
            const double many = TimeSearch(threads, split);
            if (!(alone == split)) {
                std::fprintf(stderr, "the search on %d threads answers differently: %s\n", threads,
                             line.c_str());
                return 1;
            }
            times += " ms" + std::to_string(threads) + " " + std::to_string(many);
            if (threads == counts.front()) {
                ratio = many / one;
            }
        }
        std::printf("%s%s ratio %.4f\n", line.c_str(), times.c_str(), ratio);
        std::fflush(stdout);
    }
    return 0;
}

struct Move {
    uint32_t game;
    uint64_t nodes;
    double sec; // on this machine
};

template <typename T> T Percentile(std::vector<T> values, double p) {
    if (values.empty()) {
        return T{};
    }
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p / 100 * values.size()));
    return values[i];
}

int Report(double nps, const std::vector<double>& factors) {
    std::vector<Move> moves;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.rfind("move ", 0) != 0) {
            continue;
        }
        Move m;
        m.game = static_cast<uint32_t>(std::strtoul(Field(line, "game").c_str(), nullptr, 10));
        m.nodes = std::strtoull(Field(line, "nodes").c_str(), nullptr, 10);
        m.sec = static_cast<double>(m.nodes) / nps;
        const std::string ratio = Field(line, "ratio");
        if (!ratio.empty()) {
            m.sec *= std::atof(ratio.c_str());
        }
        moves.push_back(m);
    }
    std::map<uint32_t, double> slowest; // game -> its slowest move
    std::vector<uint64_t> nodes;
    std::vector<double> secs;
    for (const Move& m : moves) {
        slowest[m.game] = std::max(slowest[m.game], m.sec);
        nodes.push_back(m.nodes);
        secs.push_back(m.sec);
    }
    std::printf("%zu games, %zu CPU moves, %.0f nodes/s\n\n", slowest.size(), moves.size(), nps);
    std::printf("| percentile | nodes | time here (ms) |\n|---|---|---|\n");
    for (const char* name : {"50", "90", "99", "99.9", "max"}) {
        const double p = std::string(name) == "max" ? 100.0 : std::atof(name);
        std::printf("| %s | %.2f M | %.1f |\n", name,
                    static_cast<double>(Percentile(nodes, p)) / 1e6, Percentile(secs, p) * 1000);
    }
    std::printf("\n| slower by | moves past 3 s | moves past 8 s | games with a move past 3 s "
                "| games with a move past 8 s |\n|---|---|---|---|---|\n");
    for (double f : factors) {
        int moves3 = 0;
        int moves8 = 0;
        for (const Move& m : moves) {
            moves3 += m.sec * f > kPauseSec ? 1 : 0;
            moves8 += m.sec * f > kCutSec ? 1 : 0;
        }
        int games3 = 0;
        int games8 = 0;
        for (const auto& [game, sec] : slowest) {
            games3 += sec * f > kPauseSec ? 1 : 0;
            games8 += sec * f > kCutSec ? 1 : 0;
        }
        const double m = static_cast<double>(std::max<size_t>(1, moves.size())) / 100;
        const double g = static_cast<double>(std::max<size_t>(1, slowest.size())) / 100;
        std::printf("| %.1fx | %.3f %% | %.3f %% | %.1f %% | %.1f %% |\n", f, moves3 / m,
                    moves8 / m, games3 / g, games8 / g);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "play" && argc >= 3) {
        const int board = argc >= 6 ? std::atoi(argv[5]) : BOARD_9;
        if (!IsValidBoardType(board)) {
            std::cerr << "board must be 0..3\n";
            return 2;
        }
        return Play(std::atoi(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 1,
                    argc >= 5 ? std::atoi(argv[4]) : 5, static_cast<BoardType>(board),
                    argc >= 7 ? std::strtoull(argv[6], nullptr, 10) : 10000000u);
    }
    if (mode == "retime" && argc >= 3) {
        std::vector<int> counts;
        for (int i = 2; i < argc; ++i) {
            counts.push_back(std::max(1, std::atoi(argv[i])));
        }
        return Retime(counts, 5);
    }
    if (mode == "report" && argc >= 3) {
        std::vector<double> factors;
        for (int i = 3; i < argc; ++i) {
            factors.push_back(std::atof(argv[i]));
        }
        if (factors.empty()) {
            factors = {1.0, 4.0, 5.2};
        }
        return Report(std::atof(argv[2]), factors);
    }
    std::cerr << "usage: engine_wait play N [FIRST_SEED] [LEVEL] [BOARD] [KEEP_NODES] | "
                 "retime THREADS [THREADS...] | report NPS [FACTOR...]\n";
    return 2;
}
