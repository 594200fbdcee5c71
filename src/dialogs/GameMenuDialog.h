#pragma once

#include <cstdint>
#include <string>

#include "core/GameSetup.h"
#include "dialogs/ConfirmDialogs.h"
#include "dialogs/SettingDialog.h"
#include "framework/WindowRoot.h"

namespace Platform {
class Menu;
class MenuItem;
class Node;
} // namespace Platform

// The window of the in-game menu: interrupt, give up, retract, sound settings and close.
// The first three ask a question first; sound opens the sound settings. The window never acts
// on the game: the menu state reads GetState() after every Update(). Only interrupting acts
// itself: the game is stored before the state becomes InterruptDecided.
class GameMenuDialog {
public:
    enum State : int32_t {
        Idle = 0,          // open, buttons react
        AskGiveUp = 1,     // the give-up question is shown
        AskInterrupt = 2,  // the interrupt question is shown
        AskRetract = 3,    // the retract question is shown
        SoundSetting = 4,  // the sound settings are shown
        GiveUpDecided = 5, // outcomes, kept until the next Initialize
        RetractDecided = 6,
        InterruptDecided = 7, // the game has been stored
        Closed = 8,
    };

    GameMenuDialog() = default;
    GameMenuDialog(const GameMenuDialog&) = delete;
    GameMenuDialog& operator=(const GameMenuDialog&) = delete;

    // Builds a new window on the game scene `parent` (z-order 30), taking down one still up,
    // and returns to Idle. `upsideDown` turns it for the top player; `setup` and `plyCount` are
    // stored with the game when the player interrupts.
    void Initialize(Platform::Node* parent, bool canRetract, bool upsideDown,
                    const PirotanShogi::GameSetup& setup, int plyCount);
    // Takes the window off the game scene; nothing when it is not up.
    void Close();
    // The window's root; none before Initialize (or once its parent has dropped it).
    Platform::Node* GetSelfNode() const;
    // Acts on the answer of the open question or the closed sound settings.
    void Update();
    void UpdateChildDialog();
    void ChangeState(State state);
    State GetState() const { return m_state; }

    void OnInterruptButton(Platform::MenuItem* sender);
    void OnGiveUpButton(Platform::MenuItem* sender);
    void OnRetractButton(Platform::MenuItem* sender);
    void OnSettingButton(Platform::MenuItem* sender);
    void OnCloseButton(Platform::MenuItem* sender);
    // The pop-in's callback; nothing to do.
    void OnAnimationCallback() {}

    static std::string GetImagePath(const std::string& name);

private:
    void SetMenusEnabled(bool enabled);
    // Shows a do / don't question at the window's origin; the window's buttons rest meanwhile.
    void Ask(PirotanShogi::PiroYesNoDialog& question, const char* caption);
    void ShowSoundSetting();
    // Shows or hides the window's close button (hidden while the sound settings are open).
    void SetCloseShown(bool shown);
    void Forget();
    // The window's four buttons in the script now chosen (a menu built before goes).
    void BuildMainMenu();
    // Builds them again when the script changed since.
    void ShowWords();

    State m_state = Idle;
    PiroFramework::WindowRoot m_window{[this] { Forget(); }};
    Platform::Menu* m_mainMenu = nullptr; // children of the root
    Platform::Menu* m_closeMenu = nullptr;
    bool m_canRetract = false;
    bool m_kana = false; // the script the main menu's buttons show
    GiveupDialog m_giveupDialog;
    InterrupDialog m_interruptDialog;
    RetractDialog m_retractDialog;
    SettingDialog m_settingDialog;
    PirotanShogi::GameSetup m_setup;
    int m_plyCount = 0;
};
