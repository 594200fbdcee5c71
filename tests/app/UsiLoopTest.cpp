#include "usi/UsiLoop.h"

#include "usi/Clock.h"
#include "usi/GoLimits.h"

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

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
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

// The node count of `bench` is deterministic: it changes only when the CPU's play does, and a
// change that means to alter the play updates the figure here and says so.
TEST(UsiTool, BenchNodeCountIsPinned) {
    const std::string out = Session({"bench"});
    EXPECT_TRUE(Contains(out, "\nbench nodes 21399786 time_ms ")) << out;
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
    ShogiEngine::Search::GenerateUtu(ShogiEngine::Kyokumen::GetInstance(), 0, count, moves);
    ShogiEngine::Search::GenerateMove(ShogiEngine::Kyokumen::GetInstance(), 0, count, moves);
    for (int i = 0; i < count; ++i) {
        generated.insert(ShogiEngine::USI::TeToUsi(moves[i]));
    }
    EXPECT_EQ(generated.size(), 30u);
    EXPECT_EQ(accepted, generated);
}

// The go line read token by token and the bound it gives the search: the side to move's
// time left (0 when not given) plus byoyomi and increment, less 200 ms or a twentieth;
// movetime likewise, the earlier of the two when both are given.
TEST(UsiGo, LimitsAndTheirBound) {
    struct Case {
        const char* line;
        int side;
        long long clockMs;
        uint64_t nodes;
    };
    const Case bounded[] = {
        {"go btime 60000 wtime 60000 byoyomi 3000", 0, 63000 - 3150, 0},
        {"go byoyomi 1000", 0, 800, 0},
        {"go wtime 60000 byoyomi 1000", 0, 800, 0}, // black's clock is not given: 0 left
        {"go wtime 60000 byoyomi 1000", 1, 61000 - 3050, 0},
        {"go btime 60000 wtime 60000 binc 2000 winc 5000", 1, 65000 - 3250, 0},
        {"go btime 0 wtime 0", 0, 1, 0},
        {"go btime -500 wtime 0", 0, 1, 0},
        {"go movetime 5000", 1, 4750, 0},
        {"go btime 100000 wtime 100000 movetime 1000", 0, 800, 0},
        {"go ponder btime 1000 wtime 1000", 0, 800, 0},
        {"go nodes 5000", 0, 0, 5000},
        {"go depth 3 byoyomi 1000 nodes 7", 0, 800, 7},
        {"go infinite nodes 9", 0, 0, 9},
        {"go", 0, 0, 0},
        {"go depth 5", 1, 0, 0},
    };
    for (const Case& c : bounded) {
        SCOPED_TRACE(c.line);
        ShogiUsi::GoLimits limits;
        std::string why;
        ASSERT_TRUE(ShogiUsi::ReadGoLimits(Words(c.line), limits, why)) << why;
        const ShogiUsi::SearchBound bound = ShogiUsi::BoundOf(limits, c.side);
        EXPECT_EQ(bound.clockMs, c.clockMs);
        EXPECT_EQ(bound.nodes, c.nodes);
    }
    const std::pair<const char*, const char*> refused[] = {
        {"go btime", "btime needs milliseconds, not ''"},
        {"go btime x", "btime needs milliseconds, not 'x'"},
        {"go nodes 0", "nodes needs a count of at least 1, not '0'"},
        {"go depth 6", "depth must be 1..5, not '6'"},
        {"go perft 9", "perft must be 1..8, not '9'"},
        {"go perft 3 depth 2", "perft takes no other limit"},
        {"go infinite byoyomi 1000", "infinite takes no clock"},
        {"go ponder infinite", "infinite takes no ponder"},
        {"go btime 1 btime 2", "btime is given twice"},
        {"go searchmoves 7g7f", "unknown go token 'searchmoves'"},
    };
    for (const auto& [line, why] : refused) {
        ShogiUsi::GoLimits limits;
        std::string reason;
        EXPECT_FALSE(ShogiUsi::ReadGoLimits(Words(line), limits, reason)) << line;
        EXPECT_EQ(reason, why) << line;
    }
    // The loop says why and starts nothing.
    EXPECT_EQ(Session({"go depth 6", "go mate 5"}),
              "info string go refused: depth must be 1..5, not '6'\ncheckmate notimplemented\n");
}

