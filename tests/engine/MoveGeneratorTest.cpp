/*
 * Checks move generation, attack tests and the making and taking back of moves, partly on
 * hand-built boards with known answers and partly against the plain generator on self-played
 * games. The tests share one Kyokumen instance, so each builds its position with SetUpGame, or
 * with ClearBoard and then Put, before it asks for moves. Moves and PlainMoves collect drops first
 * and board moves after them, and the comparisons cover that order as well as the content.
 * ExpectTallyOfTheList takes a finished list of board moves and works out from it what the
 * counting functions should return.
 */
#include "engine/MoveGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "EngineTestSupport.h"
#include "core/PieceCode.h"
#include "engine/Kyokumen.h"
#include "engine/Search.h"
#include "engine/USI.h"
#include "reference/PlainSearch.h"

using namespace ShogiEngine;
using namespace ShogiEngine::Testing;

namespace {

// Both generators append at count and advance it, so the board moves follow the drops in one list.
std::vector<Te> Moves(int side, bool drops = true) {
    Te list[Search::kMaxMoves];
    int count = 0;
    if (drops) {
        Search::GenerateUtu(ShogiEngine::Kyokumen::GetInstance(), side, count, list);
    }
    Search::GenerateMove(ShogiEngine::Kyokumen::GetInstance(), side, count, list);
    return std::vector<Te>(list, list + count);
}

std::vector<Te> PlainMoves(int side) {
    Te list[Search::kMaxMoves];
    int count = 0;
    Plain::GenerateUtu(side, count, list);
    Plain::GenerateMove(side, count, list);
    return std::vector<Te>(list, list + count);
}

std::vector<std::string> Texts(const std::vector<Te>& moves, int from = -1) {
    std::vector<std::string> out;
    for (const Te& te : moves) {
        if (from < 0 || (!te.utu && te.from == from)) {
            out.push_back(USI::TeToUsi(te));
        }
    }
    return out;
}

// The counts made without writing a list agree with the list of board moves: for every
// piece, the moves of the pieces on lower cells; for a side whose king is not attacked, the
// quiet moves, those that keep the king (the move made and the king tested) and the largest
// gain kept, and with a gain of 0 needed the count ends at the first kept move.
void ExpectTallyOfTheList(int side, const std::vector<Te>& boardMoves, const std::string& what) {
    Kyokumen& k = Kyokumen::GetInstance();
    const MoveGenerator::CellSet pieces = MoveGenerator::PiecesOf(k.board, side);
    // The set keeps one bit per cell in two 64-bit words: cell 71 is bit 7 of word 1, as 64 + 7 =
    // 71. Clearing the lowest set bit each round visits the cells in rising order.
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = pieces.word[w]; bits != 0; bits &= bits - 1) {
            const int cell = w * 64 + MoveGenerator::LowestBit(bits);
            const auto below = std::count_if(boardMoves.begin(), boardMoves.end(),
                                             [cell](const Te& te) { return te.from < cell; });
            ASSERT_EQ(MoveGenerator::CountMovesBelow(k.board, side, pieces, cell, 100000), below)
                << what << " below " << cell;
        }
    }
    const int kingCode = side == 0 ? SOU : EOU;
    const int* found = std::find(std::begin(k.board), std::end(k.board), kingCode);
    // 0 stands for a board without this king; the attack tests are then skipped and each quiet
    // move counts as kept.
    const int king = found != std::end(k.board) ? static_cast<int>(found - std::begin(k.board)) : 0;
    if (king != 0 && MoveGenerator::IsAttacked(k.board, king, 1 - side)) {
        return;
    }
    int gain[kCodeCount];
    for (int code = 0; code < kCodeCount; ++code) {
        gain[code] = 10 + code; // a different gain for every code
    }
    int quiet = 0;
    int kept = 0;
    int bestGain = INT32_MIN;
    int firstKept = -1;
    for (const Te& te : boardMoves) {
        if (te.capture != EMPTY) {
            continue;
        }
        ++quiet;
        MoveGenerator::Make(k, side, te);
        // A king move has to be tested on the cell the king reaches, not the one it left.
        const int kingNow = te.koma == kingCode ? te.to : king;
        const bool lost = king != 0 && MoveGenerator::IsAttacked(k.board, kingNow, 1 - side);
        MoveGenerator::TakeBack(k, side, te);
        if (!lost) {
            ++kept;
            // A kept move without promotion counts as 0 and a promotion as at least 10, so
            // bestGain stays at INT32_MIN only when no quiet move keeps the king.
            bestGain = std::max(bestGain, te.nari ? gain[te.koma] : 0);
            // Counted from 1 among the quiet moves: if the first two lose the king and the third
            // keeps it, firstKept is 3 and the tally that stops early must report 3 moves.
            firstKept = firstKept < 0 ? quiet : firstKept;
        }
    }
    MoveGenerator::QuietTally all;
    // No gain in the table comes near INT32_MAX, so this tally has to run through to the last
    // move.
    MoveGenerator::TallyQuietMoves(k.board, side, pieces, king, gain, INT32_MAX, all);
    ASSERT_EQ(all.moves, quiet) << what;
    ASSERT_EQ(all.kept, kept) << what;
    ASSERT_EQ(all.bestGain, bestGain) << what;
    ASSERT_FALSE(all.reached) << what;
    MoveGenerator::QuietTally first;
    MoveGenerator::TallyQuietMoves(k.board, side, pieces, king, gain, 0, first);
    ASSERT_EQ(first.reached, firstKept > 0) << what;
    ASSERT_EQ(first.moves, firstKept > 0 ? firstKept : quiet) << what;
    ASSERT_TRUE(k.IsConsistent()) << what;
}

} // namespace

