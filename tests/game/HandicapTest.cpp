#include "GameTestSupport.h"

#include <string>
#include <vector>

#include "engine/CShogiEngine.h"
#include "rules/Shogi.h"
#include "support/board/BoardText.h"

namespace GameTest {
namespace {

using PirotanShogi::KomaType;

class HandicapTest : public GameSceneTest {
protected:
    // The kinds standing on the board for the top side (false) or the bottom side (true).
    std::vector<int> Count(bool bottom) const {
        std::vector<int> count(PirotanShogi::Ou + 1, 0);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const PirotanShogi::Koma koma = Board().GetKoma(Point(x, y));
                if (koma.type >= PirotanShogi::Fu && koma.type <= PirotanShogi::Ou &&
                    koma.isSente == bottom) {
                    ++count[koma.type];
                }
            }
        }
        return count;
    }
};

// On the small boards and between two players the giver (the CPU, or the top player) lacks
// exactly the handicap's pieces and moves first; the receiver keeps a full set.
TEST_F(HandicapTest, TheGiverLacksItsPiecesAndMovesFirst) {
    struct Case {
        const char* name;
        GameChoice choice;
        std::vector<KomaType> missing;
    };
    const Case cases[] = {
        {"5x5 against the CPU, bishop",
         {BOARD_5, GameSettings::VS_CPU, GameSettings::GOTE, 1, GameSettings::SENTE_KAKU},
         {PirotanShogi::Kaku}},
        {"4x4 against the CPU, rook",
         {BOARD_4, GameSettings::VS_CPU, GameSettings::GOTE, 1, GameSettings::SENTE_HISYA},
         {PirotanShogi::Hisya}},
        {"5x5 two players, both",
         {BOARD_5, GameSettings::VS_2PLAYER, GameSettings::GOTE, 1, GameSettings::SENTE_2},
         {PirotanShogi::Kaku, PirotanShogi::Hisya}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameChoice even = c.choice;
        even.handicap = GameSettings::HIRATE;
        even.turn = GameSettings::SENTE;
        Open(even);
        const std::vector<int> full = Count(true);
        OpenAndStart(c.choice);
        std::vector<int> expected = full;
        for (KomaType kind : c.missing) {
            ASSERT_GT(expected[kind], 0);
            --expected[kind];
        }
        EXPECT_EQ(Count(false), expected);
        EXPECT_EQ(Count(true), full);
        // The top side is to move: the CPU's turn, or the top player's.
        EXPECT_TRUE(Board().Is2PTurn());
        EXPECT_EQ(State(), c.choice.mode == GameSettings::VS_CPU ? AITurn : InGame);
        if (c.choice.mode == GameSettings::VS_2PLAYER) {
            ASSERT_TRUE(PlayEngineMoveByTouch());
            ASSERT_TRUE(AdvanceUntilState(InGame, 2.0f));
            EXPECT_TRUE(Board().Is1PTurn());
            const std::string position = PirotanShogi::Testing::BoardToText(Board());
            Reopen();
            ASSERT_TRUE(AdvanceUntilState(InGame, 8.0f));
            EXPECT_EQ(PirotanShogi::Testing::BoardToText(Board()), position);
            EXPECT_TRUE(Board().Is1PTurn());
        }
    }
}

} // namespace
} // namespace GameTest
