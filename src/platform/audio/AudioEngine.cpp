#include "platform/audio/AudioEngine.h"

#include "platform/base/Log.h"
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

const char* const kTag = "AudioEngine";

// NaN and values out of range come back inside [low, high]; NaN as `fallback`.
float clampTo(float value, float low, float high, float fallback) {
    if (std::isnan(value))
        return fallback;
    return std::min(std::max(value, low), high);
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine(); // kept until the process ends
    return instance;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<detail::RecordingAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<detail::AudioBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<detail::RecordingAudioBackend>();
    m_backend->setBackgroundMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

detail::RecordingAudioBackend* AudioEngine::recording() const {
    return dynamic_cast<detail::RecordingAudioBackend*>(m_backend.get());
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (file.empty()) {
        log(kTag, "preloadBackgroundMusic without a file name");
        return;
    }
    m_backend->preloadBackgroundMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (file.empty()) {
        log(kTag, "playBackgroundMusic without a file name");
        return;
    }
    m_backend->playBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    m_backend->stopBackgroundMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() { m_backend->pauseBackgroundMusic(); }

void AudioEngine::resumeBackgroundMusic() { m_backend->resumeBackgroundMusic(); }

bool AudioEngine::isBackgroundMusicPlaying() const {
    return m_backend->isBackgroundMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampTo(volume, 0.0f, 1.0f, m_musicVolume);
    m_backend->setBackgroundMusicVolume(m_musicVolume);
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (file.empty()) {
        log(kTag, "preloadEffect without a file name");
        return;
    }
    m_backend->preloadEffect(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (!file.empty())
        m_backend->unloadEffect(file);
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                            float gain) {
    if (file.empty()) {
        log(kTag, "playEffect without a file name");
        return 0;
    }
    if (!(pitch > 0.0f) || std::isinf(pitch))
        pitch = 1.0f;
    return m_backend->playEffect(file, loop, pitch, clampTo(pan, -1.0f, 1.0f, 0.0f),
                                 clampTo(gain, 0.0f, 1.0f, 1.0f));
}

void AudioEngine::stopEffect(int id) {
    if (id > 0)
        m_backend->stopEffect(id);
}

void AudioEngine::stopAllEffects() { m_backend->stopAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampTo(volume, 0.0f, 1.0f, m_effectsVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

} // namespace Platform
