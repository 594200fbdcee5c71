/*
 * Checks the search helper that finds nodes by tag, picture or text and tells whether they are
 * shown. Each test writes its own sprite sheet and pictures to a temporary folder, builds a scene
 * and compares what the search returns with the pointers it kept. The order of setup matters:
 * files and resource root first, then the frames, then the sprites that use them by name. Being
 * found and being shown are separate questions, so visibility, opacity and the running scene are
 * varied one at a time.
 */
#include "support/HeadlessTest.h"
#include "support/TempDir.h"

#include "support/SceneQuery.h"

#include "platform/resources/FileUtils.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TransitionFade.h"

#include <gtest/gtest.h>

using namespace Platform;
using TestSupport::HeadlessTest;
using TestSupport::SceneQuery;

TEST_F(HeadlessTest, SceneQueryFindsWhatIsOnScreenByTagPictureAndText) {
    TestSupport::TempDir dir;
    dir.writePng("koma.png", 64, 64);
    // A frame line holds a name, then x, y, width and height, so these are two 32 x 32 cells side
    // by side.
    dir.write("koma.plist",
              "texture koma.png\nframe sgl08.png 0 0 32 32\nframe sgl11.png 32 0 32 32\n");
    dir.writePng("images/start1.png", 80, 30);
    FileUtils::getInstance()->setResourceRoots({dir.path()});
    // Fatal on failure, because the sprites below are made from these frames.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("koma.plist"));

    Scene* scene = Scene::create();
    Node* board = Node::create();
    scene->addChild(board, 2);
    Sprite* fu = Sprite::createWithSpriteFrameName("sgl08.png");
    board->addChild(fu, 11, 403);
    Sprite* ou = Sprite::createWithSpriteFrameName("sgl11.png");
    board->addChild(ou, 11, 400);
    // Hangs under the piece, so a text that is found leads to its piece through getParent.
    fu->addChild(Label::createWithTTF("2", "fonts/MPLUSRounded1c-Regular.ttf", 24));
    int pressed = 0;
    Menu* menu =
        Menu::create(MenuItemImage::create("images/start1.png", "", [&](MenuItem*) { ++pressed; }));
    scene->addChild(menu);
    Director::getInstance()->runWithScene(scene);

    // Made without a root, it looks in whatever scene is running at the time of each call: the
    // same object finds the next scene's title further down.
    SceneQuery query;
    EXPECT_EQ(query.findByTag(403), fu);
    EXPECT_EQ(query.findByPicture("sgl11.png"), ou);
    EXPECT_EQ(query.findByText("2")->getParent(), fu);
    ASSERT_NE(query.findButton("images/start1.png"), nullptr);
    EXPECT_EQ(query.byPicture("images/start1.png").size(), 1u); // the button's picture
    EXPECT_TRUE(SceneQuery::isShownOnScreen(fu));
    // Sends a touch, so the button has to react and not merely be found.
    TestSupport::tapNode(query.findButton("images/start1.png"));
    EXPECT_EQ(pressed, 1);

    // Hidden with an ancestor, or not in the scene on screen: not shown.
    board->setVisible(false);
    EXPECT_FALSE(SceneQuery::isShownOnScreen(fu));
    EXPECT_TRUE(query.shownByText("2").empty());
    board->setVisible(true);
    Sprite* loose = Sprite::createWithSpriteFrameName("sgl08.png");
    EXPECT_FALSE(SceneQuery::isShownOnScreen(loose));
    // With a root given, the search stays in that subtree: loose has the same picture but isn't
    // counted.
    EXPECT_EQ(SceneQuery(board).byPicture("sgl08.png").size(), 1u);

    // Across a fade the new scene is on screen from the midpoint on.
    Scene* next = Scene::create();
    Label* title = Label::createWithSystemFont("しょうぎ", "Thonburi", 40);
    next->addChild(title);
    Director::getInstance()->replaceScene(TransitionFade::create(2.0f, next));
    // The fade lasts 2 seconds and its midpoint is at 1. At 0.5 the old scene is still up; 0.6
    // more makes 1.1 and the new one has taken over.
    Headless::advance(0.5f);
    EXPECT_TRUE(SceneQuery::isShownOnScreen(fu));
    EXPECT_FALSE(SceneQuery::isShownOnScreen(title));
    Headless::advance(0.6f);
    EXPECT_TRUE(SceneQuery::isShownOnScreen(title));
    EXPECT_EQ(query.findByText("しょうぎ"), title);
    EXPECT_EQ(query.findByTag(403), nullptr);
}

TEST_F(HeadlessTest, SceneQueryTreatsTransparentNodesAsHiddenAndFindsEveryKindOfButton) {
    TestSupport::TempDir dir;
    dir.writePng("ui.png", 64, 32);
    dir.write("ui.plist", "texture ui.png\nframe on1.png 0 0 32 32\nframe on2.png 32 0 32 32\n");
    dir.writePng("images/close1.png", 40, 40);
    FileUtils::getInstance()->setResourceRoots({dir.path()});
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui.plist"));

    Scene* scene = Scene::create();
    Node* window = Node::create();
    scene->addChild(window);
    // Has the same picture as the toggle's first state but is no button, so the button searches
    // must pass over it.
    Sprite* banner = Sprite::createWithSpriteFrameName("on1.png");
    window->addChild(banner);
    // The two states use the same pair of frames the other way round, so each picture occurs in
    // both.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [](MenuItem*) {},
        {MenuItemImage::createWithSpriteFrameNames("on1.png", "on2.png", [](MenuItem*) {}),
         MenuItemImage::createWithSpriteFrameNames("on2.png", "on1.png", [](MenuItem*) {})});
    MenuItemSprite* close =
        MenuItemSprite::create(Sprite::create("images/close1.png"), nullptr, [](MenuItem*) {});
    window->addChild(Menu::create(toggle, close));
    Director::getInstance()->runWithScene(scene);

    SceneQuery query;
    // A toggle is found by the picture of either state, as itself; a sprite item by its file.
    EXPECT_EQ(query.findButton("on1.png"), toggle);
    EXPECT_EQ(query.findButton("on2.png"), toggle);
    // One hit although both states carry the picture: the toggle is reported once.
    EXPECT_EQ(query.itemsByPicture("on1.png").size(), 1u);
    EXPECT_EQ(query.findButton("images/close1.png"), close);

    // Opacity 0 on the node or on an ancestor hides it, as a fading banner at its start.
    EXPECT_TRUE(SceneQuery::isShownOnScreen(banner));
    banner->setOpacity(0);
    EXPECT_FALSE(SceneQuery::isShownOnScreen(banner));
    // Opaque again, so the next result comes from the window alone.
    banner->setOpacity(255);
    window->setOpacity(0);
    EXPECT_FALSE(SceneQuery::isShownOnScreen(banner));
    // The toggle in the same window shows on1.png too and is hidden along with the banner.
    EXPECT_TRUE(query.shownByPicture("on1.png").empty());
}
