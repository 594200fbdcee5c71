/*
 * Turns music and effect values into file names and passes them to the audio engine. bgmOff and
 * seOff decide whether a request gets through, and bgmPlaying records whether music was started
 * and not since stopped or switched off. The tables are filled once, in the constructor.
 */
#include "sound/SoundManager.h"

#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"

namespace {

const char* const kTag = "SoundManager";

Platform::AudioEngine& Audio() {
    return *Platform::AudioEngine::getInstance();
}

} // namespace

SoundManager* SoundManager::getInstance() {
    static SoundManager instance;
    return &instance;
}

SoundManager::SoundManager()
    : bgmFiles{{TITLE, "sound/bgm/bgm_title.wav"}, {GAME, "sound/bgm/bgm_game.wav"}},
      seFiles{{RESULT, "sound/se/se_result.wav"},    {TAP_START, "sound/se/se_tap_start.wav"},
              {TAP, "sound/se/se_tap_start.wav"},    {PUT_KOMA, "sound/se/se_put_koma.wav"},
              {CLAPPERS, "sound/se/clappers01.wav"}, {CHECK, "sound/se/se_oute.wav"}} {}

std::string SoundManager::fileOf(BGM bgm) const {
    auto it = bgmFiles.find(bgm);
    // A value outside the table is logged and gives an empty name, which the play and preload
    // methods take as nothing to do.
    if (it == bgmFiles.end()) {
        Platform::logf(kTag, "no music for value %d", static_cast<int>(bgm));
        return std::string();
    }
    return it->second;
}

std::string SoundManager::fileOf(SE se) const {
    auto it = seFiles.find(se);
    if (it == seFiles.end()) {
        Platform::logf(kTag, "no effect for value %d", static_cast<int>(se));
        return std::string();
    }
    return it->second;
}

void SoundManager::playBGM(BGM bgm) {
    if (bgmOff) {
        return;
    }
    const std::string file = fileOf(bgm);
    if (file.empty()) {
        return;
    }
    Audio().playBackgroundMusic(file, true);
    bgmPlaying = true;
}

void SoundManager::stopBGM() {
    Audio().stopBackgroundMusic(true);
    bgmPlaying = false;
}

// bgmPlaying stays as it is, so a paused track still counts as playing.
void SoundManager::pauseBGM() {
    if (!bgmOff) {
        Audio().pauseBackgroundMusic();
    }
}

void SoundManager::resumeBGM() {
    if (!bgmOff) {
        Audio().resumeBackgroundMusic();
    }
}

void SoundManager::playSE(SE se) {
    if (seOff) {
        return;
    }
    const std::string file = fileOf(se);
    if (!file.empty()) {
        Audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
    }
}

// Preloading ignores the switch, so a file can be made ready even while music is off.
void SoundManager::preloadBGM(BGM bgm) {
    const std::string file = fileOf(bgm);
    if (!file.empty()) {
        Audio().preloadBackgroundMusic(file);
    }
}

void SoundManager::preloadSE(SE se) {
    const std::string file = fileOf(se);
    if (!file.empty()) {
        Audio().preloadEffect(file);
    }
}

void SoundManager::applySwitches(bool bgmOn, bool seOn) {
    bgmOff = !bgmOn;
    seOff = !seOn;
    stopBGM();
}

void SoundManager::switchBGM(bool on) {
    if (on) {
        // Cleared first, because playBGM() returns at once while the flag is set.
        bgmOff = false;
        if (!bgmPlaying) {
            stopBGM();
            playBGM(GAME);
        }
        return;
    }
    // The pause comes before bgmOff is set, since pauseBGM() does nothing once music is off.
    // Clearing bgmPlaying makes the next switch-on start the game music afresh.
    pauseBGM();
    setPlayBGM(false);
    bgmOff = true;
}
