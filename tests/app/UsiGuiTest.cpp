// shogi-usi driven as a shogi GUI drives it: a child process, lines on its standard input,
// answers read from its standard output.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "UsiChild.h"

namespace {

using UsiTesting::HasLineStarting;
using UsiTesting::LineStarting;
using UsiTesting::UsiChild;
using Lines = std::vector<std::string>;

// The move of the bestmove line, without its ponder move.
std::string BestMove(const Lines& lines) {
    const std::string line = LineStarting(lines, "bestmove ");
    return line.empty() ? std::string() : line.substr(9, line.find(' ', 9) - 9);
}

std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l + "\n";
    }
    return text;
}

// Whether the position command (with its moves) is accepted: no answer at all.
bool Accepted(UsiChild& usi, const std::string& position) {
    return usi.Exchange({position}).empty();
}

// A heavy level-5 search: both kings alone with every other piece in hand, about ten
// seconds at level 5 while depth 4 takes well under one.
const char* const kHeavy = "position sfen 4k4/9/9/9/9/9/9/9/4K4 b RB2G2S2N2L9Prb2g2s2n2l9p 1";

TEST(UsiGui, TheExchangeOfAGuiGame) {
    UsiChild usi;
    ASSERT_TRUE(usi.Started());
    usi.Send("usi");
    const Lines hello = usi.ReadUntil("usiok");
    EXPECT_TRUE(HasLineStarting(hello, "id name "));
    EXPECT_TRUE(HasLineStarting(hello, "option name Level type spin default 5 min 0 max 8"));
    // Options every GUI sends, the new game and the position: no answer but readyok.
    EXPECT_EQ(Joined(usi.Exchange({"setoption name USI_Hash value 256",
                                   "setoption name USI_Ponder value false", "usinewgame",
                                   "position startpos moves 7g7f 3c3d"})),
              "");
    const std::string position = "position startpos moves 7g7f 3c3d";
    const char* const clockForms[] = {
        "go btime 60000 wtime 60000 byoyomi 3000",
        "go btime 60000 wtime 60000 binc 2000 winc 2000",
        "go movetime 5000",
        "go nodes 200000",
        "go",
    };
    for (const char* go : clockForms) {
        usi.Send(position);
        usi.Send(go);
        const Lines answer = usi.ReadUntil("bestmove");
        EXPECT_FALSE(HasLineStarting(answer, "info string")) << go << "\n" << Joined(answer);
        const std::string move = BestMove(answer);
        ASSERT_FALSE(move.empty()) << go;
        EXPECT_TRUE(Accepted(usi, position + " " + move)) << go << ": " << move;
    }
    // A ponder answers only after ponderhit; an infinite search only after stop.
    usi.Send(position);
    usi.Send("go ponder btime 60000 wtime 60000 byoyomi 3000");
    const Lines pondering = usi.Exchange({});
    EXPECT_FALSE(HasLineStarting(pondering, "bestmove")) << Joined(pondering);
    usi.Send("ponderhit");
    EXPECT_FALSE(BestMove(usi.ReadUntil("bestmove")).empty());
    usi.Send("go infinite");
    usi.Send("stop");
    EXPECT_FALSE(BestMove(usi.ReadUntil("bestmove")).empty());
    // The end of the game, and what a GUI may send besides: no answer.
    EXPECT_EQ(Joined(usi.Exchange({"gameover win", "ponderhit", "debug on", "register later"})),
              "");
    usi.Send("quit");
    EXPECT_EQ(usi.CloseAndWait(), 0);
}

