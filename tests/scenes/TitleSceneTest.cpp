#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lessons/LessonsScene.h"
#include "platform/scene/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/services/Device.h"
#include "save/SaveDataManager.h"
#include "scenes/ModeSelectScene.h"
#include "scenes/TitleScene.h"
#include "scenes/WebPages.h"
#include "support/SceneQuery.h"
#include "tests/scenes/ScenesTestSupport.h"

namespace {

using ScenesTest::LaunchedGame;
using TestSupport::SceneQuery;

const char* kContinue = "images/title/button/continue1.png";
const char* kStart = "images/title/button/start1.png";
const char* kHelp = "images/title/button/help1.png";
const char* kRecords = "images/title/button/kiroku1.png";
const char* kYes = "images/game/dialog/suru1.png";
const char* kNo = "images/game/dialog/sinai1.png";

// The launch shows the title at once, and the menu holds continue only when a game is
// stored: three items at H/2 - 270 with continue on top, else two at H/2 - 250. Every button
// lies inside the window.
TEST(TitleScene, MenuPerStoredGameAndFrame) {
    struct Case {
        int frameW, frameH;
        bool stored;
    };
    const Case cases[] = {{640, 960, false},  {640, 960, true}, {1080, 1920, false},
                          {1080, 1920, true}, {480, 800, true}, {768, 1024, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH) +
                     (c.stored ? " stored" : " none"));
        LaunchedGame game(c.frameW, c.frameH);
        if (c.stored) {
            game.StoreInterruptedGame();
            game.Relaunch();
        }
        Platform::Director* director = Platform::Director::getInstance();
        EXPECT_FALSE(director->isInTransition());
        TitleScene* title = game.Shown<TitleScene>();
        ASSERT_NE(title, nullptr);
        const Platform::Size visible = director->getVisibleSize();
        Platform::Menu* menu = title->GetTitleMenu();
        EXPECT_EQ(menu->getPosition(),
                  Platform::Vec2(visible.width / 2, visible.height / 2 - (c.stored ? 270 : 250)));
        EXPECT_EQ(menu->getChildrenCount(), c.stored ? 3u : 2u);
        EXPECT_EQ(game.Button(kContinue) != nullptr, c.stored);
        ASSERT_NE(game.Button(kStart), nullptr);
        ASSERT_NE(game.Button(kHelp), nullptr);
        if (c.stored) {
            EXPECT_GT(SceneQuery::centreInScene(game.Button(kContinue)).y,
                      SceneQuery::centreInScene(game.Button(kStart)).y);
        }
        EXPECT_GT(SceneQuery::centreInScene(game.Button(kStart)).y,
                  SceneQuery::centreInScene(game.Button(kHelp)).y);
        // The records stand beside help, on its right.
        ASSERT_NE(game.Button(kRecords), nullptr);
        EXPECT_EQ(SceneQuery::centreInScene(game.Button(kRecords)).y,
                  SceneQuery::centreInScene(game.Button(kHelp)).y);
        EXPECT_GT(SceneQuery::boxInScene(game.Button(kRecords)).getMinX(),
                  SceneQuery::boxInScene(game.Button(kHelp)).getMaxX());
        for (const char* name : {kContinue, kStart, kHelp, kRecords}) {
            if (Platform::MenuItemImage* item = game.Button(name)) {
                const Platform::Rect box = item->getBoundingBox();
                const Platform::Vec2 centre = SceneQuery::centreInScene(item);
                EXPECT_GT(centre.x - box.size.width / 2, 0) << name;
                EXPECT_LT(centre.x + box.size.width / 2, visible.width) << name;
                EXPECT_GT(centre.y - box.size.height / 2, 0) << name;
            }
        }
        for (const char* frame :
             {"titleback.png", "head.png", "title_logo.png", "foot.png", "meadow.png"}) {
            EXPECT_FALSE(SceneQuery().shownByPicture(frame).empty()) << frame;
        }
        // The meadow's flowers stand whole on the window's bottom edge.
        if (Platform::Sprite* meadow = SceneQuery().findByPicture("meadow.png")) {
            EXPECT_NEAR(SceneQuery::boxInScene(meadow).origin.y, 0.0f, 0.5f);
        }
    }
}

TEST(TitleScene, StartWithoutStoredGameGoesToModeSelect) {
    LaunchedGame game;
    ASSERT_TRUE(game.TapButton(kStart));
    // The change is already running in the frame after the tap, so no question came between.
    EXPECT_TRUE(Platform::Director::getInstance()->isInTransition());
    LaunchedGame::Settle();
    EXPECT_NE(game.Shown<ModeSelectScene>(), nullptr);
}

