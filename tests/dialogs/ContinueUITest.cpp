#include "dialogs/ContinueUI.h"

#include "platform/scene/Scene.h"
#include "platform/services/Device.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace DialogsTest {
namespace {

using Platform::Vec2;
using Calls = std::vector<std::string>;
const std::string kTap = "playEffect sound/se/se_tap_start.wav";

const char* const kRecord = "images/game/continue/buttons/checkkifu1.png";
const char* const kTitle = "images/game/continue/buttons/game_backtitle1.png";
const char* const kOthers = "images/game/continue/buttons/game_pirogames1.png";

class ContinuePanel : public DialogTest {
protected:
    ContinuePanel() {
        game = FakeGameScene::create();
        m_scene->addChild(game);
    }
    void Show() {
        panel.init(game);
        panel.Draw();
        Platform::Headless::step(0.0f);
        Sounds();
    }

    FakeGameScene* game = nullptr; // owned by the scene
    ContinueUI panel;
};

// Three buttons stacked on the backing above the middle; record and title call the game
// scene, other games opens the maker's page and leaves the panel up.
TEST_F(ContinuePanel, ButtonsCallTheGameSceneOrOpenThePage) {
    Show();
    EXPECT_EQ(panel.GetRootNode()->getLocalZOrder(), 202);
    EXPECT_TRUE(Near(CentreOf("setting_blackback.png"), Vec2(320.0f, 660.0f)));
    EXPECT_TRUE(Near(CentreOf(kRecord), Vec2(320.0f, 774.0f)));
    EXPECT_TRUE(Near(CentreOf(kTitle), Vec2(320.0f, 660.0f)));
    EXPECT_TRUE(Near(CentreOf(kOthers), Vec2(320.0f, 546.0f)));

    Press(kOthers);
    EXPECT_EQ(Platform::Device::openedUrls(),
              std::vector<std::string>{ContinueUI::OtherGamesUrl()});
    EXPECT_TRUE(panel.IsShown());
    Press(kTitle);
    EXPECT_EQ(game->backTitleCalls, 1);
    Press(kRecord);
    EXPECT_EQ(game->kifuPlayerCalls, 1);
    EXPECT_EQ(Sounds(), Calls(3, kTap));
}

// Every showing is built afresh; nothing of an earlier one stays, however the board view
// calls it.
TEST_F(ContinuePanel, ShowingAgainLeavesOnePanel) {
    Show();
    panel.hide();
    panel.hide(); // hidden already: nothing
    Platform::Headless::step(0.0f);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(ShownCount("setting_blackback.png"), 0u);

    Show();
    panel.Draw(); // drawn twice
    Show();       // shown again without hiding
    Platform::Headless::step(0.0f);
    EXPECT_EQ(ShownCount("setting_blackback.png"), 1u);
    EXPECT_EQ(ShownCount(kRecord), 1u);
    Press(kRecord);
    EXPECT_EQ(game->kifuPlayerCalls, 1);
}

// The game scene going first (the scene change) leaves the panel nothing to touch.
TEST_F(ContinuePanel, TheSceneGoingFirstTakesThePanel) {
    Show();
    game->removeFromParent();
    Platform::Headless::step(0.0f);
    EXPECT_FALSE(panel.IsShown());
    panel.hide();
    panel.Draw(); // without init: logged, nothing drawn
    Platform::Headless::step(0.0f);
    EXPECT_EQ(ShownCount("setting_blackback.png"), 0u);
}

} // namespace
} // namespace DialogsTest
