#include "dialogs/GameMenuDialog.h"
#include "support/SettingsSetup.h"

#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/services/KeyValueStore.h"
#include "rules/Shogi.h"
#include "save/SaveDataManager.h"
#include "support/SceneQuery.h"
#include "support/board/BoardFromMoves.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace DialogsTest {
namespace {

using Platform::Vec2;
using State = GameMenuDialog::State;
const std::vector<std::string> kTapStart = {"playEffect sound/se/se_tap_start.wav"};

const char* const kInterrupt = "images/game/menu/button/tyudan1.png";
const char* const kGiveUp = "images/game/menu/button/touryo1.png";
const char* const kRetract = "images/game/menu/button/matta1.png";
const char* const kSound = "images/game/menu/button/sound1.png";
const char* const kClose = "images/game/menu/button/uiclose.png";
const char* const kDo = "images/game/dialog/suru1.png";
const char* const kDont = "images/game/dialog/sinai1.png";

// Where the window's buttons are on a 640 x 960 screen, relative to its centre (320, 480):
// four 90-high buttons 20 apart around (0, 60), the close button at (180, 320).
struct Places {
    Vec2 interrupt, giveUp, retract, sound, close;
};
Places PlacesFor(bool upsideDown) {
    // Upside down the window turns about its centre, which sits 80 higher.
    const Vec2 centre(320.0f, upsideDown ? 560.0f : 480.0f);
    const float turn = upsideDown ? -1.0f : 1.0f;
    auto at = [&](float x, float y) { return Vec2(centre.x + turn * x, centre.y + turn * y); };
    return {at(0, 225), at(0, 115), at(0, 5), at(0, -105), at(180, 320)};
}

// As the menu state does it: the window on the game scene at z-order 30, updated every frame.
class GameMenu : public DialogTest {
protected:
    void Open(bool canRetract, bool upsideDown, int plyCount) {
        menu.Initialize(m_scene, canRetract, upsideDown, TestSupport::SettingsSetup(), plyCount);
        Platform::Headless::advance(1.2f); // the pop-in is over
        Sounds();
    }
    void Frame() {
        Platform::Headless::step(1.0f / 60.0f);
        menu.Update();
    }
    void Tap(const Vec2& point) {
        TapAt(point);
        menu.Update();
    }

