/*
 * Checks what a launch sets up and how it behaves afterwards: the surface attributes asked for,
 * the drawing loop across background and foreground, and the music across scene changes. Each test
 * drives its own LaunchedGame and reads the shared director, application and audio objects.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioEngine.h"
#include "platform/scene/Application.h"
#include "platform/scene/Director.h"
#include "save/Config.h"
#include "scenes/ModeSelectScene.h"
#include "scenes/TitleScene.h"
#include "tests/scenes/ScenesTestSupport.h"

namespace {

using ScenesTest::LaunchedGame;

TEST(StartUp, AskedSurfaceAndBackgroundStopsOnlyTheDrawingLoop) {
    LaunchedGame game;
    const Platform::SurfaceAttributes& asked =
        Platform::Application::getInstance()->getSurfaceAttributes();
    EXPECT_EQ(asked.alphaBits, 8);
    EXPECT_EQ(asked.depthBits, 24);
    EXPECT_EQ(asked.stencilBits, 8);
    EXPECT_EQ(asked.multisamplingCount, 0);

    TitleScene* title = game.Shown<TitleScene>();
    ASSERT_NE(title, nullptr);
    Platform::Headless::enterBackground();
    EXPECT_FALSE(Platform::Director::getInstance()->isAnimating());
    Platform::Headless::enterForeground();
    EXPECT_TRUE(Platform::Director::getInstance()->isAnimating());
    // The same pointer as before shows that the scene was kept through the background, not built
    // again.
    EXPECT_EQ(game.Shown<TitleScene>(), title);
}

// The title is silent whatever the music switch says; the mode selection plays the title
// music only when the stored switch is on.
TEST(StartUp, TheTitleStopsTheMusicTheModeSelectionFollowsTheSwitch) {
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        LaunchedGame game;
        Config::getInstance()->bgm = musicOn;
        Config::getInstance()->save();
        // The switch is saved first and the program restarted, so the title is built with the
        // music setting already in place.
        game.Relaunch();
        Platform::AudioEngine* audio = Platform::AudioEngine::getInstance();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        ASSERT_TRUE(game.TapButton("images/title/button/start1.png"));
        LaunchedGame::Settle();
        ASSERT_NE(game.Shown<ModeSelectScene>(), nullptr);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), musicOn);
        ASSERT_TRUE(game.TapButton("images/menu/button/back1.png"));
        LaunchedGame::Settle();
        ASSERT_NE(game.Shown<TitleScene>(), nullptr);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        // Config is one shared instance, so the false of the last round is undone before other
        // tests run.
        Config::getInstance()->bgm = true;
        Config::getInstance()->save();
    }
}

} // namespace
