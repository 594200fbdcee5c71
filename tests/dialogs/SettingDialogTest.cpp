#include "dialogs/SettingDialog.h"

#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/services/KeyValueStore.h"
#include "save/Config.h"
#include "sound/SoundManager.h"
#include "support/SceneQuery.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace DialogsTest {
namespace {

using Platform::Vec2;
using Calls = std::vector<std::string>;
const std::string kTap = "playEffect sound/se/se_tap_start.wav";
const std::string kGameMusic = "playBackgroundMusic sound/bgm/bgm_game.wav";

enum Toggle : size_t { MusicOn = 0, MusicOff = 1, EffectsOn = 2, EffectsOff = 3 };

class SoundSettings : public DialogTest {
protected:
    void Open() {
        dialog.Initialize(m_scene);
        dialog.SetPosition(320.0f, 480.0f);
        Platform::Headless::step(0.0f);
        Sounds();
    }
    void PressToggle(Toggle toggle) {
        ASSERT_EQ(dialog.GetToggles().size(), 6u);
        TestSupport::tapNode(dialog.GetToggles()[toggle]);
        Platform::Headless::step(1.0f / 60.0f);
    }
    // The states of the six toggles (music, effects, kana); 0 is the lit look.
    std::vector<size_t> Lit() const {
        std::vector<size_t> states;
        for (Platform::MenuItemToggle* toggle : dialog.GetToggles()) {
            states.push_back(toggle->getSelectedIndex());
        }
        return states;
    }

    SettingDialog dialog;
};

// The toggles show the stored switches; with nothing stored both show as on, whatever the
// sound manager's flags say.
TEST_F(SoundSettings, TogglesShowTheStoredSwitches) {
    struct Case {
        const char* name;
        bool store;
        bool bgm, se, kana;
        std::vector<size_t> lit;
    };
    const Case cases[] = {
        {"nothing stored", false, false, false, true, {0, 1, 0, 1, 1, 0}},
        {"music off", true, false, true, false, {1, 0, 0, 1, 1, 0}},
        {"effects off", true, true, false, false, {0, 1, 1, 0, 1, 0}},
        {"kana on", true, true, true, true, {0, 1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config* config = Config::getInstance();
        config->bgm = c.bgm;
        config->se = c.se;
        config->kana = c.kana;
        if (c.store) {
            config->save();
        }
        SoundManager::getInstance()->bgmOff = true;
        SoundManager::getInstance()->seOff = true;
        Open();
        EXPECT_EQ(Lit(), c.lit);
        dialog.Finalize();
    }
}

TEST_F(SoundSettings, LayoutAroundItsPosition) {
    Open();
    EXPECT_EQ(dialog.GetRootNode()->getLocalZOrder(), 130);
    EXPECT_TRUE(Near(CentreOf("sound_ui.png"), Vec2(320.0f, 498.0f)));
    const Vec2 musicOn = TestSupport::SceneQuery::centreInScene(dialog.GetToggles()[MusicOn]);
    const Vec2 musicOff = TestSupport::SceneQuery::centreInScene(dialog.GetToggles()[MusicOff]);
    const Vec2 effectsOn = TestSupport::SceneQuery::centreInScene(dialog.GetToggles()[EffectsOn]);
    EXPECT_TRUE(Near((musicOn + musicOff) * 0.5f, Vec2(390.0f, 512.0f)));
    EXPECT_LT(musicOn.x, musicOff.x);
    EXPECT_FLOAT_EQ(effectsOn.y, 435.0f);
    EXPECT_TRUE(Near(CentreOf("images/game/menu/button/uiclose.png"), Vec2(560.0f, 662.0f)));

    // Both rows lie inside the window, clear of its border (and its shadow below).
    const Platform::Rect window = TestSupport::SceneQuery::boxInScene(
        TestSupport::SceneQuery().shownByPicture("sound_ui.png").back());
    for (Platform::MenuItemToggle* toggle : dialog.GetToggles()) {
        const Platform::Rect row = TestSupport::SceneQuery::boxInScene(toggle);
        EXPECT_GE(row.getMinY() - window.getMinY(), 30.0f);
        EXPECT_GE(window.getMaxY() - row.getMaxY(), 30.0f);
        EXPECT_GE(row.getMinX() - window.getMinX(), 30.0f);
        EXPECT_GE(window.getMaxX() - row.getMaxX(), 30.0f);
    }
}

// Music off pauses it; on again restarts the game music from its beginning; on while it
// still plays changes nothing audible.
TEST_F(SoundSettings, MusicOffThenOnRestartsTheGameMusic) {
    SoundManager* sound = SoundManager::getInstance();
    sound->playBGM(SoundManager::GAME);
    Open();

    PressToggle(MusicOff);
    EXPECT_EQ(Sounds(), Calls({kTap, "pauseBackgroundMusic"}));
    EXPECT_EQ(Lit(), std::vector<size_t>({1, 0, 0, 1, 1, 0}));
    EXPECT_FALSE(Config::getInstance()->bgm);
    EXPECT_TRUE(sound->bgmOff);

    PressToggle(MusicOn);
    EXPECT_EQ(Sounds(), Calls({kTap, "stopBackgroundMusic", kGameMusic}));
    EXPECT_EQ(Lit(), std::vector<size_t>({0, 1, 0, 1, 1, 0}));
    EXPECT_TRUE(Config::getInstance()->bgm);

    PressToggle(MusicOn);
    EXPECT_EQ(Sounds(), Calls({kTap}));
    EXPECT_EQ(Lit(), std::vector<size_t>({0, 1, 0, 1, 1, 0})); // the lit button stays lit
}

// The press that switches effects off is still heard; later presses are silent, including
// the one that switches them on again.
TEST_F(SoundSettings, EffectsOffSilencesTheLaterTaps) {
    Open();
    PressToggle(EffectsOff);
    EXPECT_EQ(Sounds(), Calls({kTap}));
    EXPECT_TRUE(SoundManager::getInstance()->seOff);
    PressToggle(EffectsOff);
    PressToggle(EffectsOn);
    EXPECT_EQ(Sounds(), Calls());
    EXPECT_FALSE(SoundManager::getInstance()->seOff);
    PressToggle(EffectsOff);
    EXPECT_EQ(Sounds(), Calls({kTap}));
    EXPECT_EQ(Lit(), std::vector<size_t>({0, 1, 1, 0, 1, 0}));
}

// Only the close button writes the switches; the window stays until its owner hides it.
TEST_F(SoundSettings, CloseWritesTheSwitches) {
    Platform::KeyValueStore* store = Platform::KeyValueStore::getInstance();
    Open();
    PressToggle(MusicOff);
    PressToggle(EffectsOff);
    EXPECT_FALSE(store->getBoolForKey("init", false));

    Sounds();
    Press("images/game/menu/button/uiclose.png");
    EXPECT_EQ(Sounds(), Calls()); // effects are off
    EXPECT_EQ(dialog.closed, 1);
    EXPECT_TRUE(store->getBoolForKey("init", false));
    EXPECT_FALSE(store->getBoolForKey("bgm", true));
    EXPECT_FALSE(store->getBoolForKey("se", true));
    EXPECT_EQ(ShownCount("sound_ui.png"), 1u);

    dialog.Finalize();
    Platform::Headless::step(0.0f);
    EXPECT_EQ(dialog.closed, 0);
    EXPECT_EQ(ShownCount("sound_ui.png"), 0u);
    EXPECT_TRUE(dialog.GetToggles().empty());
}

} // namespace
} // namespace DialogsTest
