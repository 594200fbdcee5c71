#include "usi/UsiLoop.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "core/MoveText.h"
#include "engine/CShogiEngine.h"
#include "engine/Search.h"
#include "engine/USI.h"

namespace {

// Feeds the lines to a fresh loop and returns everything it wrote once its last search has
// answered.
std::string Session(const std::vector<std::string>& lines) {
    std::ostringstream out;
    {
        ShogiUsi::UsiLoop loop(out);
        for (const std::string& line : lines) {
            if (!loop.HandleLine(line)) {
                break;
            }
        }
    }
    return out.str();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(UsiTool, HandshakeSearchAndPerft) {
    // A command that needs the engine waits for the search before it; quit does not.
    const std::string out = Session({"usi", "isready", "position startpos", "go depth 2",
                                     "go perft 2", "position startpos", "quit", "go perft 1"});
    EXPECT_TRUE(Contains(out, "id name "));
    EXPECT_TRUE(Contains(out, "option name BoardType type spin default 3 min 0 max 3"));
    EXPECT_TRUE(Contains(out, "usiok\nreadyok\n"));
    EXPECT_TRUE(Contains(out, "info depth 1 score cp 0 nodes 31 "));
    EXPECT_TRUE(Contains(out, "info depth 2 score cp "));
    EXPECT_TRUE(Contains(out, "bestmove "));
    EXPECT_TRUE(Contains(out, "perft 2 900\n"));
    EXPECT_FALSE(Contains(out, "perft 1 ")); // nothing after quit
}

TEST(UsiTool, OptionsAndMoves) {
    const std::string out = Session({
        "setoption name BoardType value 0",
        "go perft 1",
        "position startpos moves 2d2b 1a1b", // the king steps next to the rook
        "go depth 1",
        "setoption name BoardType value 3",
        "setoption name FirstSide value 1",
        "position startpos moves 3c3d",
        "go perft 1",
    });
    EXPECT_TRUE(Contains(out, "info string forced win\nbestmove 2b1b\n"));
    EXPECT_TRUE(Contains(out, "perft 1 30\n"));
}

TEST(UsiTool, MalformedInputChangesNothing) {
    const std::string out = Session({
        "position startpos moves 7g7f",
        "position startpos moves 7g7f zz 8c8d",
        "position sfen lnsgkgsnl/9 b - 1",
        "setoption name BoardType value 7",
        "setoption name Strength value 3",
        "setoption name Handicap",
        "go depth 0",
        "go depth x",
        "go perft 99",
        "bench 0",
        "frobnicate",
        "go perft 1",
    });
    EXPECT_TRUE(Contains(out, "info string bad move 2 'zz'"));
    EXPECT_TRUE(Contains(out, "info string BoardType must be 0..3, not 7"));
    EXPECT_TRUE(Contains(out, "info string unknown option: Strength"));
    EXPECT_TRUE(Contains(out, "info string unknown command: frobnicate"));
    // Still the position after 7g7f: side 1 has its 30 opening moves.
    EXPECT_TRUE(Contains(out, "perft 1 30\n"));
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.rfind("info string ", 0) == 0 || line.rfind("perft ", 0) == 0) << line;
    }
}

// Random lines, half of them built from the tool's own words, never crash the tool or leave
// it unable to answer.
TEST(UsiTool, RandomLines) {
    std::mt19937 rng(11);
    const char* const words[] = {"usi",        "isready",   "position", "startpos",  "moves",
                                 "go",         "depth",     "perft",    "setoption", "name",
                                 "value",      "BoardType", "Handicap", "FirstSide", "7g7f",
                                 "P*5e",       "1a1b",      "2d2b",     "0",         "1",
                                 "2",          "3",         "18",       "-1",        "99999999999",
                                 "usinewgame", "\t",        "+",        "*"};
    std::ostringstream out;
    ShogiUsi::UsiLoop loop(out);
    for (int i = 0; i < 1500; ++i) {
        std::string line;
        const int n = static_cast<int>(rng() % 8);
        for (int w = 0; w < n; ++w) {
            if (rng() % 3 != 0) {
                line += words[rng() % (sizeof(words) / sizeof(words[0]))];
            } else {
                const int len = static_cast<int>(rng() % 6);
                for (int c = 0; c < len; ++c) {
                    line += static_cast<char>(1 + rng() % 255);
                }
            }
            line += ' ';
        }
        if (line.rfind("quit", 0) == 0) {
            continue;
        }
        // Keep searches small: at most depth 2 and perft 2.
        if (line.find("depth") != std::string::npos || line.find("perft") != std::string::npos) {
            std::istringstream in(line);
            std::string a, b, c;
            in >> a >> b >> c;
            if (a == "go" && (c == "3" || c == "18")) {
                continue;
            }
        }
        ASSERT_TRUE(loop.HandleLine(line));
    }
    loop.Finish();
    out.str("");
    loop.HandleLine("isready");
    EXPECT_EQ(out.str(), "readyok\n");
}

// Every text of the move shape tried on the 9x9 start: exactly the 30 moves the pieces have
// are accepted (the engine's generator lists them); every other one is refused.
TEST(UsiLoop, FromTheStartOnlyThePiecesMovesAreAccepted) {
    using PirotanShogi::UsiSquare;
    namespace MoveText = PirotanShogi::MoveText;
    std::ostringstream out;
    ShogiUsi::UsiLoop loop(out);
    std::vector<std::string> texts;
    for (int from = 0; from < 81; ++from) {
        for (int to = 0; to < 81; ++to) {
            for (const bool promote : {false, true}) {
                texts.push_back(MoveText::BoardMove(UsiSquare{from % 9 + 1, from / 9 + 1},
                                                    UsiSquare{to % 9 + 1, to / 9 + 1}, promote));
            }
        }
    }
    for (int kind = 1; kind <= 7; ++kind) {
        for (int to = 0; to < 81; ++to) {
            texts.push_back(MoveText::Drop(kind, UsiSquare{to % 9 + 1, to / 9 + 1}));
        }
    }
    std::set<std::string> accepted;
    for (const std::string& text : texts) {
        const size_t before = out.str().size();
        loop.HandleLine("position startpos moves " + text);
        if (out.str().size() == before) {
            accepted.insert(text);
        }
    }
    loop.HandleLine("position startpos");
    std::set<std::string> generated;
    ShogiEngine::Te moves[ShogiEngine::Search::kMaxMoves];
    int count = 0;
    ShogiEngine::Search::GenerateUtu(0, count, moves);
    ShogiEngine::Search::GenerateMove(0, count, moves);
    for (int i = 0; i < count; ++i) {
        generated.insert(ShogiEngine::USI::TeToUsi(moves[i]));
    }
    EXPECT_EQ(generated.size(), 30u);
    EXPECT_EQ(accepted, generated);
}
