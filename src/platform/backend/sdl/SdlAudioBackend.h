#pragma once

#include "platform/audio/AudioBackend.h"

#include <map>
#include <set>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Platform::Sdl {

// Plays the game's music and effects through SDL_mixer. File names are resolved through the
// file search; a file that cannot be found or read is logged once and stays silent. When no
// audio device can be opened the backend says so once in the log and every call does
// nothing: the game runs silently.
//
// SDL_mixer has no pitch control; effects play at their recorded speed (the game always asks
// for 1.0).
class SdlAudioBackend : public detail::AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Whether a device is open (false: silent).
    bool isOpen() const { return m_open; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    std::string resolve(const std::string& file);

    bool m_open = false;
    std::map<std::string, Mix_Music*> m_music;  // owned
    std::map<std::string, Mix_Chunk*> m_chunks; // owned
    std::string m_currentMusic;
    std::map<int, int> m_effectChannels; // effect id -> mixer channel
    std::set<std::string> m_reported;    // files already logged as missing
    int m_nextEffectId = 1;
    float m_effectsVolume = 1.0f;
};

} // namespace Platform::Sdl
