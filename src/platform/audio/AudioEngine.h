#pragma once

#include "platform/audio/AudioBackend.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {

namespace detail {
class RecordingAudioBackend;
}

// The game's sound: one background music track and any number of effects. A thin front
// over a backend (see AudioBackend.h) that it owns: it keeps the volumes, brings
// out-of-range values into range and forwards every call. Until a backend is installed the
// default backend is in use: one that plays nothing, or whatever setDefaultBackend chose (the
// headless backend chooses the recording one, so tests can read what was played).
//
// Used on the game thread only.
class AudioEngine {
public:
    // The process-wide engine, created on first use and kept until the process ends.
    static AudioEngine* getInstance();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    using BackendFactory = std::function<std::unique_ptr<detail::AudioBackend>()>;
    // What every engine uses until a backend is installed and after setBackend(nullptr): a
    // fresh backend from this factory (nullptr: one that plays nothing). An engine makes its
    // default backend when it is first used.
    static void setDefaultBackend(BackendFactory factory);

    // Installs a backend, owned from now on (nullptr: a fresh default backend). The current
    // volumes are passed on to the new one.
    void setBackend(std::unique_ptr<detail::AudioBackend> backend);
    // The recording backend when it is the one in use, otherwise nullptr. Defined beside the
    // recording backend, in the headless backend library.
    detail::RecordingAudioBackend* recording() const;

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Plays an effect: pitch 1.0 is the recorded speed, pan -1.0 (left) to 1.0 (right),
    // gain 0.0 to 1.0 on top of the effects volume. Returns the effect's id for stopEffect,
    // or 0 when nothing plays.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopEffect(int id);
    void stopAllEffects();
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

private:
    // The backend in use, made from the default factory on first use.
    detail::AudioBackend& backend() const;

    mutable std::unique_ptr<detail::AudioBackend> m_backend;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

} // namespace Platform
