#include "engine/Search.h"

#include <gtest/gtest.h>

#include <sstream>

#include "EngineTestSupport.h"
#include "core/PieceCode.h"
#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/Kyokumen.h"
#include "engine/ShogiEval.h"
#include "engine/USI.h"
#include "reference/PlainSearch.h"

using namespace ShogiEngine;
using namespace ShogiEngine::Testing;

namespace {

const Te kMarker{1, 2, 3, 4, 0, 1};

void ExpectSameGo(const Game& game, int level) {
    const GoOutcome fast = FastGo(game, level);
    const GoOutcome plain = PlainGo(game, level);
    ASSERT_EQ(fast.found, plain.found) << Describe(game) << " level " << level;
    if (fast.found) {
        ASSERT_EQ(fast.bestTe, plain.bestTe)
            << Describe(game) << " level " << level << " " << USI::TeToUsi(fast.bestTe) << " vs "
            << USI::TeToUsi(plain.bestTe);
    }
    ASSERT_EQ(fast.score, plain.score) << Describe(game) << " level " << level;
    ASSERT_EQ(fast.result, plain.result) << Describe(game) << " level " << level;
    ASSERT_EQ(fast.nodes, plain.nodes) << Describe(game) << " level " << level;
    ASSERT_EQ(fast.evalCount, plain.evalCount) << Describe(game) << " level " << level;
}

// Searches the position as it stands with the fast and the plain AlphaBeta in one window:
// score, move, node count and evaluation count must agree.
void ExpectSameAsPlain(int side, int depth, int alpha, int beta, const std::string& what) {
    Kyokumen& k = Kyokumen::GetInstance();
    Te fastBest = kMarker;
    Te plainBest = kMarker;
    k.evalCount = 0;
    Search search;
    const int fast = search.AlphaBeta(k, side, 0, depth, alpha, beta, fastBest);
    const int fastEvals = k.evalCount;
    k.evalCount = 0;
    Plain::ResetNodeCount();
    const int plain = Plain::AlphaBeta(side, 0, depth, alpha, beta, plainBest);
    ASSERT_EQ(fast, plain) << what;
    ASSERT_EQ(fastBest, plainBest) << what;
    ASSERT_EQ(search.NodeCount(), Plain::NodeCount()) << what;
    ASSERT_EQ(fastEvals, k.evalCount) << what;
}

Game GameOf(const BenchPosition& b) {
    Game g;
    g.boardType = b.boardType;
    g.handicap = b.handicap;
    g.firstSide = b.firstSide;
    std::istringstream in(b.moves);
    for (std::string m; in >> m;) {
        g.moves.push_back(m);
    }
    return g;
}

// Positions of engine games on every board, with a few random plies first for variety.
std::vector<Game> GamePositions(BoardType type, int games, int every, int maxPlies) {
    std::vector<Game> out;
    for (int g = 0; g < games; ++g) {
        Game start;
        start.boardType = type;
        start.firstSide = g % 2;
        start.handicap = (g % 3 == 2) ? 2 + g % 7 : 0;
        const std::vector<Game> played = SelfPlay(start, 2, 2 + g % 5, maxPlies, 17u + g);
        for (size_t i = 0; i < played.size(); i += every) {
            out.push_back(played[i]);
        }
        if (!played.empty()) {
            out.push_back(played.back());
        }
    }
    return out;
}

} // namespace

TEST(ShogiEval, Material) {
    ASSERT_TRUE(SetUpGame(Game{}));
    Kyokumen& k = Kyokumen::GetInstance();
    k.evalCount = 0;
    EXPECT_EQ(ShogiEval::eval(Kyokumen::GetInstance(), 0), 0);
    EXPECT_EQ(ShogiEval::eval(Kyokumen::GetInstance(), 1), 0);
    k.board[33] = EMPTY;
    k.haveKoma[0][SFU] = 1;
    EXPECT_EQ(ShogiEval::eval(Kyokumen::GetInstance(), 0), 174);
    EXPECT_EQ(ShogiEval::eval(Kyokumen::GetInstance(), 1), -174);
    EXPECT_EQ(k.evalCount, 4);
}

TEST(Search, KingCaptureWinsAtOnce) {
    ClearBoard(BOARD_9);
    Put(15, EOU);
    Put(25, SKI);
    Put(95, SOU);
    Te best = kMarker;
    Kyokumen::GetInstance().evalCount = 0;
    Search search;
    EXPECT_EQ(search.AlphaBeta(Kyokumen::GetInstance(), 0, 0, 3, Search::ROOT_ALPHA,
                               Search::ROOT_BETA, best),
              Search::SCORE_WIN);
    EXPECT_EQ(best, kMarker);
    EXPECT_EQ(search.NodeCount(), 1u);
    EXPECT_EQ(Kyokumen::GetInstance().evalCount, 0);
}