    GameMenuDialog menu;
};

// Every button of the window is where it belongs, the right way up or turned for the top
// player; its questions turn with it.
TEST_F(GameMenu, ButtonsSitAtTheirPlacesEitherWayUp) {
    for (const bool upsideDown : {false, true}) {
        SCOPED_TRACE(upsideDown ? "upside down" : "upright");
        Open(true, upsideDown, 0);
        const Places places = PlacesFor(upsideDown);
        EXPECT_EQ(menu.GetSelfNode()->getRotation(), upsideDown ? 180.0f : 0.0f);
        EXPECT_TRUE(Near(CentreOf("menu_ui.png"), Vec2(320.0f, upsideDown ? 500.0f : 540.0f)));
        EXPECT_TRUE(Near(CentreOf(kInterrupt), places.interrupt));
        EXPECT_TRUE(Near(CentreOf(kGiveUp), places.giveUp));
        EXPECT_TRUE(Near(CentreOf(kRetract), places.retract));
        EXPECT_TRUE(Near(CentreOf(kSound), places.sound));
        EXPECT_TRUE(Near(CentreOf(kClose), places.close));

        Tap(places.giveUp);
        EXPECT_EQ(menu.GetState(), State::AskGiveUp);
        Platform::Headless::advance(1.2f);
        EXPECT_TRUE(
            Near(CentreOf("kakunin_touryo.png"), Vec2(320.0f, upsideDown ? 460.0f : 580.0f)));
        Press(kDont);
        menu.Update();
        EXPECT_EQ(menu.GetState(), State::Idle);

        Tap(places.close);
        EXPECT_EQ(menu.GetState(), State::Closed);
        EXPECT_EQ(Sounds(), std::vector<std::string>(3, kTapStart[0])); // give up, don't, close
        Platform::Headless::step(0.0f);
    }
}

TEST_F(GameMenu, WithoutRetractTheRetractButtonIsDarkAndDeaf) {
    Open(false, false, 0);
    const Places places = PlacesFor(false);
    Platform::MenuItem* retract = ShownButton(kRetract);
    ASSERT_NE(retract, nullptr);
    EXPECT_EQ(retract->getColor(), Platform::Color3B(127, 127, 127));
    Tap(places.retract);
    EXPECT_EQ(menu.GetState(), State::Idle);
    EXPECT_TRUE(Sounds().empty());

    Tap(places.sound);
    EXPECT_EQ(menu.GetState(), State::SoundSetting);
    EXPECT_EQ(Sounds(), kTapStart);
}

// Each question: no returns to the open window (and the question can be asked again,
// unanswered), yes gives the outcome; while a question is shown the window's own buttons,
// close included, do nothing.
TEST_F(GameMenu, QuestionsLeadToTheirOutcomes) {
    struct Case {
        const char* button;
        const char* caption;
        State asking;
        State decided;
    };
    const Case cases[] = {
        {kGiveUp, "kakunin_touryo.png", State::AskGiveUp, State::GiveUpDecided},
        {kInterrupt, "kakunin_tyudan_.png", State::AskInterrupt, State::InterruptDecided},
        {kRetract, "kakunin_matta_.png", State::AskRetract, State::RetractDecided},
    };
    const Places places = PlacesFor(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Open(true, false, 0);
        Press(c.button);
        EXPECT_EQ(menu.GetState(), c.asking);
        EXPECT_EQ(ShownCount(c.caption), 1u);
        Platform::Headless::advance(1.2f);
        Sounds();

        Tap(places.close); // beside the question: the window's close button
        menu.OnCloseButton(nullptr);
        menu.OnSettingButton(nullptr);
        EXPECT_EQ(menu.GetState(), c.asking);
        EXPECT_TRUE(Sounds().empty());

        Press(kDont);
        Frame();
        EXPECT_EQ(menu.GetState(), State::Idle);
        EXPECT_EQ(ShownCount(c.caption), 0u);

        Press(c.button);
        Frame();
        EXPECT_EQ(menu.GetState(), c.asking); // asked again, not answered yet
        Press(kDo);
        Frame();
        EXPECT_EQ(menu.GetState(), c.decided);
        EXPECT_EQ(ShownCount(c.caption), 0u);
        EXPECT_EQ(Sounds(), std::vector<std::string>(3, kTapStart[0])); // don't, button, do

        Tap(places.close); // an outcome stays until the next opening
        EXPECT_EQ(menu.GetState(), c.decided);
        Platform::Headless::step(0.0f);
    }
}

// A yes to the interrupt question stores the game, with the ply count the window was opened
// with, by the time the outcome shows.
TEST_F(GameMenu, InterruptingStoresTheGameWithItsPlyCount) {
    PirotanShogi::Shogi shogi;
    ASSERT_TRUE(PirotanShogi::Testing::SetBoardFromMoves(shogi, PirotanShogi::Testing::GameSetup(),
                                                         {"7g7f", "3c3d"}));
    SaveDataManager* store = SaveDataManager::getInstance();
    ASSERT_FALSE(store->existsSuspendGame());

    Open(true, false, 2);
    Press(kInterrupt);
    Platform::Headless::advance(1.2f);
    Press(kDont);
    Frame();
    EXPECT_FALSE(store->existsSuspendGame());

    Press(kInterrupt);
    Platform::Headless::advance(1.2f);
    Press(kDo);
    EXPECT_FALSE(store->existsSuspendGame()); // the window acts in its update
    menu.Update();
    EXPECT_EQ(menu.GetState(), State::InterruptDecided);
    ASSERT_TRUE(store->existsSuspendGame());
    int turn = -1;
    ASSERT_TRUE(store->resumeGame(turn, TestSupport::ResumedSetup()));
    EXPECT_EQ(turn, 2);
}

// The sound button opens the settings inside the window, either way up; while they are open
// only their own close button shows, and it brings the window back with its own close, the
// settings written.
TEST_F(GameMenu, SoundSettingsOpenInsideTheWindow) {
    for (bool upsideDown : {false, true}) {
        SCOPED_TRACE(upsideDown ? "upside down" : "right way up");
        Open(true, upsideDown, 0);
        auto closeButtons = [] {
            std::vector<Vec2> shown;
            for (Platform::MenuItemImage* item :
                 TestSupport::SceneQuery().buttonsByPicture(kClose)) {
                if (TestSupport::SceneQuery::isShownOnScreen(item)) {
                    shown.push_back(TestSupport::SceneQuery::centreInScene(item));
                }
            }
            return shown;
        };
        ASSERT_EQ(closeButtons().size(), 1u);
        Press(kSound);
        EXPECT_EQ(menu.GetState(), State::SoundSetting);
        Platform::Headless::advance(0.1f);
        // Turned with the window.
        EXPECT_TRUE(Near(CentreOf("sound_ui.png"), Vec2(320.0f, upsideDown ? 542.0f : 498.0f)));
        const std::vector<Vec2> whileOpen = closeButtons();
        ASSERT_EQ(whileOpen.size(), 1u);
        EXPECT_FALSE(Near(whileOpen[0], PlacesFor(upsideDown).close));
        Tap(PlacesFor(upsideDown).close); // nothing there answers
        EXPECT_EQ(menu.GetState(), State::SoundSetting);

        Press(kClose); // the settings' close
        Frame();
        EXPECT_EQ(menu.GetState(), State::Idle);
        EXPECT_EQ(ShownCount("sound_ui.png"), 0u);
        EXPECT_TRUE(Platform::KeyValueStore::getInstance()->getBoolForKey("init", false));
        const std::vector<Vec2> after = closeButtons();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_TRUE(Near(after[0], PlacesFor(upsideDown).close));
        Tap(PlacesFor(upsideDown).close);
        EXPECT_EQ(menu.GetState(), State::Closed);
    }
}

// Opening again builds a fresh window even if the old one was never taken off the scene.
TEST_F(GameMenu, OpeningAgainLeavesOneWindow) {
    Open(true, false, 0);
    Press(kGiveUp);
    menu.Initialize(m_scene, true, false, TestSupport::SettingsSetup(), 0);
    Platform::Headless::advance(1.2f);
    EXPECT_EQ(ShownCount("menu_ui.png"), 1u);
    EXPECT_EQ(ShownCount("kakunin_touryo.png"), 0u);
    EXPECT_EQ(menu.GetState(), State::Idle);
}

} // namespace
} // namespace DialogsTest
