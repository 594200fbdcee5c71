#include "platform/audio/AudioEngine.h"

#include "platform/backend/headless/Headless.h"
#include "platform/backend/headless/RecordingAudioBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using Platform::AudioEngine;
using Platform::detail::AudioBackend;
using Platform::detail::RecordingAudioBackend;
using ::testing::ElementsAre;

namespace {

// Every engine of these tests records what it is asked, as in a headless session.
class RecordingAudio : public ::testing::Environment {
public:
    void SetUp() override { Platform::Headless::useRecordingAudio(); }
};
::testing::Environment* const kRecordingAudio =
    ::testing::AddGlobalTestEnvironment(new RecordingAudio);

// How the sound manager drives the engine: a looping track, effects, pause and resume,
// stop with release, preloads. The recording backend keeps every call in order.
TEST(AudioEngine, RecordsEveryCallInOrder) {
    AudioEngine audio;
    RecordingAudioBackend* recording = audio.recording();
    ASSERT_NE(recording, nullptr);

    audio.preloadBackgroundMusic("sound/bgm/bgm_game.wav");
    audio.preloadEffect("sound/se/se_put_koma.wav");
    audio.playBackgroundMusic("sound/bgm/bgm_game.wav", true);
    const int first = audio.playEffect("sound/se/se_tap_start.wav", false, 1.0f, 0.0f, 1.0f);
    const int second = audio.playEffect("sound/se/se_put_koma.wav");
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopEffect(second);
    audio.stopBackgroundMusic(true);

    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    EXPECT_THAT(recording->describedCalls(),
                ElementsAre("preloadBackgroundMusic sound/bgm/bgm_game.wav",
                            "preloadEffect sound/se/se_put_koma.wav",
                            "playBackgroundMusic sound/bgm/bgm_game.wav loop",
                            "playEffect sound/se/se_tap_start.wav pitch=1 pan=0 gain=1 id=1",
                            "playEffect sound/se/se_put_koma.wav pitch=1 pan=0 gain=1 id=2",
                            "pauseBackgroundMusic", "resumeBackgroundMusic", "stopEffect id=2",
                            "stopBackgroundMusic release"));
    EXPECT_EQ(recording->calls()[3].file, "sound/se/se_tap_start.wav");
    recording->clear();
    EXPECT_TRUE(recording->calls().empty());
}

// Playing, paused and stopped music answer isBackgroundMusicPlaying as a device would, and
// resume does not restart music that was stopped.
TEST(AudioEngine, MusicStateFollowsPlayPauseResumeStop) {
    AudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sound/bgm/bgm_title.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.recording()->currentBackgroundMusic(), "sound/bgm/bgm_title.wav");
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.recording()->currentBackgroundMusic(), "");
}

// Values outside their ranges reach the backend inside them; nameless files play nothing.
TEST(AudioEngine, OutOfRangeValuesAreBroughtIntoRange) {
    AudioEngine audio;
    struct Case {
        float pitch, pan, gain;
        const char* expected;
    };
    const Case cases[] = {
        {0.5f, -0.25f, 0.75f, "pitch=0.5 pan=-0.25 gain=0.75"},
        {0.0f, -3.0f, 2.0f, "pitch=1 pan=-1 gain=1"},
        {-1.0f, 3.0f, -1.0f, "pitch=1 pan=1 gain=0"},
        {NAN, NAN, NAN, "pitch=1 pan=0 gain=1"},
    };
    for (const Case& c : cases) {
        audio.recording()->clear();
        audio.playEffect("sound/se/se_result.wav", false, c.pitch, c.pan, c.gain);
        ASSERT_EQ(audio.recording()->calls().size(), 1u);
        EXPECT_THAT(audio.recording()->calls()[0].describe(), ::testing::HasSubstr(c.expected));
    }
    audio.recording()->clear();
    audio.setEffectsVolume(1.5f);
    audio.setBackgroundMusicVolume(-1.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio.playEffect(""), 0);
    audio.playBackgroundMusic("");
    EXPECT_THAT(audio.recording()->describedCalls(),
                ElementsAre("setEffectsVolume 1", "setBackgroundMusicVolume 0"));
}

// A backend installed later (the desktop's sound device) gets every call and the volumes
// already chosen; removing it brings back an empty recording backend.
TEST(AudioEngine, InstalledBackendReceivesTheCallsAndTheVolumes) {
    AudioEngine audio;
    audio.setEffectsVolume(0.5f);
    auto installed = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* device = installed.get();
    audio.setBackend(std::unique_ptr<AudioBackend>(std::move(installed)));
    audio.playEffect("sound/se/clappers01.wav");
    EXPECT_THAT(device->describedCalls(),
                ElementsAre("setBackgroundMusicVolume 1", "setEffectsVolume 0.5",
                            "playEffect sound/se/clappers01.wav pitch=1 pan=0 gain=1 id=1"));

    audio.setBackend(nullptr);
    ASSERT_NE(audio.recording(), nullptr);
    EXPECT_THAT(audio.recording()->describedCalls(),
                ElementsAre("setBackgroundMusicVolume 1", "setEffectsVolume 0.5"));
}

TEST(AudioEngine, ProcessWideEngineRecordsByDefault) {
    ASSERT_NE(AudioEngine::getInstance()->recording(), nullptr);
    EXPECT_EQ(AudioEngine::getInstance(), AudioEngine::getInstance());
}

} // namespace
