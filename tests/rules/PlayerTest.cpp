/*
 * Checks a player's hand, which is kept as a list in order of arrival and also reported as a count
 * for each kind. Pieces enter through AddKoma, which turns promoted kinds back into plain ones.
 */
#include "rules/Player.h"

#include <gtest/gtest.h>

namespace PirotanShogi {
namespace {

using Counts = std::map<KomaType, int>;

TEST(PlayerTest, CapturedPiecesArriveDemotedAndAreCountedPerKind) {
    Player player;
    player.Initialize(true);
    // An empty hand still lists all eight kinds with zero, so a lookup by kind finds an entry.
    EXPECT_EQ(
        player.GetHaveKomaMap(),
        (Counts{{Fu, 0}, {Kyo, 0}, {Kei, 0}, {Kaku, 0}, {Hisya, 0}, {Gin, 0}, {Kin, 0}, {Ou, 0}}));

    player.AddKoma(Koma(Ryu, false));
    player.AddKoma(Koma(To, false));
    player.AddKoma(Koma(Fu, true));
    player.AddKoma(Koma(Ou, false)); // the king taken at the end of a game
    ASSERT_EQ(player.haveKoma.size(), 4u);
    EXPECT_EQ(player.haveKoma[0].type, Hisya);
    EXPECT_EQ(player.haveKoma[1].type, Fu);

    const Counts& counts = player.GetHaveKomaMap();
    EXPECT_EQ(counts.at(Hisya), 1);
    // One of the two came in as To, the other as a plain Fu.
    EXPECT_EQ(counts.at(Fu), 2);
    EXPECT_EQ(counts.at(Ou), 1);
    EXPECT_EQ(counts.begin()->first, Fu); // ascending kind order
}

TEST(PlayerTest, RemoveTakesTheEarliestOfTheKindAndIgnoresAbsentKinds) {
    Player player;
    player.Initialize(false);
    player.AddKoma(Koma(Fu, true));
    player.AddKoma(Koma(Gin, true));
    player.AddKoma(Koma(Fu, false));

    player.RemoveHaveKoma(Koma(Kaku, false));
    EXPECT_EQ(player.haveKoma.size(), 3u);

    // The two pawns were added with different owner flags, so the flag of the one left shows which
    // was removed.
    player.RemoveHaveKoma(Koma(Fu, true));
    ASSERT_EQ(player.haveKoma.size(), 2u);
    EXPECT_EQ(player.haveKoma[0].type, Gin);
    EXPECT_EQ(player.haveKoma[1].type, Fu);
    EXPECT_FALSE(player.haveKoma[1].isSente); // the later pawn stayed

    player.Initialize(false);
    EXPECT_TRUE(player.haveKoma.empty());
    for (const auto& [kind, count] : player.GetHaveKomaMap()) {
        EXPECT_EQ(count, 0) << kind;
    }
}

} // namespace
} // namespace PirotanShogi
