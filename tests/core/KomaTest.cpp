/*
 * Pins down the piece rules and the number conversions between board points, engine codes and USI
 * text. The tests build pieces and points directly, without a board, and share no state, so they
 * can run in any order. Several expectations depend on enum numbering or on the order of a list,
 * so renumbering a kind or reordering directions fails here even if the moves stay the same.
 */
#include "core/Koma.h"
#include "core/ShogiUtil.h"

#include <gtest/gtest.h>

using namespace PirotanShogi;

TEST(Koma, PromotionLeavesGoldKingEmptyAndPromotedAlone) {
    for (KomaType kind : {Kin, Ou, None, To, Ryu, NariGin}) {
        Koma k(kind, true);
        EXPECT_EQ(k.Nari().type, kind) << kind;
    }
    for (int kind = 1; kind <= 8; ++kind) {
        Koma k(static_cast<KomaType>(kind), false);
        EXPECT_EQ(k.NotNari().type, kind);
    }
    EXPECT_EQ(Koma(Kaku, true).Nari().type, Uma);
    EXPECT_EQ(Koma(Ryu, true).NotNari().type, Hisya);
    // IsNari is also true for Kin and Ou, which Nari leaves unchanged, so a true answer does not
    // prove that a piece was promoted.
    EXPECT_TRUE(Koma(Kin, true).IsNari());
    EXPECT_TRUE(Koma(Ou, true).IsNari());
    for (int kind = 1; kind <= 6; ++kind) {
        EXPECT_FALSE(Koma(static_cast<KomaType>(kind), true).IsNari());
        // For kinds 1 to 6 the promoted kind is the plain one plus 10, so 1 becomes 11 and 11 goes
        // back to 1. The enum values must keep that distance.
        EXPECT_EQ(Koma(static_cast<KomaType>(kind), true).GetNariKomaType(), kind + 10);
        EXPECT_EQ(Koma(static_cast<KomaType>(kind + 10), true).GetDefaultKomaType(), kind);
    }
    EXPECT_EQ(Koma(Kin, true).GetNariKomaType(), None);
}

// Forward is +y for sente and -y for gote, so Fu moves {0, 1} for sente while gote's Kei jumps to
// y -2. The vectors are compared element by element, which makes the order part of the contract.
TEST(Koma, DirectionsFollowTheSideInTheirFixedOrder) {
    struct Case {
        KomaType kind;
        bool sente;
        std::vector<Point> dirs;
    };
    const Case cases[] = {
        {Kei, false, {{1, -2}, {-1, -2}}},
        {Hisya, false, {{0, -1}, {0, 1}, {1, 0}, {-1, 0}}},
        {Fu, true, {{0, 1}}},
        {Gin, true, {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 1}}},
        {To, false, {{1, -1}, {-1, -1}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}}},
        {Uma, true, {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Koma k;
        k.CreateMovableDirs(c.kind, c.sente);
        EXPECT_EQ(k.movableDirs, c.dirs);
        EXPECT_EQ(k.type, None); // the kind passed in is not stored
    }
    Koma k;
    // Fills the list first, so the empty results below prove that each call clears what the
    // previous one left.
    k.CreateMovableDirs(Ou, true);
    for (int kind : {0, 20, 9}) {
        k.CreateMovableDirs(static_cast<KomaType>(kind), true);
        EXPECT_TRUE(k.movableDirs.empty()) << kind;
    }
}

TEST(Koma, SlidingDirections) {
    EXPECT_TRUE(Koma::IsSlidingDir(Kyo, {0, 1}));
    EXPECT_TRUE(Koma::IsSlidingDir(Uma, {-1, -1}));
    // A listed direction need not slide: Uma may step {0, 1}, as in the cases above, but slides
    // diagonally.
    EXPECT_FALSE(Koma::IsSlidingDir(Uma, {0, 1}));
    EXPECT_TRUE(Koma::IsSlidingDir(Ryu, {1, 0}));
    EXPECT_FALSE(Koma::IsSlidingDir(Ryu, {1, 1}));
    EXPECT_FALSE(Koma::IsSlidingDir(Gin, {1, 1}));
}

// Gote's code is sente's plus 15: Ou is 8 and 23, Kin 13 and 28, and the pair 102 and 117 for Kyo
// keeps the same distance. Empty squares and walls belong to nobody and answer false for sente.
TEST(ShogiUtil, EngineCodesMapToKinds) {
    struct Case {
        int code;
        KomaType kind;
        bool sente;
    };
    const Case cases[] = {
        {0, None, false}, {-1, Wall, false}, {31, Wall, false},    {1, Fu, true},
        {16, Fu, false},  {102, Kyo, true},  {117, Kyo, false},    {4, Gin, true},
        {13, Kin, true},  {28, Kin, false},  {6, Kaku, true},      {22, Hisya, false},
        {8, Ou, true},    {23, Ou, false},   {12, NariGin, true},  {14, Uma, true},
        {30, Ryu, false}, {9, To, true},     {26, NariKei, false}, {25, NariKyo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ShogiUtil::ToShogiViewKomaType(c.code), c.kind);
        EXPECT_EQ(ShogiUtil::IsSente(c.code), c.sente);
    }
}

// The values fit (9 - y) * 10 + x + 1: Point(0, 8) gives 10 + 1 = 11 and Point(8, 8) gives 10 + 9
// = 19.
TEST(Point, EngineSquaresConvertBothWays) {
    EXPECT_EQ(Point::FromEngineSquare(55), Point(4, 4));
    EXPECT_EQ(Point(0, 8).ToEngineSquare(), 11);
    EXPECT_EQ(Point(0, 0).ToEngineSquare(), 91);
    EXPECT_EQ(Point(8, 8).ToEngineSquare(), 19);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            EXPECT_EQ(Point::FromEngineSquare(Point(x, y).ToEngineSquare()), Point(x, y));
        }
    }
}

// Here the digit comes from x as 9 - x, and the letter from y, with y = 8 as "a" and y = 0 as "i".
// Point(8, 0) is therefore "1i". Points off the 0 to 8 range give an empty text.
TEST(Point, UsiSquareText) {
    EXPECT_EQ(Point(4, 4).ToUSIPositionString(), "5e");
    EXPECT_EQ(Point(8, 0).ToUSIPositionString(), "1i");
    EXPECT_EQ(Point(0, 0).ToUSIPositionString(), "9i");
    EXPECT_EQ(Point(8, 8).ToUSIPositionString(), "1a");
    EXPECT_EQ(Point::None().ToUSIPositionString(), "");
    EXPECT_EQ(Point(9, 0).ToUSIPositionString(), "");
}