// The strong levels take the clocks a GUI sends and report their search line by line.
TEST(UsiGui, TheStrongLevelsPlayToTheClocks) {
    UsiChild usi;
    usi.Send("setoption name Level value 9");
    EXPECT_TRUE(HasLineStarting(usi.Exchange({}), "info string Level must be 0..8"));
    const std::string position = "position startpos moves 7g7f 3c3d 2g2f";
    for (const char* level : {"6", "8"}) {
        usi.Send(std::string("setoption name Level value ") + level);
        usi.Send(position);
        usi.Send("go btime 0 wtime 0 byoyomi 1000");
        const Lines answer = usi.ReadUntil("bestmove");
        EXPECT_TRUE(HasLineStarting(answer, "info depth 3 score cp ")) << Joined(answer);
        bool full = false;
        for (const std::string& line : answer) {
            full = full || (line.find(" nodes ") != std::string::npos &&
                            line.find(" pv ") != std::string::npos);
        }
        EXPECT_TRUE(full) << Joined(answer);
        const std::string move = BestMove(answer);
        ASSERT_FALSE(move.empty()) << level;
        EXPECT_TRUE(Accepted(usi, position + " " + move)) << level << ": " << move;
    }
    // Until stop, when the answer waits for it.
    usi.Send(position);
    usi.Send("go infinite");
    EXPECT_TRUE(HasLineStarting(usi.ReadUntil("info depth 6"), "info depth 6"));
    usi.Send("stop");
    EXPECT_FALSE(BestMove(usi.ReadUntil("bestmove")).empty());
}

// The Level option is the level of every clock-based go: the same move as go depth N.
TEST(UsiGui, ClockBasedGoSearchesAtTheLevel) {
    UsiChild usi;
    const std::string position =
        "position startpos moves 7g7f 3c3d 2g2f 8c8d 2f2e 8d8e 6i7h 4a3b 2e2d 2c2d 2h2d";
    for (const int level : {2, 3, 4}) {
        usi.Send("setoption name Level value " + std::to_string(level));
        usi.Send(position);
        usi.Send("go btime 600000 wtime 600000 byoyomi 10000");
        const std::string clocked = BestMove(usi.ReadUntil("bestmove"));
        usi.Send("go depth " + std::to_string(level));
        EXPECT_EQ(BestMove(usi.ReadUntil("bestmove")), clocked) << "level " << level;
    }
}

// The clocks bound a search that would outlast them: the move of the last completed depth.
TEST(UsiGui, TheClocksCutALevelFiveSearchShort) {
    UsiChild usi;
    usi.Send(kHeavy);
    usi.Send("go btime 100 wtime 100 byoyomi 0");
    const Lines answer = usi.ReadUntil("bestmove");
    EXPECT_TRUE(HasLineStarting(answer, "info depth 1 ")) << Joined(answer);
    EXPECT_FALSE(HasLineStarting(answer, "info depth 5 ")) << Joined(answer);
    EXPECT_EQ(Joined(usi.Exchange({std::string(kHeavy) + " moves " + BestMove(answer)})), "")
        << Joined(answer);

    // A ponder is not bound while it ponders, and is from ponderhit on.
    usi.Send("go ponder btime 100 wtime 100 byoyomi 0");
    const Lines pondering = usi.ReadUntil("info depth 4");
    EXPECT_FALSE(HasLineStarting(pondering, "bestmove")) << Joined(pondering);
    usi.Send("ponderhit");
    const Lines hit = usi.ReadUntil("bestmove");
    EXPECT_FALSE(HasLineStarting(hit, "info depth 5 ")) << Joined(hit);
    EXPECT_FALSE(BestMove(hit).empty());
}

