/*
 * Keeps two caches, one of music and one of effect chunks, keyed by the file name as the caller
 * gave it and filled on first use by a preload or play call. Every path that loads or starts a
 * sound first tests m_open, which the constructor sets only once the mixer runs. Playing effects
 * are known by integer ids that map to mixer channels; an entry outlives its sound and goes when
 * the effect is stopped or a newer one takes its channel.
 */
#include "platform/backend/sdl/SdlAudioBackend.h"

#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace Platform::Sdl {

namespace {

const char* kTag = "SdlAudio";
constexpr int kChannels = 16;

// Clamps before scaling, so 0.5 becomes 64 of the mixer's 128 steps and anything above 1 stays at
// 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf(kTag, "no audio (%s); the game runs silently", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logf(kTag, "no audio device opens (%s); the game runs silently", Mix_GetError());
        // Undoes the successful start above, because the destructor does nothing while m_open is
        // false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    m_open = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!m_open) {
        return;
    }
    // Playback stops before the data is freed, since the mixer reads it while playing, and the
    // data goes before the mixer closes.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [file, m] : m_music) {
        Mix_FreeMusic(m);
    }
    for (auto& [file, c] : m_chunks) {
        Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::resolve(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    // insert().second is true only for a name not yet in the set, so repeated requests log one
    // line. music() and chunk() use the same set for files that are found but fail to load.
    if (path.empty() && m_reported.insert(file).second) {
        logf(kTag, "sound \"%s\" not found; it stays silent", file.c_str());
    }
    return path;
}

Mix_Music* SdlAudioBackend::music(const std::string& file) {
    if (const auto it = m_music.find(file); it != m_music.end()) {
        return it->second;
    }
    const std::string path = resolve(file);
    if (path.empty()) {
        return nullptr;
    }
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (m == nullptr) {
        if (m_reported.insert(file).second) {
            logf(kTag, "cannot read music \"%s\": %s", path.c_str(), Mix_GetError());
        }
        return nullptr;
    }
    // Only successful loads are cached; a failed one is looked up and tried again at the next
    // call.
    m_music[file] = m;
    return m;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& file) {
    if (const auto it = m_chunks.find(file); it != m_chunks.end()) {
        return it->second;
    }
    const std::string path = resolve(file);
    if (path.empty()) {
        return nullptr;
    }
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (c == nullptr) {
        if (m_reported.insert(file).second) {
            logf(kTag, "cannot read sound \"%s\": %s", path.c_str(), Mix_GetError());
        }
        return nullptr;
    }
    m_chunks[file] = c;
    return c;
}

void SdlAudioBackend::preloadBackgroundMusic(const std::string& file) {
    if (m_open) {
        music(file);
    }
}

void SdlAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    if (!m_open) {
        return;
    }
    // The file is loaded before anything is halted, so a missing one leaves the current music
    // playing and m_currentMusic unchanged.
    Mix_Music* m = music(file);
    if (m == nullptr) {
        return;
    }
    Mix_HaltMusic();
    // Mix_PlayMusic takes 1 for a single pass, whereas Mix_PlayChannel in playEffect counts
    // repeats and takes 0 for the same.
    Mix_PlayMusic(m, loop ? -1 : 1);
    m_currentMusic = file;
}

void SdlAudioBackend::stopBackgroundMusic(bool releaseData) {
    if (!m_open) {
        return;
    }
    Mix_HaltMusic();
    // m_currentMusic still names a track that has ended by itself, so its data can be released
    // here too.
    if (releaseData && !m_currentMusic.empty()) {
        if (const auto it = m_music.find(m_currentMusic); it != m_music.end()) {
            Mix_FreeMusic(it->second);
            m_music.erase(it);
        }
    }
    m_currentMusic.clear();
}

void SdlAudioBackend::pauseBackgroundMusic() {
    if (m_open) {
        Mix_PauseMusic();
    }
}

void SdlAudioBackend::resumeBackgroundMusic() {
    if (m_open && Mix_PausedMusic() != 0) {
        Mix_ResumeMusic();
    }
}

bool SdlAudioBackend::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic also reports paused music as playing, hence the second test.
    return m_open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioBackend::setBackgroundMusicVolume(float volume) {
    if (m_open) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

void SdlAudioBackend::preloadEffect(const std::string& file) {
    if (m_open) {
        chunk(file);
    }
}

void SdlAudioBackend::unloadEffect(const std::string& file) {
    const auto it = m_chunks.find(file);
    if (it == m_chunks.end()) {
        return;
    }
    // A chunk must not be freed while a channel plays it.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_GetChunk(channel) == it->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

// Returns an id for stopEffect, or 0 when nothing was started; ids count up from 1.
int SdlAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) {
    (void)pitch;
    if (!m_open) {
        return 0;
    }
    Mix_Chunk* c = chunk(file);
    if (c == nullptr) {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        return 0; // every channel busy: this effect is dropped
    }
    // The product is clamped, not its factors: gain 2 at effects volume 0.5 gives full volume.
    Mix_Volume(channel, mixerVolume(gain * m_effectsVolume));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // The two sides add up to 255: pan -1 gives left 255 and right 0, pan 0 gives 127 and 128, pan
    // 1 gives 0 and 255.
    const int right = static_cast<int>(std::lround(127.5f + 127.5f * p));
    Mix_SetPanning(channel, static_cast<Uint8>(255 - right), static_cast<Uint8>(right));
    // An id names one playing; a channel used again later belongs to the newer id.
    for (auto it = m_effectChannels.begin(); it != m_effectChannels.end();) {
        it = it->second == channel ? m_effectChannels.erase(it) : std::next(it);
    }
    const int id = m_nextEffectId++;
    m_effectChannels[id] = channel;
    return id;
}

void SdlAudioBackend::stopEffect(int id) {
    const auto it = m_effectChannels.find(id);
    if (it == m_effectChannels.end()) {
        return;
    }
    if (m_open) {
        Mix_HaltChannel(it->second);
    }
    m_effectChannels.erase(it);
}

void SdlAudioBackend::stopAllEffects() {
    if (m_open) {
        Mix_HaltChannel(-1);
    }
    m_effectChannels.clear();
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    // Affects effects started from now on; channels already playing keep the volume playEffect
    // gave them.
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

} // namespace Platform::Sdl
