// Generates and checks the one-move puzzles of the lessons ("1てで かとう").
//
//     shogi-puzzles generate [--seed N]   writes the puzzle file to standard output
//     shogi-puzzles check FILE            checks every line of a puzzle file
//
// A puzzle is a position in which exactly one move of the side to move wins at once by the
// game's rules: after it every reply leaves the replier's king to be taken, and the other side
// cannot take the mover's king first. Generation places a few pieces at random around a king
// in a corner of the 5 x 5 and the 9 x 9 boards and keeps the positions that the puzzle check
// accepts, board moves and drops alike, none a pawn drop and none a move of the king. The puzzles
// of a board come from easy to harder: ordered by how many moves give check, the answer among them.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/PieceCode.h"
#include "engine/MoveGenerator.h"
#include "engine/USI.h"
#include "rules/Puzzle.h"

namespace {

using PirotanShogi::Puzzle;
using ShogiEngine::Te;

struct Placed {
    int file;
    int rank;
    std::string letter; // SFEN piece: upper case for the mover (b), lower for the other side
};

struct Plan {
    int size;       // 5 or 9
    int boardMoves; // how many puzzles answered by a board move
    int drops;      // how many answered by a drop
};

std::string Board(int size, const std::vector<Placed>& pieces) {
    std::string rows;
    for (int rank = 1; rank <= size; ++rank) {
        if (rank > 1) {
            rows += '/';
        }
        int empty = 0;
        for (int file = size; file >= 1; --file) {
            const Placed* here = nullptr;
            for (const Placed& p : pieces) {
                if (p.file == file && p.rank == rank) {
                    here = &p;
                }
            }
            if (here == nullptr) {
                ++empty;
                continue;
            }
            if (empty > 0) {
                rows += std::to_string(empty);
                empty = 0;
            }
            rows += here->letter;
        }
        if (empty > 0) {
            rows += std::to_string(empty);
        }
    }
    return rows;
}

// How many moves of the mover give check: the more there are, the harder the puzzle.
int Difficulty(const Puzzle& puzzle) {
    const ShogiEngine::Kyokumen& pos = puzzle.position.position;
    const int side = puzzle.position.side;
    int checks = 0;
    for (const Te& te : PirotanShogi::MovesOf(pos, side)) {
        ShogiEngine::Kyokumen after = pos;
        ShogiEngine::MoveGenerator::Make(after, side, te);
        checks += PirotanShogi::CanTakeKing(after, side) ? 1 : 0;
    }
    return checks;
}

// One random position around the other side's king in the top-right corner region.
std::string RandomSfen(std::mt19937& random, int size) {
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<Placed> pieces;
    auto occupied = [&pieces](int file, int rank) {
        for (const Placed& p : pieces) {
            if (p.file == file && p.rank == rank) {
                return true;
            }
        }
        return false;
    };
    const int reach = size == 5 ? 5 : 4; // the corner the puzzle is played in
    pieces.push_back({pick(1, reach), pick(1, 2), "k"});
    pieces.push_back({pick(size == 5 ? 1 : 5, size), size, "K"});
    const char* defenders[] = {"g", "s", "p", "n", "l", "b", "r", "g"};
    const char* attackers[] = {"G", "S", "R", "B", "N", "L", "P", "+R", "+B", "G", "S"};
    const int defenderCount = pick(0, 3);
    const int attackerCount = pick(1, 3);
    bool pawn[2] = {false, false};
    for (int i = 0; i < defenderCount + attackerCount; ++i) {
        const bool defender = i < defenderCount;
        const std::string letter = defender ? defenders[pick(0, 7)] : attackers[pick(0, 10)];
        const int file = pick(1, reach);
        const int rank = pick(1, defender ? 3 : reach);
        const bool isPawn = letter == "p" || letter == "P";
        // One pawn a side, so no file holds two.
        if (occupied(file, rank) || (isPawn && pawn[defender ? 1 : 0])) {
            continue;
        }
        pawn[defender ? 1 : 0] = pawn[defender ? 1 : 0] || isPawn;
        pieces.push_back({file, rank, letter});
    }
    const std::string rows = Board(size, pieces);
    const char handKinds[] = {'G', 'S', 'N', 'L', 'B', 'R', 'P'};
    std::string hands;
    const int handCount = pick(0, 2);
    std::set<char> inHand;
    for (int i = 0; i < handCount; ++i) {
        inHand.insert(handKinds[pick(0, 6)]);
    }
    for (char c : {'R', 'B', 'G', 'S', 'N', 'L', 'P'}) {
        if (inHand.count(c) != 0) {
            hands += c;
        }
    }
    return rows + " b " + (hands.empty() ? "-" : hands) + " 1";
}

int Generate(unsigned seed) {
    std::mt19937 random(seed);
    const Plan plans[] = {{5, 12, 8}, {9, 6, 6}};
    std::cout << "# One-move puzzles: SFEN ANSWER, a line each. Written by shogi-puzzles"
              << " generate --seed " << seed << ".\n";
    for (const Plan& plan : plans) {
        std::vector<std::pair<int, std::string>> board, drops;
        std::set<std::string> seen;
        std::map<std::string, int> answers;
        for (int tries = 0; tries < 5000000 && (static_cast<int>(board.size()) < plan.boardMoves ||
                                                static_cast<int>(drops.size()) < plan.drops);
             ++tries) {
            const std::string sfen = RandomSfen(random, plan.size);
            std::istringstream words(sfen);
            std::string b, s, h, p;
            words >> b >> s >> h >> p;
            ShogiEngine::SfenPosition position;
            std::string why;
            if (seen.count(sfen) != 0 || !ShogiEngine::USI::ReadSfen(b, s, h, p, position, why)) {
                continue;
            }
            seen.insert(sfen);
            const std::vector<Te> wins =
                PirotanShogi::WinningMoves(position.position, position.side);
            if (wins.size() != 1) {
                continue;
            }
            const std::string line = sfen + " " + ShogiEngine::USI::TeToUsi(wins[0]);
            Puzzle puzzle;
            if (!PirotanShogi::ReadPuzzleLine(line, puzzle, why) ||
                !PirotanShogi::PuzzleFault(puzzle).empty()) {
                continue;
            }
            // A child looks for the move among the attackers, not the own king.
            if (!wins[0].utu &&
                PirotanShogi::PieceCode::OwnCode(wins[0].koma) == PirotanShogi::PieceCode::kKing) {
                continue;
            }
            const int difficulty = Difficulty(puzzle);
            if (difficulty < 2) {
                continue; // a lone check is no puzzle
            }
            // Variety: one answer text at most twice on a board.
            const std::string answer = ShogiEngine::USI::TeToUsi(wins[0]);
            if (++answers[answer] > 2) {
                continue;
            }
            auto& list = wins[0].utu ? drops : board;
            const int wanted = wins[0].utu ? plan.drops : plan.boardMoves;
            if (static_cast<int>(list.size()) < wanted) {
                list.emplace_back(difficulty, line);
            }
        }
        std::vector<std::pair<int, std::string>> all = board;
        all.insert(all.end(), drops.begin(), drops.end());
        std::stable_sort(all.begin(), all.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : all) {
            std::cout << entry.second << "\n";
        }
    }
    return 0;
}

int Check(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "shogi-puzzles: cannot read " << path << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> faults;
    const std::vector<Puzzle> puzzles = PirotanShogi::ReadPuzzles(text.str(), faults);
    for (const Puzzle& puzzle : puzzles) {
        const std::string fault = PirotanShogi::PuzzleFault(puzzle);
        if (!fault.empty()) {
            faults.push_back(puzzle.sfen + " " + puzzle.answer + ": " + fault);
        }
    }
    for (const std::string& fault : faults) {
        std::cerr << "shogi-puzzles: " << fault << "\n";
    }
    std::cout << puzzles.size() << " puzzles, " << faults.size() << " faults\n";
    return faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "generate") {
        unsigned seed = 1;
        if (args.size() == 3 && args[1] == "--seed") {
            seed = static_cast<unsigned>(std::stoul(args[2]));
        } else if (args.size() != 1) {
            std::cerr << "usage: shogi-puzzles generate [--seed N]\n";
            return 2;
        }
        return Generate(seed);
    }
    if (args.size() == 2 && args[0] == "check") {
        return Check(args[1]);
    }
    std::cerr << "usage: shogi-puzzles generate [--seed N] | check FILE\n";
    return 2;
}