TEST(UsiGui, StopAndIsreadyAreAnsweredDuringASearch) {
    UsiChild usi;
    // An infinite search holds its answer after its last iteration until stop.
    usi.Send("go infinite");
    EXPECT_TRUE(HasLineStarting(usi.ReadUntil("info depth 5"), "info depth 5"));
    const Lines waiting = usi.Exchange({});
    EXPECT_FALSE(HasLineStarting(waiting, "bestmove")) << Joined(waiting);
    usi.Send("stop");
    EXPECT_FALSE(BestMove(usi.ReadUntil("bestmove")).empty());

    // A level-5 search: isready is answered while it runs, stop ends it with the move of
    // the last completed iteration.
    usi.Send(kHeavy);
    usi.Send("go btime 3600000 wtime 3600000 byoyomi 60000");
    const Lines early = usi.ReadUntil("info depth 4");
    ASSERT_TRUE(HasLineStarting(early, "info depth 4")) << Joined(early);
    const size_t pvAt = early.back().find(" pv ") + 4;
    const std::string pv = early.back().substr(pvAt, early.back().find(' ', pvAt) - pvAt);
    const Lines during = usi.Exchange({});
    EXPECT_FALSE(HasLineStarting(during, "bestmove")) << Joined(during);
    usi.Send("stop");
    const Lines stopped = usi.ReadUntil("bestmove");
    EXPECT_FALSE(HasLineStarting(stopped, "info depth 5")) << Joined(stopped);
    EXPECT_EQ(BestMove(stopped), pv);

    // perft 7 of the start would run for minutes.
    usi.Send("position startpos");
    usi.Send("go perft 7");
    const Lines counting = usi.Exchange({});
    EXPECT_FALSE(HasLineStarting(counting, "perft 7")) << Joined(counting);
    usi.Send("stop");
    EXPECT_TRUE(HasLineStarting(usi.ReadUntil("info string perft 7 stopped"),
                                "info string perft 7 stopped"));
    // Still at the start: the count of one ply.
    usi.Send("go perft 1");
    EXPECT_EQ(usi.ReadUntil("perft 1").back(), "perft 1 30");

    // quit ends a search under way at once.
    usi.Send(kHeavy);
    usi.Send("go infinite");
    usi.ReadUntil("info depth 4");
    usi.Send("quit");
    EXPECT_EQ(usi.CloseAndWait(), 0);
}

// A set-up position gives what the same position reached by moves gives.
TEST(UsiGui, SfenPositionsMatchThePositionsReachedByMoves) {
    struct Case {
        const char* options; // setoption lines before the startpos form, ';' between them
        const char* moves;
        const char* sfen;
    };
    const Case cases[] = {
        {"", "", "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1"},
        {"setoption name Handicap value 2", "",
         "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/7R1/LNSGKGSNL b - 1"},
        {"", "7g7f 3c3d 8h2b+ 3a2b",
         "lnsgkg1nl/1r5s1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/7R1/LNSGKGSNL b Bb 5"},
        {"", "7g7f 3c3d 8h2b+ 3a2b B*4e",
         "lnsgkg1nl/1r5s1/pppppp1pp/6p2/5B3/2P6/PP1PPPPPP/7R1/LNSGKGSNL w b 6"},
        {"setoption name BoardType value 1", "", "rbsgk/4p/5/P4/KGSBR b - 1"},
        {"setoption name BoardType value 2", "", "sgkgs/5/1ppp1/1PPP1/5/SGKGS b - 1"},
        {"setoption name BoardType value 0", "", "srgk/4/4/KGRS b - 1"},
    };
    for (const Case& c : cases) {
        UsiChild usi;
        std::string options = c.options;
        if (!options.empty()) {
            usi.Send(options);
        }
        const std::string byMoves =
            std::string("position startpos") + (*c.moves ? std::string(" moves ") + c.moves : "");
        const std::string bySfen = std::string("position sfen ") + c.sfen;
        std::string perft[2];
        std::string move[2];
        for (int i = 0; i < 2; ++i) {
            usi.Send(i == 0 ? byMoves : bySfen);
            usi.Send("go perft 3");
            perft[i] = usi.ReadUntil("perft 3").back();
            usi.Send("go depth 3");
            move[i] = BestMove(usi.ReadUntil("bestmove"));
        }
        EXPECT_EQ(perft[0].rfind("perft 3 ", 0), 0u) << perft[0];
        EXPECT_EQ(perft[1], perft[0]) << c.sfen;
        EXPECT_EQ(move[1], move[0]) << c.sfen;
        // The moves go on from a set-up position as from any other.
        EXPECT_TRUE(Accepted(usi, bySfen + " moves " + move[0])) << c.sfen << " " << move[0];
    }
}