TEST(TitleScene, NoKeepsTheStoredGameAndContinueStillWorks) {
    LaunchedGame game;
    game.StoreInterruptedGame();
    game.Relaunch();
    ASSERT_TRUE(game.TapButton(kStart));
    TitleScene* title = game.Shown<TitleScene>();
    ASSERT_TRUE(title->GetDiscardDialog().IsShown());
    EXPECT_EQ(title->GetDiscardDialog().GetRoot()->getPosition(), Platform::Vec2(320, 480 + 80));
    EXPECT_FALSE(SceneQuery().shownByPicture("newgamekakunin.png").empty());
    LaunchedGame::Settle(1.0f); // the pop-in ends

    // While the question is up neither the title's buttons nor the support gear react.
    EXPECT_TRUE(game.TapButton(kContinue));
    EXPECT_TRUE(game.TapButton("support/setting_w.png"));
    EXPECT_TRUE(game.TapButton(kRecords));
    EXPECT_EQ(game.gameScenesBuilt, 0);
    EXPECT_FALSE(Platform::Director::getInstance()->isInTransition());
    EXPECT_EQ(game.Shown<TitleScene>(), title);

    ASSERT_TRUE(game.TapButton(kNo));
    Platform::Headless::step(1.0f / 60);
    EXPECT_FALSE(title->GetDiscardDialog().IsShown());
    EXPECT_EQ(title->GetDiscardDialog().answer, 0);
    EXPECT_TRUE(SceneQuery().shownByPicture("newgamekakunin.png").empty());
    EXPECT_TRUE(SaveDataManager::getInstance()->existsSuspendGame());

    // The question can be asked again, and continue works after a no.
    ASSERT_TRUE(game.TapButton(kStart));
    EXPECT_TRUE(title->GetDiscardDialog().IsShown());
    ASSERT_TRUE(game.TapButton(kNo));
    Platform::Headless::step(1.0f / 60);
    ASSERT_TRUE(game.TapButton(kContinue));
    LaunchedGame::Settle();
    EXPECT_EQ(game.gameScenesBuilt, 1);
}

TEST(TitleScene, YesDeletesTheStoredGameBeforeModeSelectAndTheTitleHasNoContinueAfter) {
    LaunchedGame game;
    game.StoreInterruptedGame();
    game.Relaunch();
    ASSERT_TRUE(game.TapButton(kStart));
    ASSERT_TRUE(game.TapButton(kYes));
    Platform::Headless::step(1.0f / 60);
    // The stored game must be gone while the scene change is still under way, before the mode
    // selection is reached.
    EXPECT_FALSE(SaveDataManager::getInstance()->existsSuspendGame());
    EXPECT_TRUE(Platform::Director::getInstance()->isInTransition());
    LaunchedGame::Settle();
    ASSERT_NE(game.Shown<ModeSelectScene>(), nullptr);
    ASSERT_TRUE(game.TapButton("images/menu/button/back1.png"));
    LaunchedGame::Settle();
    ASSERT_NE(game.Shown<TitleScene>(), nullptr);
    EXPECT_EQ(game.Button(kContinue), nullptr);
    // Also after a fresh start on the same store.
    game.Relaunch();
    EXPECT_EQ(game.Button(kContinue), nullptr);
}

// Pressing continue twice before the scene changes builds one game scene, not two.
TEST(TitleScene, ASecondContinuePressIsIgnored) {
    LaunchedGame game;
    game.StoreInterruptedGame();
    game.Relaunch();
    Platform::MenuItemImage* resume = game.Button(kContinue);
    ASSERT_NE(resume, nullptr);
    // Calling activate directly puts both presses in the same frame; TapButton would step a frame
    // between them.
    resume->activate();
    resume->activate();
    // With a game stored, this call would otherwise open the discard question, which the last
    // check rules out.
    game.Shown<TitleScene>()->OnStartButton(nullptr); // ignored as well
    // No frame has passed since the presses, so the game scene is built during the press itself
    // and a second build would show at once.
    EXPECT_EQ(game.gameScenesBuilt, 1);
    EXPECT_TRUE(game.Shown<TitleScene>()->IsChangingScene());
    EXPECT_FALSE(game.Shown<TitleScene>()->GetDiscardDialog().IsShown());
}

// A build with a help address opens it and the title stays.
TEST(TitleScene, HelpOpensTheBuildsHelpPageAndStays) {
    WebPages::SetHelpPage("https://example.com/help");
    LaunchedGame game;
    ASSERT_TRUE(game.TapButton(kHelp));
    WebPages::SetHelpPage("");
    EXPECT_EQ(Platform::Device::openedUrls(), std::vector<std::string>{"https://example.com/help"});
    EXPECT_FALSE(Platform::Director::getInstance()->isInTransition());
    EXPECT_NE(game.Shown<TitleScene>(), nullptr);
}

// By default help fades to the game's own lessons (once, however often it is pressed), and
// their back button leads to the title again.
TEST(TitleScene, HelpOpensTheLessonsByDefault) {
    WebPages::SetHelpPage(""); // as the build sets it unless told otherwise
    LaunchedGame game;
    ASSERT_TRUE(game.TapButton(kHelp));
    game.Shown<TitleScene>()->OnHelpButton(nullptr); // a second press changes nothing
    LaunchedGame::Settle();
    EXPECT_TRUE(Platform::Device::openedUrls().empty());
    ASSERT_NE(game.Shown<Lessons::LessonsScene>(), nullptr);
    ASSERT_TRUE(game.TapButton("images/menu/button/back1.png"));
    LaunchedGame::Settle();
    EXPECT_NE(game.Shown<TitleScene>(), nullptr);
}

} // namespace