// Working out the principal variation changes no node count: the last info line counts the
// nodes the game's CPU search of that level counts, and its answer is the CPU's move.
TEST(UsiGo, ThePrincipalVariationCountsNoNodes) {
    const char* const moves = "7g7f 3c3d 2g2f 8c8d 2f2e 8d8e 6i7h 4a3b 2e2d 2c2d 2h2d";
    for (const int level : {3, 4}) {
        const std::string out = Session(
            {std::string("position startpos moves ") + moves, "go depth " + std::to_string(level)});
        const size_t last = out.rfind("info depth " + std::to_string(level) + " ");
        ASSERT_NE(last, std::string::npos) << out;
        std::istringstream info(out.substr(last));
        std::string word;
        uint64_t nodes = 0;
        while (info >> word && word != "nodes") {
        }
        info >> nodes;

        ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
        ShogiEngine::EngineGame game;
        std::istringstream list(moves);
        for (std::string m; list >> m;) {
            game.moves.push_back(m);
        }
        ASSERT_TRUE(engine.SetUp(game, level));
        ASSERT_TRUE(engine.CommandGo());
        EXPECT_EQ(nodes, engine.nodes) << "level " << level;
        EXPECT_TRUE(Contains(out, "bestmove " + ShogiEngine::USI::TeToUsi(engine.bestTe) + " "))
            << out;
    }
}

// The game itself allows a mate by a pawn drop (its CPU sees the win in it); the USI tool
// never answers it, nor shows it in a line.
TEST(UsiGo, APawnDropMateIsTheGamesWinButNeverTheToolsAnswer) {
    const char* const sfen = "8k/9/p5NG1/9/9/9/9/9/K8 b P 1";
    ShogiEngine::SfenPosition read;
    std::string why;
    ASSERT_TRUE(ShogiEngine::USI::ReadSfen("8k/9/p5NG1/9/9/9/9/9/K8", "b", "P", "1", read, why));
    ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
    ShogiEngine::EngineGame game;
    game.boardType = read.boardType;
    game.start = ShogiEngine::StartPosition{read.position, read.side};
    ASSERT_TRUE(engine.SetUp(game, 2));
    EXPECT_FALSE(engine.CommandGo());
    EXPECT_EQ(engine.result, ShogiEngine::SideToMoveWins); // P*1b: the king cannot escape

    for (const char* go : {"go depth 1", "go depth 2", "go depth 4", "go byoyomi 2000"}) {
        const std::string out = Session({std::string("position sfen ") + sfen, go});
        SCOPED_TRACE(go);
        EXPECT_FALSE(Contains(out, "P*1b")) << out;
        const size_t at = out.find("bestmove ");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string move = out.substr(at + 9, out.find_first_of(" \n", at + 9) - at - 9);
        EXPECT_NE(move, "resign");
        EXPECT_EQ(Session({std::string("position sfen ") + sfen + " moves " + move}), "");
    }
}

// Level 0 is the first CPU: it answers at once with a move standard shogi allows (never the
// pawn-drop mate the game would allow), and the GUI can play it back.
TEST(UsiGo, LevelZeroIsTheFirstCpu) {
    EXPECT_TRUE(Contains(Session({"usi"}), "option name Level type spin default 5 min 0 max "));
    const std::string sfen = "position sfen 8k/9/p5NG1/9/9/9/9/9/K8 b P 1";
    const std::string startpos = "position startpos moves 7g7f 3c3d";
    for (const std::string& position : {sfen, startpos}) {
        const std::string then = position.find(" moves ") == std::string::npos ? " moves " : " ";
        SCOPED_TRACE(position);
        const std::string out = Session({"setoption name Level value 0", position, "go"});
        EXPECT_FALSE(Contains(out, "info string")) << out;
        EXPECT_FALSE(Contains(out, "P*1b")) << out;
        const size_t at = out.find("bestmove ");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string move = out.substr(at + 9, out.find_first_of(" \n", at + 9) - at - 9);
        EXPECT_NE(move, "resign");
        EXPECT_EQ(Session({position + then + move}), "");
        // The same position gives the same move.
        EXPECT_EQ(Session({"setoption name Level value 0", position, "go"}), out);
    }
}