TEST(MoveGenerator, NineByNineStart) {
    ASSERT_TRUE(SetUpGame(Game{}));
    for (int side : {0, 1}) {
        int drops = 0;
        Te list[Search::kMaxMoves];
        Search::GenerateUtu(ShogiEngine::Kyokumen::GetInstance(), side, drops, list);
        EXPECT_EQ(drops, 0);
        EXPECT_EQ(Moves(side).size(), 30u);
    }
    const std::vector<Te> moves = Moves(0);
    // A cell is ten times the row plus the column: 71 is row 7, column 1. USI counts files from
    // the other edge and names rows by letter, so 71 to 61 reads 9g9f.
    EXPECT_EQ(moves[0].from, 71);
    EXPECT_EQ(moves[0].to, 61);
    EXPECT_EQ(moves[1].from, 72);
    EXPECT_EQ(moves[1].to, 62);
    EXPECT_EQ(moves[2].from, 73);
    EXPECT_EQ(moves[2].to, 63);
    EXPECT_EQ(Texts(moves)[0], "9g9f");
}

TEST(MoveGenerator, PerftFromEveryStart) {
    struct Case {
        BoardType type;
        std::vector<uint64_t> counts; // depth 1, 2, ...
    };
    const Case cases[] = {
        {BOARD_9, {30, 900, 25470}},
        {BOARD_4, {}},
        {BOARD_5, {}},
        {BOARD_56, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Game game;
        game.boardType = c.type;
        ASSERT_TRUE(SetUpGame(game));
        for (int depth = 1; depth <= 4; ++depth) {
            if (c.type == BOARD_9 && depth == 4) {
                break;
            }
            const uint64_t fast = Search::Perft(ShogiEngine::Kyokumen::GetInstance(), 0, depth);
            EXPECT_EQ(fast, Plain::Perft(0, depth)) << depth;
            // Only the nine by nine start has fixed counts; the other boards have an empty table
            // and rest on agreement with the plain count.
            if (depth <= static_cast<int>(c.counts.size())) {
                EXPECT_EQ(fast, c.counts[depth - 1]);
            }
        }
    }
}

TEST(MoveGenerator, PromotionOrderOfSinglePieces) {
    struct Case {
        const char* name;
        int cell;
        int code;
        std::vector<std::string> moves; // the piece's moves, in order
    };
    // Rows 1..3 are side 0's zone and rows 7..9 side 1's. The side-1 knight goes two rows down and
    // one column aside, so from 55 it reaches 76, written 4g, and 74, written 6g, in that order.
    const Case cases[] = {
        {"pawn into the zone: promotion first", 41, SFU, {"9c+", "9c"}},
        {"pawn onto the last row: promotion only", 21, SFU, {"9a+"}},
        {"silver into the zone: plain first",
         45,
         SGI,
         {"4e", "6e", "6c", "6c+", "5c", "5c+", "4c", "4c+"}},
        {"gold never promotes", 45, SKI, {"5e", "6d", "6c", "5c", "4c", "4d"}},
        {"lance up an open column", 51, SKY, {}},
        {"side-1 knight into the zone: promotion first", 55, EKE, {"4g+", "4g", "6g+", "6g"}},
        {"side-1 knight onto row 8: promotion only", 65, EKE, {"4h+", "6h+"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBoard(BOARD_9);
        Put(c.cell, c.code);
        const int side = PirotanShogi::PieceCode::SideOf(c.code);
        std::vector<std::string> texts = Texts(Moves(side));
        for (std::string& t : texts) {
            // Cuts off the two characters of the origin: 9d9c+ becomes 9c+.
            t = t.substr(2); // destinations only
        }
        // The lance's list in the table is empty because its moves are compared here instead.
        if (c.code == SKY) {
            // 9e upward: 9d plain; 9c, 9b both (plain first); 9a promotion only.
            EXPECT_EQ(texts, (std::vector<std::string>{"9d", "9c", "9c+", "9b", "9b+", "9a+"}));
        } else {
            EXPECT_EQ(texts, c.moves);
        }
    }
    // A bishop leaving the zone has no promotion; entering it has.
    ClearBoard(BOARD_9);
    // 33 and 55 lie on one diagonal, with row 3 inside the zone and row 5 outside, so the same
    // line is tried in both directions.
    Put(33, SKA);
    bool promotes = false;
    for (const Te& te : Moves(0)) {
        promotes = promotes || (te.to == 55 && te.nari);
    }
    EXPECT_FALSE(promotes);
    ClearBoard(BOARD_9);
    Put(55, SKA);
    promotes = false;
    for (const Te& te : Moves(0)) {
        promotes = promotes || (te.to == 33 && te.nari);
    }
    EXPECT_TRUE(promotes);
}

TEST(MoveGenerator, PawnDropsKeepTheTwoPawnRule) {
    ClearBoard(BOARD_9);
    Kyokumen::GetInstance().haveKoma[0][SFU] = 2;
    // 75 is in column 5, so an unpromoted pawn there rules out a pawn drop anywhere in that
    // column.
    Put(75, SFU);
    auto dropsInColumn5 = [] {
        int n = 0;
        for (const Te& te : Moves(0)) {
            n += te.utu && te.to % 10 == 5 ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(dropsInColumn5(), 0);
    Put(75, STO);
    // Row 1 is no target because a pawn there could not move on, which leaves eight cells, less
    // the occupied 75.
    EXPECT_EQ(dropsInColumn5(), 7); // rows 2..9 but the tokin's cell
    // Drops go kind by kind, pawns column by column.
    Kyokumen::GetInstance().haveKoma[0][SGI] = 1;
    const std::vector<Te> moves = Moves(0);
    EXPECT_EQ(moves.front().to, 21);
    EXPECT_EQ(moves[1].to, 31);
    EXPECT_EQ(moves.back().koma, STO); // board moves after every drop
}

TEST(MoveGenerator, SmallBoardZones) {
    Game game;
    game.boardType = BOARD_5;
    ASSERT_TRUE(SetUpGame(game));
    // Side 1 never reaches its zone (rows 7..9) on the 5 x 5 board.
    Kyokumen& k = Kyokumen::GetInstance();
    k.board[29] = EMPTY;
    k.board[49] = EFU; // a side-1 pawn one step from the bottom row, which it may enter plain
    for (const Te& te : Moves(1)) {
        EXPECT_EQ(te.nari, 0);
    }
    // The loop above would also pass if the pawn had no move at all, so the capture on 59 is
    // looked for by itself.
    bool plainToBottom = false;
    for (const Te& te : Moves(1)) {
        plainToBottom = plainToBottom || (te.from == 49 && te.to == 59 && !te.nari);
    }
    // 59 holds the side-0 rook: the pawn takes it without promoting.
    EXPECT_TRUE(plainToBottom);
}

TEST(MoveGenerator, CaptureGoesToTheHandAndBack) {
    ClearBoard(BOARD_9);
    Put(55, SHI);
    Put(35, ERY);
    Kyokumen& k = Kyokumen::GetInstance();
    const Kyokumen before = k;
    Te take;
    for (const Te& te : Moves(0)) {
        if (te.to == 35 && !te.nari) {
            take = te;
        }
    }
    ASSERT_EQ(take.capture, ERY);
    Search::Move(ShogiEngine::Kyokumen::GetInstance(), 0, take);
    // The captured piece is counted in the hand under kind 7, not as ERY, yet the take back has to
    // put ERY itself on 35 again.
    EXPECT_EQ(k.haveKoma[0][7], 1);
    EXPECT_EQ(k.board[35], SHI);
    EXPECT_TRUE(k.IsConsistent());
    Search::TakeBack(ShogiEngine::Kyokumen::GetInstance(), 0, take);
    EXPECT_TRUE(std::equal(std::begin(k.board), std::end(k.board), std::begin(before.board)));
    EXPECT_EQ(k.haveKoma[0][7], 0);
}

TEST(MoveGenerator, KingCaptureTest) {
    ClearBoard(BOARD_9);
    Put(15, EOU);
    Put(95, SHI);
    EXPECT_EQ(Search::Check(ShogiEngine::Kyokumen::GetInstance(), 0), 2); // along the open file
    Put(55, EFU);
    EXPECT_EQ(Search::Check(ShogiEngine::Kyokumen::GetInstance(), 0), 0); // blocked
    Kyokumen::GetInstance().haveKoma[0][SKI] = 1;
    EXPECT_EQ(Search::Check(ShogiEngine::Kyokumen::GetInstance(), 0),
              0); // a gold drop next to it does not count
    Put(24, SKE);
    EXPECT_EQ(Search::Check(ShogiEngine::Kyokumen::GetInstance(), 0),
              0); // knight jumps from 24 reach 3 and 5, not 15
    // A side-0 knight jumps to the cells 21 and 19 lower, so from 34 it reaches 13 and 15. The
    // pawn on 55 still shuts off the rook, so the knight alone makes this 2.
    Put(34, SKE);
    EXPECT_EQ(Search::Check(ShogiEngine::Kyokumen::GetInstance(), 0), 2);
    EXPECT_EQ(Plain::Check(0), 2);
}

// The fast generator gives exactly the plain one's list, in the same order, on positions of
// real games of every board; making and taking back every move keeps the position sound.
TEST(MoveGenerator, SameListsAsThePlainGenerator) {
    int positions = 0;
    for (BoardType type : {BOARD_4, BOARD_5, BOARD_56, BOARD_9}) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            Game start;
            start.boardType = type;
            start.firstSide = static_cast<int>(seed % 2);
            // Both limits are 40, so each move comes from the seeded generator and none from
            // CommandGo. SelfPlay finishes the whole game before the first pass of this loop.
            for (const Game& g : SelfPlay(start, 1, 40, 40, seed)) {
                // SelfPlay leaves the shared position at the end of its game, so each stored game
                // is set up again.
                ASSERT_TRUE(SetUpGame(g));
                Kyokumen& k = Kyokumen::GetInstance();
                // The mover's king is kept safe in these games, so attacks on a king turn up for
                // the side that is not to move.
                for (int side : {0, 1}) {
                    const std::vector<Te> fast = Moves(side);
                    ASSERT_EQ(fast, PlainMoves(side)) << Describe(g);
                    ASSERT_EQ(Search::Check(ShogiEngine::Kyokumen::GetInstance(), side),
                              Plain::Check(side))
                        << Describe(g);
                    // The captures alone, found from the cells of the side's pieces, come in
                    // the order of the full list.
                    std::vector<Te> captures;
                    std::copy_if(fast.begin(), fast.end(), std::back_inserter(captures),
                                 [](const Te& te) { return !te.utu && te.capture != EMPTY; });
                    Te found[Search::kMaxMoves];
                    int captureCount = 0;
                    MoveGenerator::GenerateCaptures(
                        k.board, side, MoveGenerator::PiecesOf(k.board, side),
                        MoveGenerator::PiecesOf(k.board, 1 - side),
                        MoveGenerator::Occupied(k.board), captureCount, found);
                    ASSERT_EQ(std::vector<Te>(found, found + captureCount), captures)
                        << Describe(g);
                    // A list begun with the first pieces' moves and completed with the
                    // rest's is the full list of board moves.
                    std::vector<Te> boardMoves;
                    std::copy_if(fast.begin(), fast.end(), std::back_inserter(boardMoves),
                                 [](const Te& te) { return !te.utu; });
                    for (int atLeast : {1, 4, 20}) {
                        MoveGenerator::CellSet rest;
                        int n = 0;
                        MoveGenerator::GenerateMovePrefix(k.board, side,
                                                          MoveGenerator::PiecesOf(k.board, side),
                                                          atLeast, n, found, rest);
                        // With fewer board moves than atLeast, the prefix must already hold them
                        // all: for 12 moves and atLeast 20, n has to reach 12.
                        ASSERT_GE(n, std::min<int>(atLeast, static_cast<int>(boardMoves.size())));
                        // n carries on from the prefix, so these moves are appended behind it;
                        // rest holds the pieces whose moves are still missing.
                        MoveGenerator::GenerateMove(k.board, side, rest, n, found);
                        ASSERT_EQ(std::vector<Te>(found, found + n), boardMoves) << Describe(g);
                    }
                    // A fatal failure in the helper returns only from the helper, so the macro is
                    // needed to end this test as well.
                    ASSERT_NO_FATAL_FAILURE(ExpectTallyOfTheList(side, boardMoves, Describe(g)));
                    int drops = 0;
                    Te list[Search::kMaxMoves];
                    Search::GenerateUtu(ShogiEngine::Kyokumen::GetInstance(), side, drops, list);
                    int perKind[kHandKinds];
                    ASSERT_EQ(MoveGenerator::CountUtu(k, side, perKind), drops);
                    for (int kind = 1; kind < kHandKinds; ++kind) {
                        // A drop's koma is compared with the bare kind for both sides; kinds start
                        // at 1, so perKind[0] is left out.
                        const auto n = std::count_if(
                            list, list + drops, [kind](const Te& te) { return te.koma == kind; });
                        ASSERT_EQ(perKind[kind], n) << Describe(g) << " kind " << kind;
                    }
                    // The attackers of the opposing king are the pieces with a move onto it.
                    const int* cell =
                        std::find(std::begin(k.board), std::end(k.board), side == 0 ? EOU : SOU);
                    if (cell != std::end(k.board)) {
                        const int king = static_cast<int>(cell - std::begin(k.board));
                        // A set of origin cells, since a piece that can both promote and stay
                        // plain has two moves onto the king but is one attacker.
                        std::set<int> attackers;
                        for (const Te& te : fast) {
                            if (!te.utu && te.to == king) {
                                attackers.insert(te.from);
                            }
                        }
                        int first = -1;
                        const int n = MoveGenerator::CountAttackers(k.board, king, side, first);
                        // The count is capped at 2: three attackers give 2 as well, and first may
                        // be any one of them.
                        ASSERT_EQ(n, std::min<int>(2, static_cast<int>(attackers.size())));
                        if (n > 0) {
                            ASSERT_EQ(attackers.count(first), 1u) << Describe(g);
                        }
                        for (int from = 0; from < kCellCount; ++from) {
                            if (IsPieceOf(side, k.board[from])) {
                                ASSERT_EQ(MoveGenerator::Attacks(k.board, from, king),
                                          attackers.count(from) == 1)
                                    << Describe(g) << " from " << from;
                            }
                        }
                    }
                    const Kyokumen before = k;
                    for (const Te& te : fast) {
                        Search::Move(ShogiEngine::Kyokumen::GetInstance(), side, te);
                        std::string why;
                        ASSERT_TRUE(k.IsConsistent(&why)) << why << " " << USI::TeToUsi(te);
                        Search::TakeBack(ShogiEngine::Kyokumen::GetInstance(), side, te);
                        ASSERT_TRUE(std::equal(std::begin(k.board), std::end(k.board),
                                               std::begin(before.board)));
                        ASSERT_TRUE(k.IsConsistent());
                    }
                }
                ++positions;
            }
        }
    }
    // Four boards with three seeds and at most 40 positions a game give no more than 480; the
    // floor catches games that break off early.
    EXPECT_GT(positions, 300);
}
