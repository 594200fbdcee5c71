/*
 * Writes down each sound call as an AudioCall and can turn the list into text lines for tests to
 * compare. The public functions go through record(), which appends an entry with the call and
 * file, and then fill in the arguments that belong to that call. Only the music calls also change
 * state, a small stopped, playing and paused machine.
 */
#include "platform/backend/headless/RecordingAudioBackend.h"

#include "platform/audio/AudioEngine.h"

#include <cstdio>

namespace Platform {
namespace detail {

namespace {

std::string number(float value) {
    char text[32];
    // %g drops trailing zeros, so 1.0 reads "1" and 0.5 reads "0.5"; it keeps six significant
    // digits.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

// The call's name decides which fields are printed, so defaults of unrelated fields don't show up.
// The order of the parts is fixed, and tests that compare lines depend on it.
std::string AudioCall::describe() const {
    std::string text = call;
    if (!file.empty())
        text += " " + file;
    if (call == "playBackgroundMusic" && loop)
        text += " loop";
    if (call == "stopBackgroundMusic" && releaseData)
        text += " release";
    if (call == "playEffect") {
        if (loop)
            text += " loop";
        text += " pitch=" + number(pitch) + " pan=" + number(pan) + " gain=" + number(gain);
    }
    if (call == "setBackgroundMusicVolume" || call == "setEffectsVolume")
        text += " " + number(volume);
    if (call == "playEffect" || call == "stopEffect")
        text += " id=" + std::to_string(id);
    return text;
}

std::vector<std::string> RecordingAudioBackend::describedCalls() const {
    std::vector<std::string> lines;
    lines.reserve(m_calls.size());
    for (const AudioCall& c : m_calls)
        lines.push_back(c.describe());
    return lines;
}

// The reference points into m_calls and is good only until the next record() or clear(), so
// callers fill it in at once.
AudioCall& RecordingAudioBackend::record(const char* call, const std::string& file) {
    AudioCall c;
    c.call = call;
    c.file = file;
    m_calls.push_back(std::move(c));
    return m_calls.back();
}

void RecordingAudioBackend::preloadBackgroundMusic(const std::string& file) {
    record("preloadBackgroundMusic", file);
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", file).loop = loop;
    m_music = file;
    m_musicState = Music::Playing;
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic").releaseData = releaseData;
    m_music.clear();
    m_musicState = Music::Stopped;
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // A pause without playing music is recorded but changes nothing; otherwise a later resume
    // would report music when none was started.
    if (m_musicState == Music::Playing)
        m_musicState = Music::Paused;
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (m_musicState == Music::Paused)
        m_musicState = Music::Playing;
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume").volume = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& file) {
    record("preloadEffect", file);
}

void RecordingAudioBackend::unloadEffect(const std::string& file) {
    record("unloadEffect", file);
}

int RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                      float gain) {
    AudioCall& c = record("playEffect", file);
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // Ids start at 1, since 0 means that nothing played. clear() does not reset the counter, so an
    // id is not handed out again after it.
    c.id = m_nextEffectId++;
    return c.id;
}

void RecordingAudioBackend::stopEffect(int id) {
    record("stopEffect").id = id;
}

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume").volume = volume;
}

} // namespace detail

// The engine's side of the recording backend, kept here so that the audio module knows
// nothing of it.
detail::RecordingAudioBackend* AudioEngine::recording() const {
    // backend() makes the default backend if there is none yet, so even this query can create one.
    // The cast gives nullptr for another type of backend, and the pointer is good only until
    // setBackend replaces it.
    return dynamic_cast<detail::RecordingAudioBackend*>(&backend());
}

} // namespace Platform
