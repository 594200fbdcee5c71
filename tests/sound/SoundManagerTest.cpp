/*
 * Drives the process-wide SoundManager against a recording audio backend and compares the calls
 * that reach the engine, written as text, with the expected ones. SetUp installs a new recording
 * and resets the manager's public flags. Played() then returns and empties the recording, so tests
 * call it once to discard setup calls and again after each step to see only what that step caused.
 */
#include "sound/SoundManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioEngine.h"
#include "platform/backend/headless/Headless.h"
#include "platform/backend/headless/RecordingAudioBackend.h"
#include "support/LogCapture.h"

namespace {

using Calls = std::vector<std::string>;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::useRecordingAudio();
        Platform::AudioEngine::getInstance()->setBackend(nullptr); // a fresh recording
        sound = SoundManager::getInstance();
        // The manager is a singleton that outlives each test, so flags changed by one test would
        // otherwise carry over into the next.
        sound->bgmOff = false;
        sound->seOff = false;
        sound->bgmPlaying = false;
    }

    // What reached the audio engine since the last call.
    Calls Played() {
        Platform::detail::RecordingAudioBackend* recording =
            Platform::AudioEngine::getInstance()->recording();
        Calls calls;
        for (const std::string& call : recording->describedCalls()) {
            if (call.rfind("set", 0) != 0) { // volumes passed on to a new backend
                calls.push_back(call);
            }
        }
        // Emptying the recording here is what makes each result cover only the calls made since
        // the previous one.
        recording->clear();
        return calls;
    }

    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, EffectsPlayTheirFilesOnceCentredAtFullGain) {
    struct Case {
        SoundManager::SE se;
        const char* file;
    };
    // TAP_START and TAP are separate values that share one file, so five effects map to four
    // files.
    const Case cases[] = {
        {SoundManager::RESULT, "sound/se/se_result.wav"},
        {SoundManager::TAP_START, "sound/se/se_tap_start.wav"},
        {SoundManager::TAP, "sound/se/se_tap_start.wav"},
        {SoundManager::PUT_KOMA, "sound/se/se_put_koma.wav"},
        {SoundManager::CLAPPERS, "sound/se/clappers01.wav"},
    };
    Played();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        sound->playSE(c.se);
        const Calls calls = Played();
        ASSERT_EQ(calls.size(), 1u);
        // rfind with position 0 is a prefix test: it yields 0 only if the call starts with this
        // text. Anything recorded after the gain is left unchecked, and a mismatch prints the
        // whole call.
        EXPECT_EQ(calls[0].rfind(std::string("playEffect ") + c.file + " pitch=1 pan=0 gain=1", 0),
                  0u)
            << calls[0];
    }
}

TEST_F(SoundManagerTest, SwitchedOffSoundsStaySilentButStopAlwaysStops) {
    Played();
    sound->seOff = true;
    sound->playSE(SoundManager::PUT_KOMA);
    EXPECT_TRUE(Played().empty());

    sound->bgmOff = true;
    sound->playBGM(SoundManager::TITLE);
    sound->pauseBGM();
    sound->resumeBGM();
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(sound->bgmPlaying);

    // Set by hand because playBGM left the flag false while music was switched off. It shows that
    // stopBGM reaches the engine and clears the flag even with bgmOff still true.
    sound->bgmPlaying = true;
    sound->stopBGM();
    EXPECT_EQ(Played(), (Calls{"stopBackgroundMusic release"}));
    EXPECT_FALSE(sound->bgmPlaying);
}

TEST_F(SoundManagerTest, MusicLoopsAndPausesAndResumes) {
    Played();
    sound->playBGM(SoundManager::TITLE);
    EXPECT_TRUE(sound->bgmPlaying);
    sound->pauseBGM();
    sound->resumeBGM();
    sound->preloadBGM(SoundManager::GAME);
    sound->preloadSE(SoundManager::CLAPPERS);
    EXPECT_EQ(Played(),
              (Calls{"playBackgroundMusic sound/bgm/bgm_title.wav loop", "pauseBackgroundMusic",
                     "resumeBackgroundMusic", "preloadBackgroundMusic sound/bgm/bgm_game.wav",
                     "preloadEffect sound/se/clappers01.wav"}));
}

TEST_F(SoundManagerTest, MusicSwitchOffAndOnRestartsTheGameMusic) {
    // Puts the manager in a known state, with the game music playing, and the Played() below drops
    // the calls this made.
    sound->stopBGM();
    sound->playBGM(SoundManager::GAME);
    Played();

    sound->switchBGM(false);
    EXPECT_TRUE(sound->bgmOff);
    EXPECT_FALSE(sound->bgmPlaying);
    EXPECT_EQ(Played(), (Calls{"pauseBackgroundMusic"}));

    sound->switchBGM(true);
    EXPECT_FALSE(sound->bgmOff);
    EXPECT_TRUE(sound->bgmPlaying);
    // Switching off only paused the music, yet switching on does not resume it: the old track is
    // released and the game music starts again from its file.
    EXPECT_EQ(Played(), (Calls{"stopBackgroundMusic release",
                               "playBackgroundMusic sound/bgm/bgm_game.wav loop"}));

    // Switched on while the music still plays: it goes on undisturbed.
    sound->switchBGM(true);
    EXPECT_TRUE(Played().empty());

    sound->switchSE(false);
    sound->playSE(SoundManager::TAP);
    EXPECT_TRUE(Played().empty());
    sound->switchSE(true);
    sound->playSE(SoundManager::TAP);
    EXPECT_EQ(Played().size(), 1u);
}

TEST_F(SoundManagerTest, StoredSwitchesSilenceAndStopTheMusic) {
    sound->playBGM(SoundManager::GAME);
    Played();
    // The arguments say what is on, music first and then effects, while the fields say what is
    // off, so (false, true) gives bgmOff true and seOff false. Unlike switchBGM(false), which
    // pauses, this stops and releases the playing music.
    sound->applySwitches(false, true);
    EXPECT_TRUE(sound->bgmOff);
    EXPECT_FALSE(sound->seOff);
    EXPECT_EQ(Played(), (Calls{"stopBackgroundMusic release"}));
    sound->playBGM(SoundManager::TITLE);
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundManagerTest, ValuesOutsideTheTablesPlayNothingAndSaySo) {
    TestSupport::LogCapture log;
    Played();
    // The casts produce values with no table entry, one past the effects and one below the music.
    // Each must leave the engine untouched and log one line, in call order.
    sound->playSE(static_cast<SoundManager::SE>(7));
    sound->playBGM(static_cast<SoundManager::BGM>(-1));
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(sound->bgmPlaying);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"SoundManager: no effect for value 7",
                                                     "SoundManager: no music for value -1"}));
}

} // namespace
