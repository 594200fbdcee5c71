/*
 * Sends fake touches into a running scene and checks who gets them: a menu's button, the touch
 * layer around it, or both. The fixture keeps one recording layer at z-order 0, and the tests
 * place menus or a second layer before or behind it. That layer and the fixture's buttons append
 * to the same journal, so comparing one vector proves both who reacted and in what order. New
 * nodes are autoreleased and need a parent before the next step.
 */
#include "support/HeadlessTest.h"
#include "support/TempDir.h"

#include "platform/resources/FileUtils.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;
using TestSupport::HeadlessTest;

namespace {

// A touch layer like the game scene's: claims every touch and records what it saw.
struct BoardLayer : Layer {
    // The journal is borrowed, so the vector must outlive the last touch that can reach the layer.
    // With claim false the layer still hears a touch begin but gets nothing of what follows.
    static BoardLayer* create(std::vector<std::string>* journal, bool claim = true) {
        auto* l = new BoardLayer;
        l->journal = journal;
        l->claim = claim;
        l->listenForTouches();
        return static_cast<BoardLayer*>(l->autorelease());
    }
    bool onTouchBegan(Touch*) override {
        // Written before the answer is given, so a declined touch leaves a trace too.
        journal->push_back("board began");
        return claim;
    }
    void onTouchMoved(Touch*) override { journal->push_back("board moved"); }
    void onTouchEnded(Touch*) override { journal->push_back("board ended"); }
    void onTouchCancelled(Touch*) override { journal->push_back("board cancelled"); }
    std::vector<std::string>* journal = nullptr;
    bool claim = true;
};

class MenuTouchTest : public HeadlessTest {
protected:
    // Members are built before this body runs, so the address of journal is valid here although it
    // is declared last. The pictures must be on disk and the root set before a test makes a
    // button; their 100 x 50 size is the basis of the button coordinates below.
    MenuTouchTest() {
        m_dir.writePng("images/menu1.png", 100, 50);
        m_dir.writePng("images/menu2.png", 100, 50);
        FileUtils::getInstance()->setResourceRoots({m_dir.path()});
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene);
        m_board = BoardLayer::create(&journal);
        m_scene->addChild(m_board, 0);
    }
    MenuItemImage* button(const std::string& name) {
        // The name is captured by copy because the callback runs after the argument is gone.
        return MenuItemImage::create("images/menu1.png", "images/menu2.png",
                                     [this, name](MenuItem*) { journal.push_back(name); });
    }
    TestSupport::TempDir m_dir;
    Scene* m_scene;
    BoardLayer* m_board;
    std::vector<std::string> journal;
};

} // namespace

TEST_F(MenuTouchTest, AButtonOverTheBoardSwallowsItsTouchesAndOthersReachTheBoard) {
    MenuItemImage* item = button("menu");
    Menu* menu = Menu::create(item);
    menu->setPosition(100, 100);
    m_scene->addChild(menu, 120);

    // The item is centred on the menu and covers x 50 to 150 and y 75 to 125, so this point is
    // inside it.
    Headless::touchBegan(Vec2(110, 105));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage()); // pressed picture while held
    Headless::touchMoved(Vec2(112, 106));
    Headless::touchEnded(Vec2(112, 106));
    // No board entry: the menu at z-order 120 is asked before the board at 0 and keeps the touch
    // to itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu"}));
    EXPECT_EQ(item->getShownImage(), item->getNormalImage());

    journal.clear();
    Headless::tap(Vec2(300, 300)); // beside the button
    EXPECT_EQ(journal, (std::vector<std::string>{"board began", "board ended"}));

    // The board in front of the menu gets the touch first: drawing order decides. It claims
    // without swallowing, so the menu behind it is asked too.
    journal.clear();
    m_scene->reorderChild(m_board, 200);
    Headless::tap(Vec2(110, 105));
    EXPECT_EQ(journal, (std::vector<std::string>{"board began", "board ended", "menu"}));
}

TEST_F(MenuTouchTest, ACallbackFiresOnlyWhenTheTouchEndsOnTheItemItBeganOn) {
    MenuItemImage* left = button("left");
    MenuItemImage* right = button("right");
    Menu* menu = Menu::create(left, right);
    // Two widths of 100 and a gap of 20 make 220, centred on the menu: the left centre is at -110
    // + 50 = -60, the right one at 110 - 50 = 60.
    menu->alignItemsHorizontallyWithPadding(20);
    menu->setPosition(320, 480);
    // Same z-order as the board but added later, so the menu is in front and is asked first.
    m_scene->addChild(menu);
    EXPECT_EQ(left->getPosition(), Vec2(-60, 0));
    EXPECT_EQ(right->getPosition(), Vec2(60, 0));

    // In the scene the left centre is at 320 - 60 = 260 and the right one at 380. The gesture
    // belongs to the item it began on, so sliding across unselects the first without selecting the
    // second.
    Headless::touchBegan(Vec2(260, 480));
    Headless::touchMoved(Vec2(380, 480)); // slid onto the other button
    EXPECT_FALSE(left->isSelected());
    EXPECT_FALSE(right->isSelected());
    Headless::touchEnded(Vec2(380, 480));
    Headless::touchBegan(Vec2(260, 480));
    Headless::touchMoved(Vec2(400, 700));
    Headless::touchMoved(Vec2(262, 482)); // back on it
    EXPECT_TRUE(left->isSelected());
    Headless::touchEnded(Vec2(262, 482));
    // One entry for two gestures: the first ended on the wrong button, the second strayed but came
    // back before it ended.
    EXPECT_EQ(journal, (std::vector<std::string>{"left"}));
}

