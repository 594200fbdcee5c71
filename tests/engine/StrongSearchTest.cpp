#include "engine/StrongSearch.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Search.h"
#include "engine/USI.h"

using namespace ShogiEngine;

namespace {

void SetUpSfen(StrongSearch& search, const std::string& board, const std::string& side,
               const std::string& hands) {
    SfenPosition sfen;
    std::string why;
    ASSERT_TRUE(USI::ReadSfen(board, side, hands, "1", sfen, why)) << why;
    search.SetPosition(sfen.position, sfen.side, sfen.boardType);
}

// The king decides: a king that can be taken is taken (no move, a win), a mate is played and
// scored by its length, and a side with no move that keeps its king has lost.
TEST(StrongSearch, FindsAndScoresTheKingCapture) {
    struct Case {
        const char* what;
        const char* board;
        const char* side;
        const char* hands;
        bool found;
        SearchResult result;
        const char* move; // when found
        int score;
    };
    const Case cases[] = {
        {"the gold drop that mates", "4k4/9/4G4/9/9/9/9/9/4K4", "b", "G", true, NoResult, "G*5b",
         Search::SCORE_WIN - 1},
        {"the same on the 5x5 board", "k4/5/P4/5/4K", "b", "G", true, NoResult, "G*5b",
         Search::SCORE_WIN - 1},
        {"the king can be taken now", "4k4/4G4/9/9/9/9/9/9/4K4", "b", "-", false, SideToMoveWins,
         "", Search::SCORE_WIN},
        {"mated: every move loses the king", "4k4/4G4/4G4/9/9/9/9/9/4K4", "w", "-", false,
         SideToMoveLoses, "", Search::SCORE_LOSS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrongSearch search;
        SetUpSfen(search, c.board, c.side, c.hands);
        StrongLimits limits;
        limits.timeMs = 1000;
        limits.maxDepth = 4;
        const SearchOutcome outcome = search.Run(limits);
        EXPECT_EQ(outcome.found, c.found);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.score, c.score);
        if (c.found) {
            EXPECT_EQ(USI::TeToUsi(outcome.best), c.move);
            ASSERT_FALSE(search.PrincipalVariation().empty());
            EXPECT_EQ(search.PrincipalVariation()[0], outcome.best);
        }
    }
}

// Standard shogi forbids the mate by a pawn drop, which the game allows.
TEST(StrongSearch, APawnDropMateIsLeftOutOnlyWhenAsked) {
    StrongSearch search;
    // 1a king boxed in by its own pieces; a pawn dropped on 1b, held by the silver, mates.
    SetUpSfen(search, "7nk/7p1/7S1/9/9/9/9/9/K8", "b", "P");
    StrongLimits limits;
    limits.maxDepth = 3;
    EXPECT_EQ(USI::TeToUsi(search.Run(limits).best), "P*1b");
    search.SetPawnDropMateAllowed(false);
    const SearchOutcome outcome = search.Run(limits);
    ASSERT_TRUE(outcome.found);
    EXPECT_NE(USI::TeToUsi(outcome.best), "P*1b");
}

} // namespace
