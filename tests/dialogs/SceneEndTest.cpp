#include "dialogs/ContinueUI.h"
#include "dialogs/GameMenuDialog.h"
#include "dialogs/KifuPlayerView.h"
#include "flow/StateManager.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "rules/KifuPlayer.h"
#include "support/SettingsSetup.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace DialogsTest {
namespace {

// A game scene as the game builds it: the windows are its members, their nodes its children.
class OwningScene : public FakeGameScene {
public:
    static OwningScene* create() {
        auto* scene = new OwningScene();
        scene->autorelease();
        return scene;
    }
    OwningScene() : replay(this, stateManager, record, *this) {}
    ~OwningScene() override { ++ended; }
    static inline int ended = 0;

    PirotanShogi::StateManager stateManager;
    PirotanShogi::KifuPlayer record;
    PirotanShogi::KifuPlayerView replay;
    GameMenuDialog menu;
    ContinueUI panel;
};

// The scene ends (the change to the title) with every window and a question open; each
// member lets its nodes go without touching one that is gone.
TEST_F(DialogTest, TheSceneEndsWithItsWindowsOpen) {
    OwningScene* game = OwningScene::create();
    m_scene->addChild(game);
    game->menu.Initialize(game, true, false, TestSupport::SettingsSetup(), 0);
    Platform::Headless::step(0.0f);
    Press("images/game/menu/button/sound1.png");
    game->panel.init(game);
    game->panel.Draw();
    game->replay.Initialize();
    game->replay.ChangeState(PirotanShogi::KifuPlayerView::ConfirmBack);
    Platform::Headless::advance(1.2f);
    EXPECT_EQ(ShownCount("sound_ui.png"), 1u);
    EXPECT_EQ(ShownCount("kakunin_title.png"), 1u);

    Platform::Director::getInstance()->replaceScene(Platform::Scene::create());
    Platform::Headless::advance(0.1f);
    EXPECT_EQ(OwningScene::ended, 1);
    EXPECT_EQ(ShownCount("sound_ui.png"), 0u);
}

} // namespace
} // namespace DialogsTest
