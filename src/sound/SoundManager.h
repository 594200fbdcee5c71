#pragma once

#include <cstdint>
#include <map>
#include <string>

// The one place that plays music and effects. It maps the game's music and effect values to
// sound files, forwards to the platform's audio engine, and stays silent for what the player
// has switched off. A process-wide object, built on first use.
class SoundManager {
public:
    enum BGM : int32_t {
        TITLE = 0,
        GAME = 1,
    };

    enum SE : int32_t {
        RESULT = 0,    // the result of a game is shown
        TAP_START = 1, // a button that starts or confirms something
        TAP = 2,       // any other button (the same file as TAP_START)
        PUT_KOMA = 3,  // a piece lands
        CLAPPERS = 4,  // a game starts or ends
        CHECK = 5,     // the side to move's king is in check
    };

    static SoundManager* getInstance();

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Music loops; nothing while music is switched off.
    void playBGM(BGM bgm);
    // Stops the music and releases it, whatever the switch says.
    void stopBGM();
    void pauseBGM();
    void resumeBGM();
    void setPlayBGM(bool playing) { bgmPlaying = playing; }
    // One effect at pitch 1, centred, full gain; nothing while effects are switched off.
    void playSE(SE se);
    void preloadBGM(BGM bgm);
    void preloadSE(SE se);

    // The stored switches at the start of the title scene: sets both flags and stops the
    // music.
    void applySwitches(bool bgmOn, bool seOn);
    // The music switch of the sound settings: on restarts the game music from its beginning
    // unless it is still playing; off pauses it and forgets that it plays.
    void switchBGM(bool on);
    void switchSE(bool on) { seOff = !on; }

    // The file of a value; "" for a value outside the tables.
    std::string fileOf(BGM bgm) const;
    std::string fileOf(SE se) const;

    bool bgmOff = false;
    bool seOff = false;
    std::map<BGM, std::string> bgmFiles;
    std::map<SE, std::string> seFiles;
    bool bgmPlaying = false;

private:
    SoundManager();
};