TEST_F(MenuTouchTest, DisabledItemsAndMenusDoNotReactAndLetTheTouchThrough) {
    MenuItemImage* item = button("menu");
    Menu* menu = Menu::create(item);
    menu->setPosition(100, 100);
    m_scene->addChild(menu, 120);
    // Three taps follow, with the item disabled, then the menu disabled, then the menu hidden. The
    // earlier switch is turned back on each time, so it can't account for the next result.
    item->setEnabled(false);
    Headless::tap(Vec2(100, 100));
    menu->setEnabled(false);
    item->setEnabled(true);
    Headless::tap(Vec2(100, 100));
    menu->setEnabled(true);
    menu->setVisible(false);
    Headless::tap(Vec2(100, 100));
    EXPECT_EQ(journal, (std::vector<std::string>{"board began", "board ended", "board began",
                                                 "board ended", "board began", "board ended"}));
    menu->setVisible(true);
    journal.clear();
    Headless::tap(Vec2(100, 100));
    EXPECT_EQ(journal, (std::vector<std::string>{"menu"}));
}

TEST_F(MenuTouchTest, ARotatedButtonIsHitInItsOwnSpaceAndVerticalLayoutStacksScaledItems) {
    MenuItemImage* top = button("top");
    MenuItemImage* bottom = button("bottom");
    // Set before the layout runs, because the layout works with scaled heights: 50 x 0.5 = 25.
    bottom->setScale(0.5f);
    Menu* menu = Menu::create(top, bottom);
    menu->alignItemsVerticallyWithPadding(8);
    // The stack is 50 + 8 + 25 = 83 high, so the centres are at 41.5 - 25 = 16.5 and -41.5 + 12.5
    // = -29.
    EXPECT_EQ(top->getPosition(), Vec2(0, (50 + 25 + 8) / 2.0f - 25));
    EXPECT_EQ(bottom->getPosition(), Vec2(0, -(50 + 25 + 8) / 2.0f + 12.5f));
    menu->setPosition(500, 900);
    menu->setRotation(180);
    m_scene->addChild(menu);
    // Turned upside down, the top item sits below the menu's position.
    Headless::tap(Vec2(500, 900 - 16.5f));
    EXPECT_EQ(journal, (std::vector<std::string>{"top"}));
}

TEST_F(MenuTouchTest, AToggleShowsItsStateAndAdvancesWhenPressed) {
    // Its callback would put a name in the journal, which the empty check at the end relies on.
    MenuItemImage* on = button("unused");
    MenuItemImage* off = MenuItemImage::create("images/menu2.png", "images/menu1.png", nullptr);
    // 99 is neither index, so finding 1 later proves that the callback ran.
    size_t seen = 99;
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&seen](MenuItem* sender) {
            seen = static_cast<MenuItemToggle*>(sender)->getSelectedIndex();
        },
        {on, off});
    Menu* menu = Menu::create(toggle);
    menu->setPosition(320, 480);
    m_scene->addChild(menu);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    Headless::tap(Vec2(320, 480));
    // The toggle moves on before it calls back, so the callback already sees the new index.
    EXPECT_EQ(seen, 1u);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_FALSE(on->isVisible());
    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_TRUE(journal.empty()); // the sub-items' own callbacks are not used
}

TEST_F(MenuTouchTest, AButtonMayRemoveItsOwnDialogFromItsCallback) {
    Node* dialog = Node::create();
    m_scene->addChild(dialog, 200);
    // The callback detaches the subtree that holds the very item being pressed. A removed node
    // lives until the step ends, so the touch can be finished and the parent checked below; after
    // that step the pointers must not be used.
    MenuItemImage* yes = MenuItemImage::create("images/menu1.png", "images/menu2.png",
                                               [&](MenuItem*) { dialog->removeFromParent(); });
    Menu* menu = Menu::create(yes);
    menu->setPosition(320, 480);
    dialog->addChild(menu);
    Headless::tap(Vec2(320, 480));
    EXPECT_EQ(dialog->getParent(), nullptr);
    Headless::step(0.016f); // the dialog and its menu are released here
    journal.clear();
    // The same spot now reaches the board, which shows that the menu's listener went away with the
    // menu.
    Headless::tap(Vec2(320, 480));
    EXPECT_EQ(journal, (std::vector<std::string>{"board began", "board ended"}));
}

TEST_F(MenuTouchTest, MovedAndEndedGoToTheClaimerOnlyAndCancelledEndsTheGesture) {
    std::vector<std::string> front;
    BoardLayer* overlay = BoardLayer::create(&front, false); // in front, never claims
    m_scene->addChild(overlay, 10);
    Headless::drag(Vec2(10, 10), Vec2(50, 50), 3);
    // Declining at the start shuts the overlay out of the rest, while the three drag steps give
    // the board three moves.
    EXPECT_EQ(front, (std::vector<std::string>{"board began"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"board began", "board moved", "board moved",
                                                 "board moved", "board ended"}));
    journal.clear();
    Headless::touchBegan(Vec2(10, 10));
    Headless::touchCancelled(Vec2(10, 10));
    Headless::touchEnded(Vec2(10, 10)); // nothing: the touch is over
    EXPECT_EQ(journal, (std::vector<std::string>{"board began", "board cancelled"}));

    // An invisible layer's listener is not asked; a removed one never again.
    journal.clear();
    m_board->setVisible(false);
    Headless::tap(Vec2(10, 10));
    // Shown again first, so that removal is the sole reason for the silence after it.
    m_board->setVisible(true);
    m_board->removeFromParent();
    Headless::step(0.0f);
    Headless::tap(Vec2(10, 10));
    EXPECT_TRUE(journal.empty());
    // The overlay's listener is the one left.
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getListenerCount(), 1u);
}
