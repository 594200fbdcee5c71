#include "GameTestSupport.h"

#include <string>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "support/SceneQuery.h"
#include "view/DestinationView.h"
#include "view/HintView.h"
#include "view/PlayerView.h"
#include "view/ShogiView.h"
#include "view/ThinkingView.h"

// Which way the things by the top hand face: the child in a game against the CPU, their owner
// in a game of two players.
namespace GameTest {
namespace {

using Platform::Headless::step;

// The turn of a node with its parents, in whole degrees 0..359.
int TurnOf(const Platform::Node* node) {
    float degrees = 0;
    for (const Platform::Node* n = node; n != nullptr; n = n->getParent()) {
        degrees += n->getRotation();
    }
    return (static_cast<int>(degrees) % 360 + 360) % 360;
}

class FacingTest : public GameSceneTest {};

// Both hands hold a piece after these moves on 5 x 5; the bottom player is to move.
const std::vector<std::string> kBothHands = {"2e5b", "1b1c", "5b4a", "5a4a"};

// The top hand's counts, its turn label and the thinking sign by it: upright against the CPU
// (a 9 never reads as a 6), turned to the top player in a game of two.
TEST_F(FacingTest, TheTopHandsCountsAndThinkingSignFaceTheirReader) {
    struct Case {
        GameSettings::GameMode mode;
        int turn;
    };
    for (const Case& c : {Case{GameSettings::VS_CPU, 0}, Case{GameSettings::VS_2PLAYER, 180}}) {
        SCOPED_TRACE(c.mode);
        StoreGame({BOARD_5, c.mode, GameSettings::SENTE, 1}, kBothHands);
        Reopen();
        ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
        const PirotanShogi::PlayerView* top = Scene().GetShogiView().GetPlayerView(1);
        ASSERT_FALSE(top->GetHaveKomaInfos().empty());
        for (const auto& info : top->GetHaveKomaInfos()) {
            EXPECT_EQ(TurnOf(info->sprite), 180) << "the piece faces its owner";
            ASSERT_FALSE(info->sprite->getChildren().empty());
            for (const Platform::Node* count : info->sprite->getChildren()) {
                EXPECT_EQ(TurnOf(count), c.turn);
            }
        }
        ASSERT_EQ(top->GetIndicators().size(), 1u);
        EXPECT_EQ(TurnOf(top->GetIndicators()[0]), c.turn);
        // The bottom hand's counts are upright in both.
        for (const auto& info : Scene().GetShogiView().GetPlayerView(0)->GetHaveKomaInfos()) {
            for (const Platform::Node* count : info->sprite->getChildren()) {
                EXPECT_EQ(TurnOf(count), 0);
            }
        }
        Scene().GetShogiView().ShowThinking(true, 1);
        const PirotanShogi::ThinkingView* sign = Scene().GetShogiView().GetThinkingView();
        ASSERT_TRUE(sign->IsShown());
        EXPECT_EQ(TurnOf(sign->GetLayer()), c.turn);
        Scene().GetShogiView().ShowThinking(false);
    }
}

// In a game of two the top player's hint balloon stands at the top player's edge, beyond the
// board's middle, facing them; the bottom player's faces the bottom player.
TEST_F(FacingTest, EachPlayersHintBalloonFacesThem) {
    std::vector<std::string> moves = kBothHands;
    moves.push_back("4e4d"); // the top player to move
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        StoreGame(kTwoPlayers5x5, side == 0 ? kBothHands : moves);
        Reopen();
        ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
        step(kFrame);
        PirotanShogi::HintView& hint = Scene().GetHint().GetView();
        ASSERT_TRUE(hint.IsEnabled(side));
        TestSupport::tapNode(hint.GetButton(side));
        step(kFrame);
        ASSERT_TRUE(AdvanceUntil([&] { return hint.IsMoveShown(); }, 2.0f));
        const DestinationView* balloon = Scene().GetShogiView().GetDestinationView();
        ASSERT_NE(balloon->GetLabel(), nullptr);
        const float boardY = Scene().GetShogiView().GetBoardPosition().y;
        const float y = TestSupport::SceneQuery::centreInScene(balloon->GetLabel()).y;
        EXPECT_EQ(TurnOf(balloon->GetLabel()), side == 1 ? 180 : 0);
        if (side == 1) {
            EXPECT_GT(y, boardY) << "at the top player's edge";
            EXPECT_TRUE(TestSupport::SceneQuery::isShownOnScreen(balloon->GetLabel()));
        }
    }
}

} // namespace
} // namespace GameTest
