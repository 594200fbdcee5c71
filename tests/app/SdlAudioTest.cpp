/*
 * Runs the SDL audio backend against a chosen SDL driver and judges it by return values, by the
 * music's playing state and by the captured log. Each test calls start() first, which builds the
 * log capture and the backend; TearDown takes them down again. The dummy driver gives an open
 * device without real output, and an unknown driver name stands for a machine that has none.
 */
#include "platform/backend/sdl/SdlAudioBackend.h"

#include "platform/resources/FileUtils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

using namespace Platform;

namespace {

// The generated sounds through SDL_mixer with the given audio driver; log lines collected.
class SdlAudio : public ::testing::Test {
protected:
    void start(const char* driver) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        // No subsystem is started here. The driver name has to be in the environment before the
        // backend opens audio.
        ASSERT_EQ(SDL_Init(0), 0);
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoots({SHOGI_RESOURCE_DIR});
        files->setSearchPaths({"Published", "ManualPublished"});
        // The capture comes before the backend, so messages from opening the device are caught
        // too.
        m_capture = std::make_unique<TestSupport::LogCapture>();
        m_audio = std::make_unique<Sdl::SdlAudioBackend>();
    }
    void TearDown() override {
        // The backend goes first, while SDL is still running and its messages can still be
        // captured.
        m_audio.reset();
        m_capture.reset();
        FileUtils::getInstance()->reset();
        SDL_Quit();
    }

    std::unique_ptr<Sdl::SdlAudioBackend> m_audio;
    std::unique_ptr<TestSupport::LogCapture> m_capture;
    // Valid only after start() has made the capture.
    const std::vector<std::string>& log() const { return m_capture->lines(); }
};

TEST_F(SdlAudio, PlaysMusicAndEffectsFromTheGeneratedFiles) {
    start("dummy");
    ASSERT_TRUE(m_audio->isOpen());
    const int first = m_audio->playEffect("sound/se/se_put_koma.wav", false, 1.0f, 0.0f, 1.0f);
    const int second = m_audio->playEffect("sound/se/se_tap_start.wav", false, 1.0f, -1.0f, 0.5f);
    // A started effect has a positive id, and a later one a higher id; 0 means that nothing plays.
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    m_audio->playBackgroundMusic("sound/bgm/bgm_title.wav", true);
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    m_audio->pauseBackgroundMusic();
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    m_audio->resumeBackgroundMusic();
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    m_audio->stopBackgroundMusic(true);
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    m_audio->playBackgroundMusic("sound/bgm/bgm_game.wav", true); // after its data was freed
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log().empty()) << log().front();
}

TEST_F(SdlAudio, AMissingFileIsSilentAndLoggedOnce) {
    start("dummy");
    ASSERT_TRUE(m_audio->isOpen());
    EXPECT_EQ(m_audio->playEffect("sound/se/none.wav", false, 1.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(m_audio->playEffect("sound/se/none.wav", false, 1.0f, 0.0f, 1.0f), 0);
    m_audio->playBackgroundMusic("sound/bgm/none.wav", true);
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    // One line for the effect, though it was asked for twice, and one for the music.
    ASSERT_EQ(log().size(), 2u);
    EXPECT_NE(log()[0].find("sound/se/none.wav"), std::string::npos);
}

// No device: the game goes on without sound, and says so once.
TEST_F(SdlAudio, WithoutADeviceEverythingIsSilent) {
    start("no-such-driver");
    EXPECT_FALSE(m_audio->isOpen());
    ASSERT_EQ(log().size(), 1u);
    EXPECT_NE(log()[0].find("silently"), std::string::npos) << log()[0];
    EXPECT_EQ(m_audio->playEffect("sound/se/se_put_koma.wav", false, 1.0f, 0.0f, 1.0f), 0);
    m_audio->playBackgroundMusic("sound/bgm/bgm_title.wav", true);
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    m_audio->stopAllEffects();
    // The single line from opening is still the only one: later calls stay quiet.
    EXPECT_EQ(log().size(), 1u);
}

} // namespace
