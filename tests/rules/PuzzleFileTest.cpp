#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/GameSetup.h"
#include "core/Point.h"
#include "core/ShogiUtil.h"
#include "engine/USI.h"
#include "rules/EngineBoard.h"
#include "rules/Puzzle.h"
#include "rules/Shogi.h"
#include "support/board/BoardMoves.h"

namespace PirotanShogi {
namespace {

using ShogiEngine::Te;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Puzzle> ShippedPuzzles() {
    std::vector<std::string> faults;
    std::vector<Puzzle> puzzles = ReadPuzzles(ReadFile(SHOGI_PUZZLE_FILE), faults);
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
    return puzzles;
}

using Square = std::pair<int, int>;
using Step = std::tuple<int, int, int, int, int>; // drop kind (0: board move), from, to

// The moves of the side to move as the board model lists them (destinations and drops),
// in the puzzle's position.
std::set<Step> RulesMoves(const Puzzle& puzzle) {
    GameSetup setup;
    setup.boardType = puzzle.position.boardType;
    Shogi shogi;
    shogi.Initialize(setup, false);
    shogi.turn = puzzle.position.side;
    FillFromEngine(shogi, puzzle.position.position);
    std::set<Step> moves;
    for (const Testing::BoardMove& m : Testing::BoardMovesOf(shogi)) {
        moves.insert({0, m.first.x, m.first.y, m.second.x, m.second.y});
    }
    for (const Koma& k : shogi.GetCurrentPlayer().haveKoma) {
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                if (shogi.CanPutHaveKoma({x, y}, k.type, shogi.IsSenteTurn())) {
                    moves.insert({k.type, -1, -1, x, y});
                }
            }
        }
    }
    return moves;
}

Step StepOf(const Te& te) {
    const Point to = Point::FromEngineSquare(te.to);
    if (te.utu) {
        return {ShogiUtil::ToShogiViewKomaType(te.koma), -1, -1, to.x, to.y};
    }
    const Point from = Point::FromEngineSquare(te.from);
    return {0, from.x, from.y, to.x, to.y};
}

// Every line reads, and in every position the answer is the one move that wins at once by the
// engine, over exactly the moves the board model offers; none is a pawn drop or needs the
// promotion question. The file holds at least 30, on both boards, answered both ways.
TEST(PuzzleFile, EveryAnswerIsTheOneWinningMove) {
    const std::vector<Puzzle> puzzles = ShippedPuzzles();
    EXPECT_GE(puzzles.size(), 30u);
    std::map<BoardType, int> perBoard;
    int drops = 0;
    for (const Puzzle& puzzle : puzzles) {
        SCOPED_TRACE(puzzle.sfen + " " + puzzle.answer);
        EXPECT_EQ(PuzzleFault(puzzle), "");
        ++perBoard[puzzle.position.boardType];
        drops += puzzle.answerTe.utu;

        std::set<Step> engine;
        for (const Te& te : MovesOf(puzzle.position.position, puzzle.position.side)) {
            engine.insert(StepOf(te));
        }
        const std::set<Step> rules = RulesMoves(puzzle);
        EXPECT_EQ(rules, engine);
        EXPECT_EQ(rules.count(StepOf(puzzle.answerTe)), 1u);
    }
    EXPECT_GE(perBoard[BOARD_5], 10);
    EXPECT_GE(perBoard[BOARD_9], 10);
    EXPECT_GE(drops, 5);
    EXPECT_GE(static_cast<int>(puzzles.size()) - drops, 5);
}

