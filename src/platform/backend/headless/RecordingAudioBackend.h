#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
namespace detail {

// One call that reached the recording backend, with the arguments that call takes (the
// others keep their defaults).
struct AudioCall {
    std::string call; // the backend function's name, e.g. "playEffect"
    std::string file;
    bool loop = false;
    bool releaseData = false;
    float pitch = 0.0f;
    float pan = 0.0f;
    float gain = 0.0f;
    float volume = 0.0f;
    int id = 0; // the effect id returned by playEffect or passed to stopEffect

    // One line for assertions, e.g. "playEffect sound/se/a.wav pitch=1 pan=0 gain=1 id=1",
    // "playBackgroundMusic sound/bgm/b.wav loop", "stopBackgroundMusic release".
    std::string describe() const;
};

// The headless sound output: plays nothing, records every call in order, and keeps just
// enough state to answer isBackgroundMusicPlaying() the way a real device would.
class RecordingAudioBackend : public AudioBackend {
public:
    const std::vector<AudioCall>& calls() const { return m_calls; }
    // The calls as describe() lines.
    std::vector<std::string> describedCalls() const;
    void clear() { m_calls.clear(); }

    // The file last given to playBackgroundMusic, until it is stopped.
    const std::string& currentBackgroundMusic() const { return m_music; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return m_musicState == Music::Playing; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    enum class Music : int32_t { Stopped, Playing, Paused };

    AudioCall& record(const char* call, const std::string& file = "");

    std::vector<AudioCall> m_calls;
    std::string m_music;
    Music m_musicState = Music::Stopped;
    int m_nextEffectId = 1;
};

} // namespace detail
} // namespace Platform