TEST(Search, NoMoveAndNoSafeMoveLose) {
    // Side 0 has nothing at all.
    ClearBoard(BOARD_9);
    Put(15, EOU);
    Te best = kMarker;
    EXPECT_EQ(Search().AlphaBeta(Kyokumen::GetInstance(), 0, 0, 2, Search::ROOT_ALPHA,
                                 Search::ROOT_BETA, best),
              Search::SCORE_LOSS);
    EXPECT_EQ(best, kMarker);
    // The king in the corner: every move leaves it to a protected gold.
    ClearBoard(BOARD_9);
    Put(91, SOU);
    Put(81, EKI);
    Put(71, EGI);
    Put(15, EOU);
    for (int depth = 1; depth <= 3; ++depth) {
        best = kMarker;
        EXPECT_EQ(Search().AlphaBeta(Kyokumen::GetInstance(), 0, 0, depth, Search::ROOT_ALPHA,
                                     Search::ROOT_BETA, best),
                  Search::SCORE_LOSS);
        EXPECT_EQ(best, kMarker);
    }
}

TEST(Search, DepthOneFromTheStartKeepsTheFirstMove) {
    ASSERT_TRUE(SetUpGame(Game{}));
    Te best;
    EXPECT_EQ(Search().AlphaBeta(Kyokumen::GetInstance(), 0, 0, 1, Search::ROOT_ALPHA,
                                 Search::ROOT_BETA, best),
              0);
    EXPECT_EQ(USI::TeToUsi(best), "9g9f");
}

// AlphaBeta itself, with narrow windows too, against the plain search.
TEST(Search, SameAsPlainForAnyWindow) {
    const std::pair<int, int> windows[] = {
        {Search::ROOT_ALPHA, Search::ROOT_BETA}, {-100, 100}, {0, 1}, {-2000, -500}, {300, 2000}};
    for (BoardType type : {BOARD_4, BOARD_56, BOARD_9}) {
        for (const Game& g : GamePositions(type, 2, 9, 50)) {
            ASSERT_TRUE(SetUpGame(g));
            const int side = CShogiEngine::GetInstance().sideToMove;
            for (int depth = 1; depth <= 3; ++depth) {
                for (const auto& w : windows) {
                    ASSERT_NO_FATAL_FAILURE(
                        ExpectSameAsPlain(side, depth, w.first, w.second,
                                          Describe(g) + " depth " + std::to_string(depth)));
                }
            }
        }
    }
}

namespace {

// Sets up `g` with the pieces in hand dealt out anew (the totals stay): 0 as played, 1
// swapped, 2 all to the side to move, 3 the side to move holding only the pawns, lances and
// knights, 4 none to it. A side without silver, gold, bishop or rook in hand may have fewer
// drops than captures. Returns the side to move.
int SetUpWithDeal(const Game& g, int deal) {
    EXPECT_TRUE(SetUpGame(g));
    const int side = CShogiEngine::GetInstance().sideToMove;
    int32_t(&hand)[2][kHandKinds] = Kyokumen::GetInstance().haveKoma;
    for (int kind = 1; kind < kHandKinds; ++kind) {
        const int total = hand[0][kind] + hand[1][kind];
        const bool small = kind == SFU || kind == SKY || kind == SKE;
        const int mine = deal == 0   ? hand[side][kind]
                         : deal == 1 ? hand[1 - side][kind]
                         : deal == 2 ? total
                         : deal == 3 ? (small ? total : 0)
                                     : 0;
        hand[side][kind] = mine;
        hand[1 - side][kind] = total - mine;
    }
    EXPECT_TRUE(Kyokumen::GetInstance().IsConsistent()) << Describe(g) << " deal " << deal;
    return side;
}

} // namespace

// Positions with many pieces in hand, where most moves of a node are drops: the bench's
// middlegames and endgames and the position one move later (the other side to move), each
// with the pieces in hand dealt out in several ways, with the window placed around the
// score so that nodes cut off inside the drops and the quiet moves as well as after them.
TEST(Search, SameAsPlainWithManyDropsForAnyWindow) {
    std::vector<Game> games;
    for (const BenchPosition& b : BenchPositions()) {
        Game g = GameOf(b);
        if (g.moves.size() < 10) {
            continue;
        }
        games.push_back(g);
        ASSERT_TRUE(SetUpGame(g, 2));
        ASSERT_TRUE(CShogiEngine::GetInstance().CommandGo());
        g.moves.push_back(USI::TeToUsi(CShogiEngine::GetInstance().bestTe));
        games.push_back(g);
    }
    for (const Game& g : games) {
        for (int deal = 0; deal < 5; ++deal) {
            const int side = SetUpWithDeal(g, deal);
            const int depth = g.boardType == BOARD_9 ? 2 : 3;
            Te ignored;
            const int score =
                Plain::AlphaBeta(side, 0, depth, Search::ROOT_ALPHA, Search::ROOT_BETA, ignored);
            const std::pair<int, int> windows[] = {{Search::ROOT_ALPHA, Search::ROOT_BETA},
                                                   {score - 1, score + 1},
                                                   {score, score + 1},
                                                   {score - 200, score - 100},
                                                   {score + 100, score + 300}};
            for (const auto& w : windows) {
                ASSERT_NO_FATAL_FAILURE(ExpectSameAsPlain(side, depth, w.first, w.second,
                                                          Describe(g) + " deal " +
                                                              std::to_string(deal) + " window " +
                                                              std::to_string(w.first)));
            }
        }
    }
}

