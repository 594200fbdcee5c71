/*
 * Checks sound requests and passes them to the one backend the engine owns. The backend is made on
 * first use, by the installed default factory or else as a silent one, and setBackend can replace
 * it at any time. The engine keeps both volumes itself, so they outlive a change of backend. Bad
 * numbers are brought into range here and empty file names stop here, so a backend sees neither.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

const char* const kTag = "AudioEngine";

// NaN and values out of range come back inside [low, high]; NaN as `fallback`.
float clampTo(float value, float low, float high, float fallback) {
    // NaN compares false with everything, so std::max and std::min would let it through to the
    // backend.
    if (std::isnan(value))
        return fallback;
    return std::min(std::max(value, low), high);
}

// Plays nothing: the default until a backend or another default is installed.
class SilentBackend : public detail::AudioBackend {
public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    void setBackgroundMusicVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    int playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
};

AudioEngine::BackendFactory& defaultFactory() {
    // A local static is built on first use, so a default can be set even while other globals are
    // still being initialised.
    static AudioEngine::BackendFactory factory;
    return factory;
}

std::unique_ptr<detail::AudioBackend> makeDefaultBackend() {
    std::unique_ptr<detail::AudioBackend> backend;
    if (defaultFactory())
        backend = defaultFactory()();
    // Covers both an unset factory and one that returns null; the result is never null, which
    // backend() relies on to dereference it.
    if (!backend)
        backend = std::make_unique<SilentBackend>();
    return backend;
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine(); // kept until the process ends
    return instance;
}

void AudioEngine::setDefaultBackend(BackendFactory factory) {
    // An engine that already has a backend keeps it; the new factory counts at its next
    // setBackend(nullptr), or at first use.
    defaultFactory() = std::move(factory);
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<detail::AudioBackend> backend) {
    m_backend = backend ? std::move(backend) : makeDefaultBackend();
    m_backend->setBackgroundMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

detail::AudioBackend& AudioEngine::backend() const {
    // Const queries can get here first, hence the mutable pointer. The volumes need no passing on:
    // both are still 1.0 until a setter runs, and the setter sends its own value.
    if (!m_backend)
        m_backend = makeDefaultBackend();
    return *m_backend;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (file.empty()) {
        log(kTag, "preloadBackgroundMusic without a file name");
        return;
    }
    backend().preloadBackgroundMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (file.empty()) {
        log(kTag, "playBackgroundMusic without a file name");
        return;
    }
    backend().playBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    backend().stopBackgroundMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    backend().pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    backend().resumeBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend().isBackgroundMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // NaN keeps the current volume; 1.5 becomes 1.0. The stored value is the clamped one, so the
    // getter reports what the backend was given.
    m_musicVolume = clampTo(volume, 0.0f, 1.0f, m_musicVolume);
    backend().setBackgroundMusicVolume(m_musicVolume);
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (file.empty()) {
        log(kTag, "preloadEffect without a file name");
        return;
    }
    backend().preloadEffect(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (!file.empty())
        backend().unloadEffect(file);
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                            float gain) {
    if (file.empty()) {
        log(kTag, "playEffect without a file name");
        return 0;
    }
    // Written as a negation so that NaN is caught along with zero and negative values; all of
    // these, and infinity, play at normal speed. A NaN pan falls back to the centre and a NaN gain
    // to full.
    if (!(pitch > 0.0f) || std::isinf(pitch))
        pitch = 1.0f;
    return backend().playEffect(file, loop, pitch, clampTo(pan, -1.0f, 1.0f, 0.0f),
                                clampTo(gain, 0.0f, 1.0f, 1.0f));
}

void AudioEngine::stopEffect(int id) {
    // playEffect returns 0 when nothing played, so callers may hand its result back unchecked.
    if (id > 0)
        backend().stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    backend().stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampTo(volume, 0.0f, 1.0f, m_effectsVolume);
    backend().setEffectsVolume(m_effectsVolume);
}

} // namespace Platform