TEST(UsiGui, MalformedSfensAreRefusedAndThePositionStays) {
    struct Case {
        const char* sfen;
        const char* fault;
    };
    const Case cases[] = {
        {"lnsgkgsnl/1r5b1/pppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", "row 3 has 8"},
        {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNLL b - 1", "longer than 9"},
        {"lnsgkgsnl/1r5b1/ppppppppp/9/4k4/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", "second king"},
        {"4k3P/9/9/9/9/9/9/9/4K4 b - 1", "can never leave"},
        {"4k4/9/9/9/9/9/9/9/4X4 b - 1", "unknown piece letter 'X'"},
        {"4k4/9/9/9/9/9/9/9/3+GK4 b - 1", "cannot be promoted"},
        {"4k4/9/9/9/9/9/9/9/9 b - 1", "b has no king"},
        {"4k4/9/9/9/9/9/9/9/4K4 b K 1", "unknown hand letter 'K'"},
        {"4k4/9/9/9/9/9/9/9/4K4 b 99999999999P 1", "hand count"},
        {"4k4/9/9/9/9/9/9/9/4K4 b 10P9p 1", "pieces of kind 1"},
        {"4k4/9/9/9/9/9/9/9/4K4 b 3R 1", "of kind 7"},
        {"4k4/9/9/9/9/9/9/9/4K4 x - 1", "b or w"},
        {"4k4/9/9/9/9/9/9/9/4K4 b - 99999999999", "move number"},
        {"4k4/9/9/9/9/9/9/9/4K4 b - x", "move number"},
        {"k3/4/4/4/3K b - 1", "4x5 is none of"},
    };
    UsiChild usi;
    usi.Send("position startpos moves 7g7f");
    for (const Case& c : cases) {
        const Lines answer = usi.Exchange({std::string("position sfen ") + c.sfen});
        ASSERT_EQ(answer.size(), 1u) << c.sfen << "\n" << Joined(answer);
        EXPECT_EQ(answer[0].rfind("info string sfen refused: ", 0), 0u) << answer[0];
        EXPECT_NE(answer[0].find(c.fault), std::string::npos) << answer[0];
        EXPECT_NE(answer[0].find("position unchanged"), std::string::npos) << answer[0];
    }
    usi.Send("position sfen 4k4/9/9/9/9/9/9/9/4K4");
    usi.Send("go perft 1");
    const Lines tail = usi.ReadUntil("perft 1");
    EXPECT_TRUE(HasLineStarting(tail, "info string usage: position")) << Joined(tail);
    EXPECT_EQ(tail.back(), "perft 1 30"); // still after 7g7f: the top side's 30 moves
}

// Moves are judged as the game records them: by the pieces' rules in the position reached.
TEST(UsiGui, OnlyMovesThePositionAllowsAreAccepted) {
    struct Case {
        const char* move; // played after 7g7f, the top side to move
        const char* answer;
    };
    const Case refused[] = {
        {"5a7b", "bad move 2 '5a7b' is not a move of that piece"},   // no piece has that shape
        {"1a1g+", "bad move 2 '1a1g+' is not a move of that piece"}, // a lance through pawns
        {"P*5e", "bad move 2 'P*5e' drops a piece the side to move does not hold"},
        {"2g2f", "bad move 2 '2g2f' does not start on a piece of the side to move"},
        {"3c3d+", "bad move 2 '3c3d+' promotes where no promotion is possible"},
        {"3c3d zz", "bad move 3 'zz' is not a move text"},
    };
    UsiChild usi;
    usi.Send("position startpos moves 7g7f");
    for (const Case& c : refused) {
        const Lines answer = usi.Exchange({std::string("position startpos moves 7g7f ") + c.move});
        ASSERT_EQ(answer.size(), 1u) << c.move << "\n" << Joined(answer);
        EXPECT_EQ(answer[0], std::string("info string ") + c.answer + "; position unchanged");
    }
    const Lines nul = usi.Exchange({std::string("position startpos moves 7g7f 3c3d\0zz", 37)});
    EXPECT_EQ(Joined(nul), "info string line refused: it holds a control character\n");
    usi.Send("go perft 1");
    EXPECT_EQ(usi.ReadUntil("perft 1").back(), "perft 1 30"); // still after 7g7f

    // A silver leaving the zone may promote, though the engine's generator never offers it;
    // a knight must promote on the last two rows.
    const std::string silver = "position sfen 4k4/9/2S6/9/9/9/9/9/4K4 b - 1 moves ";
    EXPECT_TRUE(Accepted(usi, silver + "7c6d+"));
    usi.Send("go perft 2");
    const std::string promoted = usi.ReadUntil("perft 2").back();
    usi.Send("position sfen 4k4/9/9/3+S5/9/9/9/9/4K4 w - 2");
    usi.Send("go perft 1");
    usi.Send(silver + "7c6d+");
    usi.Send("go perft 2");
    EXPECT_EQ(usi.ReadUntil("perft 2").back(), promoted);
    EXPECT_TRUE(Accepted(usi, silver + "7c6d"));
    EXPECT_TRUE(Accepted(usi, "position sfen 4k4/9/9/2N6/9/9/9/9/4K4 b - 1 moves 7d6b+"));
    EXPECT_EQ(Joined(usi.Exchange({"position sfen 4k4/9/9/2N6/9/9/9/9/4K4 b - 1 moves 7d6b"})),
              "info string bad move 1 '7d6b' leaves a piece unpromoted where it must promote; "
              "position unchanged\n");
}

// A search that finds a forced king capture answers a move that keeps the win.
TEST(UsiGui, AForcedWinIsAnsweredWithAWinningMove) {
    struct Case {
        const char* sfen;
        const char* go;
        const char* move; // expected, "" for any move that wins
    };
    const Case cases[] = {
        {"4k4/4R4/9/9/9/9/9/9/4K4 b - 1", "go depth 1", "5b5a"}, // the king capture itself
        {"4k4/9/4P4/9/9/9/9/9/4K4 b G 1", "go depth 3", "G*5b"}, // after it every answer loses
        {"4k4/9/4P4/9/9/9/9/9/4K4 b G 1", "go btime 60000 wtime 60000 byoyomi 1000", "G*5b"},
        {"4k4/9/9/9/9/9/9/9/4K4 b 2GS 1", "go depth 5", ""}, // a win in three moves
    };
    for (const Case& c : cases) {
        UsiChild usi;
        usi.Send(std::string("position sfen ") + c.sfen);
        usi.Send(c.go);
        const Lines answer = usi.ReadUntil("bestmove");
        ASSERT_GE(answer.size(), 2u) << c.sfen;
        EXPECT_EQ(answer[answer.size() - 2], "info string forced win") << Joined(answer);
        const std::string move = BestMove(answer);
        if (*c.move) {
            EXPECT_EQ(move, c.move);
        }
        if (move != "5b5a") {
            // After the move the other side has lost: every answer gives up its king.
            ASSERT_TRUE(Accepted(usi, std::string("position sfen ") + c.sfen + " moves " + move))
                << move;
            usi.Send("go depth 4");
            EXPECT_EQ(BestMove(usi.ReadUntil("bestmove")), "resign") << c.sfen << " " << move;
        }
    }
}

// After a refused position the GUI shows a position the engine does not have: every search
// says why and resigns (a ponder or an infinite search only once stopped) until a position
// is accepted.
TEST(UsiGui, AfterARefusedPositionTheSearchesResign) {
    UsiChild usi;
    usi.Send("position startpos moves 7g7f");
    const struct {
        const char* position;
        const char* why;
    } refused[] = {
        {"position sfen 4k4/9/9/9/9/9/9/9/9 b - 1", "sfen refused: b has no king"},
        {"position startpos moves 7g7f 7g7f",
         "bad move 2 '7g7f' does not start on a piece of the side to move"},
        {"position sfen 4k4/9/9/9/9/9/9/9/4K4", "usage: position startpos|sfen"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.position);
        ASSERT_EQ(usi.Exchange({r.position}).size(), 1u);
        const std::string because = std::string("info string no position to search: ") + r.why;
        for (const char* go : {"go depth 1", "go btime 1000 wtime 1000 byoyomi 1000"}) {
            usi.Send(go);
            const Lines answer = usi.ReadUntil("bestmove");
            ASSERT_EQ(answer.size(), 2u) << Joined(answer);
            EXPECT_EQ(answer[0].rfind(because, 0), 0u) << answer[0];
            EXPECT_EQ(answer[1], "bestmove resign");
        }
        usi.Send("go ponder btime 1000 wtime 1000");
        EXPECT_FALSE(HasLineStarting(usi.Exchange({}), "bestmove"));
        usi.Send("stop");
        EXPECT_EQ(usi.ReadUntil("bestmove").back(), "bestmove resign");
    }
    ASSERT_TRUE(Accepted(usi, "position startpos moves 7g7f"));
    usi.Send("go depth 2");
    const Lines answer = usi.ReadUntil("bestmove");
    EXPECT_FALSE(HasLineStarting(answer, "info string")) << Joined(answer);
    EXPECT_TRUE(Accepted(usi, "position startpos moves 7g7f " + BestMove(answer)));
}

// A byoyomi alone, or with only the other side's clock, bounds the search (the side's own
// time counts as 0); so does a node count. The level-5 search of the heavy position takes
// seconds, so none of them gets to depth 5, and each answers the move of its last line.
TEST(UsiGui, AClockNotGivenIsZeroAndANodeCountBoundsTheSearch) {
    UsiChild usi;
    for (const char* go : {"go byoyomi 1000", "go wtime 3600000 byoyomi 500", "go nodes 300000"}) {
        SCOPED_TRACE(go);
        usi.Send(kHeavy);
        usi.Send(go);
        const Lines answer = usi.ReadUntil("bestmove");
        EXPECT_FALSE(HasLineStarting(answer, "info depth 5")) << Joined(answer);
        ASSERT_GE(answer.size(), 2u);
        const std::string& last = answer[answer.size() - 2];
        ASSERT_NE(last.find(" pv "), std::string::npos) << Joined(answer);
        const size_t pv = last.find(" pv ") + 4;
        EXPECT_EQ(last.substr(pv, last.find(' ', pv) - pv), BestMove(answer)) << Joined(answer);
        if (std::string(go).find("nodes") != std::string::npos) {
            // Past depth 1 every reported depth was completed within the count.
            for (const std::string& line : answer) {
                const size_t at = line.find(" nodes ");
                if (line.rfind("info depth 1 ", 0) != 0 && at != std::string::npos) {
                    EXPECT_LT(std::stoull(line.substr(at + 7)), 300000u) << line;
                }
            }
        }
    }
}

// Every info line carries the searched line to its depth, a line the GUI can play out; the
// answer names the reply the line expects, and a ponder on that reply answers after
// ponderhit with the move the search at the Level gives there.
TEST(UsiGui, ThePrincipalVariationAndAPonderOnItsReply) {
    UsiChild usi;
    const std::string position =
        "position startpos moves 7g7f 3c3d 2g2f 8c8d 2f2e 8d8e 6i7h 4a3b 2e2d 2c2d 2h2d";
    usi.Send("setoption name Level value 4");
    usi.Send(position);
    usi.Send("go btime 600000 wtime 600000 byoyomi 10000");
    const Lines answer = usi.ReadUntil("bestmove");
    std::vector<std::string> last;
    for (const std::string& line : answer) {
        const size_t at = line.find(" pv ");
        if (line.rfind("info depth ", 0) != 0 || at == std::string::npos) {
            continue;
        }
        std::istringstream words(line.substr(at + 4));
        std::vector<std::string> pv;
        std::string played = position;
        for (std::string m; words >> m;) {
            pv.push_back(m);
            played += " " + m;
        }
        EXPECT_EQ(std::to_string(pv.size()), line.substr(11, line.find(' ', 11) - 11)) << line;
        EXPECT_TRUE(Accepted(usi, played)) << line;
        last = pv;
    }
    ASSERT_GE(last.size(), 2u) << Joined(answer);
    EXPECT_EQ(LineStarting(answer, "bestmove "), "bestmove " + last[0] + " ponder " + last[1]);

    usi.Send(position + " " + last[0] + " " + last[1]);
    usi.Send("go ponder btime 600000 wtime 600000 byoyomi 10000");
    EXPECT_FALSE(HasLineStarting(usi.Exchange({}), "bestmove"));
    usi.Send("ponderhit");
    const std::string pondered = BestMove(usi.ReadUntil("bestmove"));
    usi.Send("go depth 4");
    EXPECT_EQ(BestMove(usi.ReadUntil("bestmove")), pondered);
}

} // namespace