// CommandGo of the fast engine chooses the plain search's move with the same score, result,
// node count and evaluation count, on positions of self-played games of every board.
TEST(Search, SameChoicesAsPlainOnGamePositions) {
    struct Case {
        BoardType type;
        int games;
        int every;
        int maxLevel;
    };
    const Case cases[] = {
        {BOARD_4, 4, 3, 4},
        {BOARD_5, 4, 4, 4},
        {BOARD_56, 4, 4, 4},
        {BOARD_9, 3, 12, 3},
    };
    for (const Case& c : cases) {
        for (const Game& g : GamePositions(c.type, c.games, c.every, 80)) {
            for (int level = 1; level <= c.maxLevel; ++level) {
                ExpectSameGo(g, level);
            }
        }
    }
}

TEST(Search, SameChoicesAsPlainAtLevelFourOnNineByNine) {
    int n = 0;
    for (const Game& g : GamePositions(BOARD_9, 2, 30, 80)) {
        if (n++ % 2 == 0) {
            ExpectSameGo(g, 4);
        }
    }
}

TEST(Search, SameChoicesAsPlainOnManyPositionsSlow) {
    for (BoardType type : {BOARD_4, BOARD_5, BOARD_56, BOARD_9}) {
        for (const Game& g : GamePositions(type, 8, type == BOARD_9 ? 6 : 2, 100)) {
            for (int level = 1; level <= (type == BOARD_9 ? 3 : 4); ++level) {
                ExpectSameGo(g, level);
            }
        }
    }
}

// One ply above the leaves, a side with nothing in hand whose only capture loses its king
// and whose material reaches beta: the first quiet move in sort order cuts off. There the
// capture's sort step sends the first move generated (a pawn step) behind the moves of a
// pinned pawn, which lose, so the pawn moves go in an order other than the one generated.
// The position and its mirror image (the other side in that role), over many windows.
TEST(Search, SameAsPlainWhenASortStepReordersTheQuietMoves) {
    // Side 1 answers: pawns on 13 and 65 (the latter pinned to the king on 66 by the rook
    // on 62), its king's one capture (on 77) is guarded by the gold on 88.
    const std::pair<int, int> pieces[] = {{13, EFU}, {65, EFU}, {66, EOU}, {62, SHI},
                                          {77, SFU}, {88, SKI}, {99, SOU}};
    for (int mirror = 0; mirror < 2; ++mirror) {
        ClearBoard(BOARD_9);
        for (const auto& p : pieces) {
            namespace PieceCode = PirotanShogi::PieceCode;
            const int code = mirror == 0 ? p.second
                                         : PieceCode::CodeOf(1 - PieceCode::SideOf(p.second),
                                                             PieceCode::OwnCode(p.second));
            Put(mirror == 0 ? p.first : 110 - p.first, code);
        }
        Kyokumen& k = Kyokumen::GetInstance();
        ASSERT_TRUE(k.IsConsistent());
        const int side = mirror;
        Te ignored;
        const int score =
            Plain::AlphaBeta(side, 0, 2, Search::ROOT_ALPHA, Search::ROOT_BETA, ignored);
        for (int alpha = score - 1500; alpha <= score + 1500; alpha += 50) {
            for (int width : {1, 2, 400}) {
                ASSERT_NO_FATAL_FAILURE(ExpectSameAsPlain(side, 2, alpha, alpha + width,
                                                          "mirror " + std::to_string(mirror) +
                                                              " window " + std::to_string(alpha) +
                                                              " +" + std::to_string(width)));
            }
        }
    }
}

// Level 5 on the bench's slow moves of real and self-played 9x9 games (bench indices 12..17),
// where most nodes one ply above the leaves are settled by their first capture or by a
// promotion among many quiet moves: move, score, result, nodes and evaluations as the plain
// search finds them. One case per position, each tens of seconds for the plain search.
class SlowGamePositionSlow : public ::testing::TestWithParam<int> {};

TEST_P(SlowGamePositionSlow, SameChoicesAsPlainAtLevelFive) {
    const BenchPosition& b = BenchPositions().at(static_cast<size_t>(GetParam()));
    ASSERT_EQ(b.boardType, BOARD_9);
    ExpectSameGo(GameOf(b), 5);
}

INSTANTIATE_TEST_SUITE_P(Search, SlowGamePositionSlow, ::testing::Range(12, 18));
