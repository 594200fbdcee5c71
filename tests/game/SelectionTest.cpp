#include "GameTestSupport.h"

#include <string>
#include <vector>

#include "engine/CShogiEngine.h"
#include "platform/backend/headless/Headless.h"
#include "rules/Player.h"
#include "view/MoveKomaController.h"
#include "view/ShogiView.h"

namespace GameTest {
namespace {

using PirotanShogi::KomaType;
using Platform::Headless::step;

const Point kBottomGold(5, 4);

class SelectionTest : public GameSceneTest {
protected:
    void Resume() {
        StoreGame(kTwoPlayers5x5, kRookInHand);
        Reopen();
        ASSERT_TRUE(AdvanceUntil([&] { return State() != StartGame; }, 7.0f));
        ASSERT_EQ(State(), InGame);
    }
    // Chooses the gold on the board or the rook in hand, and checks the marks are there.
    void Choose(bool fromHand) {
        if (fromHand) {
            const Platform::Vec2 rook = HandPoint(0, PirotanShogi::Hisya);
            ASSERT_NE(rook.x, -1.0f);
            Platform::Headless::tap(rook);
            step(kFrame);
            ASSERT_TRUE(Scene().GetShogiView().GetController()->HasSelectedHaveKoma());
        } else {
            TapSquare(kBottomGold);
            ASSERT_TRUE(IsShown("mark_movable.png"));
        }
        ASSERT_TRUE(IsShown("cursor.png"));
    }
    // Nothing chosen is on screen or kept by the move input.
    void ExpectNothingChosen(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(IsShown("cursor.png"));
        EXPECT_FALSE(IsShown("mark_movable.png"));
        EXPECT_FALSE(IsShown("baloon_window.png"));
        const PirotanShogi::MoveKomaController* controller = Scene().GetShogiView().GetController();
        ASSERT_NE(controller, nullptr);
        EXPECT_FALSE(controller->HasSelectedKoma());
        EXPECT_FALSE(controller->HasSelectedHaveKoma());
    }
    void ConfirmFromMenu(const char* button) {
        ASSERT_TRUE(Tap(kMenuButton));
        ASSERT_TRUE(Tap(button));
        ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
        ASSERT_TRUE(Tap(kDoButton));
    }
};

// A take-back lets go of the chosen piece: its square may be empty now, and the next touch
// on the board starts afresh instead of moving or dropping the piece chosen before.
TEST_F(SelectionTest, ATakeBackLeavesNothingChosen) {
    for (const bool fromHand : {false, true}) {
        SCOPED_TRACE(fromHand ? "a piece in hand" : "a piece on the board");
        ASSERT_NO_FATAL_FAILURE(Resume());
        ASSERT_NO_FATAL_FAILURE(Choose(fromHand));
        ASSERT_NO_FATAL_FAILURE(ConfirmFromMenu(kRetractButton));
        ASSERT_EQ(State(), InGame);
        EXPECT_EQ(Board().turn, 4);
        ExpectNothingChosen("after the take-back");
        // The square beside the gold: a move of the gold or a drop would land there.
        TapSquare(Point(5, 5));
        EXPECT_EQ(Board().GetKomaType(Point(5, 5)), PirotanShogi::None);
        EXPECT_EQ(State(), InGame);
        EXPECT_EQ(ShogiEngine::CShogiEngine::GetInstance().moveHistory.size(), 4u);
    }
}

// The end of a game lets go of the choice: nothing of it shows under the end banner, the
// result, the continue panel or in the replay.
TEST_F(SelectionTest, TheEndOfAGameLeavesNothingChosen) {
    for (const bool fromHand : {false, true}) {
        SCOPED_TRACE(fromHand ? "a piece in hand" : "a piece on the board");
        ASSERT_NO_FATAL_FAILURE(Resume());
        ASSERT_NO_FATAL_FAILURE(Choose(fromHand));
        ASSERT_NO_FATAL_FAILURE(ConfirmFromMenu(kGiveUpButton));
        ASSERT_EQ(State(), GameOver);
        ExpectNothingChosen("the end banner");
        ASSERT_TRUE(AdvanceUntil([&] { return IsShown("gotewin.png"); }, 8.0f));
        ExpectNothingChosen("the result");
        Platform::Headless::tap(Platform::Vec2(320, 480));
        step(kFrame);
        ASSERT_TRUE(IsShown(kCheckKifuButton));
        ExpectNothingChosen("the continue panel");
        ASSERT_TRUE(Tap(kCheckKifuButton));
        ASSERT_TRUE(Tap(kPrevButton));
        ExpectNothingChosen("the replay");
    }
}

} // namespace
} // namespace GameTest