// The puzzle check itself: it refuses a position with a second win, with no win, with a king
// that can be taken already and a pawn-drop answer.
TEST(PuzzleFile, TheCheckRefusesBadPuzzles) {
    struct Case {
        const char* name;
        const char* line;
        const char* fault; // the start of the fault
    };
    const Case cases[] = {
        {"good", "k4/g4/G4/4+R/4K b N 1 1d1a", ""},
        {"two wins", "k4/5/G4/4+R/4K b G 1 1d1a", "the moves that win are"},
        {"wrong answer", "k4/g4/G4/4+R/4K b N 1 1d1b", "the moves that win are"},
        {"king in reach", "k4/G4/5/4+R/4K b - 1 5b5a", "a king can be taken"},
        {"pawn drop", "k4/4p/1G1B1/5/4K b P 1 P*5b", "the answer is a pawn drop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Puzzle puzzle;
        std::string why;
        ASSERT_TRUE(ReadPuzzleLine(c.line, puzzle, why)) << why;
        EXPECT_EQ(PuzzleFault(puzzle).rfind(c.fault, 0), 0u) << PuzzleFault(puzzle);
    }
    for (const char* bad : {"k4/g4/G4/4+R/4K b N 1", "k4/g4/G4/4+R/4K b N 1 1d1a extra",
                            "k4/g4/G4/4+R/4K b N 1 2d2a", "k4/g4/G4/4+R b N 1 1d1a"}) {
        Puzzle puzzle;
        std::string why;
        EXPECT_FALSE(ReadPuzzleLine(bad, puzzle, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

// Runs fairy-stockfish on the commands and returns what it wrote.
std::string RunFairyStockfish(const std::string& program, const std::string& commands) {
    char path[] = "/tmp/shogi-puzzles-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        ADD_FAILURE() << "no temporary file";
        return std::string();
    }
    close(fd);
    std::ofstream(path) << commands << "quit\n";
    std::string output;
    if (FILE* pipe = popen((program + " < " + path).c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        EXPECT_EQ(pclose(pipe), 0);
    }
    unlink(path);
    return output;
}

// The answers of `go perft 1`, in order: for each, its legal moves.
std::vector<std::vector<std::string>> PerftAnswers(const std::string& output) {
    std::vector<std::vector<std::string>> answers(1);
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Nodes searched:", 0) == 0) {
            answers.emplace_back();
        } else if (line.size() > 3 && line.find(": 1") != std::string::npos) {
            answers.back().push_back(line.substr(0, line.find(':')));
        }
    }
    answers.pop_back();
    return answers;
}

// Standard shogi agrees, by an engine of its own: after the answer the other side has no
// legal move, and after any other legal move it has one. The 9 x 9 puzzles are played as
// shogi, and the 5 x 5 ones without lances and knights as minishogi (standard shogi's rules
// on a 5 x 5 board, which has neither).
TEST(PuzzleFile, AnswersMateByFairyStockfish) {
    const std::string program = "/usr/games/fairy-stockfish";
    if (std::ifstream(program).fail()) {
        GTEST_SKIP() << program << " is not installed (Debian package fairy-stockfish)";
    }
    const std::vector<Puzzle> all = ShippedPuzzles();
    for (const auto& [board, variant] :
         {std::pair{BOARD_9, "shogi"}, std::pair{BOARD_5, "minishogi"}}) {
        SCOPED_TRACE(variant);
        const std::string setUp =
            std::string("usi\nsetoption name UCI_Variant value ") + variant + "\nisready\n";
        std::vector<Puzzle> puzzles;
        std::string listing = setUp;
        for (const Puzzle& puzzle : all) {
            // Minishogi has no lances and no knights.
            const bool minishogi = puzzle.sfen.find_first_of("lnLN") == std::string::npos;
            if (puzzle.position.boardType == board && (board == BOARD_9 || minishogi)) {
                puzzles.push_back(puzzle);
                listing += "position sfen " + puzzle.sfen + "\ngo perft 1\n";
            }
        }
        ASSERT_FALSE(puzzles.empty());
        const auto legal = PerftAnswers(RunFairyStockfish(program, listing));
        ASSERT_EQ(legal.size(), puzzles.size());

        std::string replies = setUp;
        std::vector<std::pair<size_t, std::string>> asked;
        for (size_t i = 0; i < puzzles.size(); ++i) {
            SCOPED_TRACE(puzzles[i].sfen);
            EXPECT_EQ(std::count(legal[i].begin(), legal[i].end(), puzzles[i].answer), 1);
            for (const std::string& move : legal[i]) {
                replies += "position sfen " + puzzles[i].sfen + " moves " + move + "\ngo perft 1\n";
                asked.emplace_back(i, move);
            }
        }
        const auto after = PerftAnswers(RunFairyStockfish(program, replies));
        ASSERT_EQ(after.size(), asked.size());
        for (size_t k = 0; k < asked.size(); ++k) {
            const Puzzle& puzzle = puzzles[asked[k].first];
            SCOPED_TRACE(puzzle.sfen + " moves " + asked[k].second);
            EXPECT_EQ(after[k].empty(), asked[k].second == puzzle.answer);
        }
    }
}

} // namespace
} // namespace PirotanShogi
