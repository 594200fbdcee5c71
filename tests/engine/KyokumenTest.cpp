/*
 * Checks the start layouts, the removal of handicap pieces, the cell numbering and the consistency
 * check of the board singleton. The tests share one Kyokumen, so they call InitBoard before
 * relying on its contents and copy it by value where a later state must be compared with an
 * earlier one. A cell number is ten times the row plus the column, with negative codes for the
 * walls around the playable cells.
 */
#include "engine/Kyokumen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Point.h"
#include "engine/ShogiBoardData.h"

using namespace ShogiEngine;

namespace {

// Walls are negative and empty cells 0, so neither is counted.
int CountPieces(const Kyokumen& k) {
    int n = 0;
    for (int code : k.board) {
        n += code > 0 ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(Kyokumen, StartLayoutsOfAllBoards) {
    struct Case {
        BoardType type;
        int pieces;
        int cells; // playable cells
        int sampleCell;
        int sampleCode;
    };
    const Case cases[] = {
        {BOARD_4, 8, 16, 16, EGI},
        {BOARD_5, 12, 25, 29, EFU},
        {BOARD_56, 16, 30, 66, SKI},
        {BOARD_9, 40, 81, 82, SKA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Kyokumen& k = Kyokumen::GetInstance();
        // Both values are planted before InitBoard: the hand must be cleared by it, while the
        // evaluation counter must survive, since a new position does not reset it.
        k.evalCount = 7;
        k.haveKoma[0][3] = 2;
        ASSERT_TRUE(k.InitBoard({}, c.type));
        EXPECT_EQ(CountPieces(k), c.pieces);
        int playable = 0;
        for (int code : k.board) {
            playable += code >= 0 ? 1 : 0;
        }
        EXPECT_EQ(playable, c.cells);
        EXPECT_EQ(k.board[c.sampleCell], c.sampleCode);
        EXPECT_EQ(k.haveKoma[0][3], 0);
        EXPECT_EQ(k.evalCount, 7);
        std::string why;
        EXPECT_TRUE(k.IsConsistent(&why)) << why;
    }
}

TEST(Kyokumen, RemovalLists) {
    Kyokumen& k = Kyokumen::GetInstance();
    ASSERT_TRUE(k.InitBoard({}, BOARD_9));
    // A copy, not a reference: k is the singleton itself and is overwritten by the InitBoard calls
    // below.
    const Kyokumen full = k;
    struct Case {
        std::vector<CShogiEngineKomaType> removals;
        BoardType type;
        std::vector<int> emptied;
    };
    // The _OCHI codes take one lance and the plain codes both: SKY_OCHI empties 91, SKY empties 91
    // and 99. The last case strips side 1 to its king on 15 and its pawns.
    const Case cases[] = {
        {{SHI, SKA}, BOARD_9, {82, 88}},
        {{SKY_OCHI}, BOARD_9, {91}},
        {{SKY}, BOARD_9, {91, 99}},
        {{EKY_OCHI}, BOARD_9, {19}},
        {{EKY}, BOARD_9, {11, 19}},
        {{EHI, EKA, EKY, EKE, EGI, EKI}, BOARD_9, {12, 13, 14, 16, 17, 18, 11, 19, 22, 28}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(k.InitBoard(c.removals, c.type));
        for (int cell = 0; cell < kCellCount; ++cell) {
            const bool emptied =
                std::find(c.emptied.begin(), c.emptied.end(), cell) != c.emptied.end();
            EXPECT_EQ(k.board[cell], emptied ? EMPTY : full.board[cell]) << cell;
        }
    }
    // The 5 x 5 board has no lances: removing them changes nothing.
    ASSERT_TRUE(k.InitBoard({}, BOARD_5));
    const Kyokumen five = k;
    ASSERT_TRUE(k.InitBoard({EKY, SKY_OCHI}, BOARD_5));
    EXPECT_TRUE(std::equal(std::begin(k.board), std::end(k.board), std::begin(five.board)));
}

TEST(Kyokumen, BoardTypeWithoutLayoutIsRejected) {
    Kyokumen& k = Kyokumen::GetInstance();
    ASSERT_TRUE(k.InitBoard({}, BOARD_5));
    k.haveKoma[1][2] = 1;
    const Kyokumen before = k;
    // A rejected type must leave board and hands as they were, so a caller that gets false still
    // has its old position.
    for (int type : {-1, 4, 100}) {
        EXPECT_FALSE(k.InitBoard({}, static_cast<BoardType>(type)));
        EXPECT_TRUE(std::equal(std::begin(k.board), std::end(k.board), std::begin(before.board)));
        EXPECT_EQ(k.haveKoma[1][2], 1);
        // The 42 marks the first cell; Load must not write to the array before it has accepted the
        // type.
        int cells[kCellCount] = {42};
        EXPECT_FALSE(ShogiBoardData::Load(cells, static_cast<BoardType>(type)));
        EXPECT_EQ(cells[0], 42);
    }
}

TEST(Kyokumen, CodeNames) {
    EXPECT_EQ(Kyokumen::ToString(23), "EOU");
    EXPECT_EQ(Kyokumen::ToString(1), "SFU");
    EXPECT_EQ(Kyokumen::ToString(30), "ERY");
    EXPECT_EQ(Kyokumen::ToString(-1), "WW");
    EXPECT_EQ(Kyokumen::ToString(0), "");
    EXPECT_EQ(Kyokumen::ToString(31), "");
    EXPECT_EQ(Kyokumen::ToString(102), "");
}

TEST(Kyokumen, EveryPlayableCellIsAPointAndBack) {
    Kyokumen& k = Kyokumen::GetInstance();
    for (BoardType type : {BOARD_4, BOARD_5, BOARD_56, BOARD_9}) {
        ASSERT_TRUE(k.InitBoard({}, type));
        for (int cell = 0; cell < kCellCount; ++cell) {
            if (k.board[cell] < 0) {
                continue;
            }
            const PirotanShogi::Point p = PirotanShogi::Point::FromEngineSquare(cell);
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.y, 8);
            EXPECT_EQ(p.ToEngineSquare(), cell);
        }
    }
    // The round trip above would also pass with a shifted origin, so one fixed pair pins it: row
    // 5, column 5 is (4, 4) counted from zero.
    EXPECT_EQ(PirotanShogi::Point::FromEngineSquare(55), PirotanShogi::Point(4, 4));
}

TEST(Kyokumen, ConsistencyCheckFindsBrokenPositions) {
    Kyokumen& k = Kyokumen::GetInstance();
    struct Case {
        const char* name;
        void (*breakIt)(Kyokumen&);
    };
    // The breaks are made on a new 9x9 start position. There 55 is empty, 10 is a wall left of row
    // 1, and both rooks are on the board, so a single rook in hand makes three.
    const Case cases[] = {
        {"hole in the frame", [](Kyokumen& p) { p.board[10] = 0; }},
        {"unknown code", [](Kyokumen& p) { p.board[55] = 31; }},
        {"reserved code", [](Kyokumen& p) { p.board[55] = SNK; }},
        {"second king", [](Kyokumen& p) { p.board[55] = SOU; }},
        {"negative hand", [](Kyokumen& p) { p.haveKoma[0][1] = -1; }},
        {"too many rooks", [](Kyokumen& p) { p.haveKoma[1][7] = 1; }},
        {"knight on the last two rows", [](Kyokumen& p) { p.board[25] = SKE; }},
        {"pawn on the last row", [](Kyokumen& p) { p.board[95] = EFU; }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(k.InitBoard({}, BOARD_9));
        c.breakIt(k);
        std::string why;
        EXPECT_FALSE(k.IsConsistent(&why)) << c.name;
        // A failed check must also give its reason, as other tests print that text when they fail.
        EXPECT_FALSE(why.empty());
    }
}
