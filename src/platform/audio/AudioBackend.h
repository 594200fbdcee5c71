#pragma once

#include <string>

namespace Platform {
namespace detail {

// What a sound output must do for AudioEngine. The engine validates and clamps the values
// before they arrive here (volumes and gain 0..1, pan -1..1, pitch > 0). File names are as
// the game gives them; a backend that reads files resolves them and logs those it cannot
// find. The headless backend makes the recording one (RecordingAudioBackend) the default;
// the desktop game installs one that plays through the sound device.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    // Stops the music; with `releaseData` its decoded data is freed as well.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    // Continues paused music from where it was paused; does nothing otherwise.
    virtual void resumeBackgroundMusic() = 0;
    // True while music plays (not while it is paused or stopped).
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // Starts an effect and returns its id (greater than 0) for stopEffect, or 0 when
    // nothing could be played.
    virtual int playEffect(const std::string& file, bool loop, float pitch, float pan,
                           float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace detail
} // namespace Platform
