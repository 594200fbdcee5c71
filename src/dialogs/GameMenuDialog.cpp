/*
 * Runs the in-game menu as a small state machine that its owner polls. A button press moves
 * m_state from Idle to a question or to the sound settings; Update() then watches that child
 * window and turns its answer into an outcome state or goes back to Idle. The owner reads the
 * state and takes the window down with Close(). The menu pointers belong to the window's root, so
 * they are cleared whenever that root goes, and the helpers test them for null.
 */
#include "dialogs/GameMenuDialog.h"

#include "core/Words.h"
#include "dialogs/DialogParts.h"
#include "framework/AnimationHelper.h"
#include "framework/SpriteHelper.h"
#include "framework/UI.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "save/SaveDataManager.h"
#include "sound/SoundManager.h"

// Keeps its own copy of the setup and the ply count, because they are needed only later, when a
// yes to the interrupt question stores the game.
void GameMenuDialog::Initialize(Platform::Node* parent, bool canRetract, bool upsideDown,
                                const PirotanShogi::GameSetup& setup, int plyCount) {
    m_setup = setup;
    m_plyCount = plyCount;

    // A window still up from an earlier opening goes first, with whatever it shows.
    m_giveupDialog.Finalize();
    m_interruptDialog.Finalize();
    m_retractDialog.Finalize();
    m_settingDialog.Finalize();
    Close();

    PiroFramework::DialogRoot* root = m_window.open(parent, 30);
    float offset = 0.0f;
    // The half turn maps a child at y 60 to -60, and the shift of 80 brings it to 20 above the
    // centre, where the upright window has it at 60.
    if (upsideDown) {
        root->setRotation(180.0f);
        offset = 80.0f;
    }
    const Platform::Vec2 centre = UI::VisibleCentre();
    root->setPosition(centre.x, centre.y + offset);

    Dialogs::AddFrame(root, "menu_ui.png", Platform::Vec2(0.0f, 60.0f), 1.0f, 2);

    // Must be set before BuildMainMenu(), which reads it; it is kept so that a later rebuild
    // treats the retract button the same way.
    m_canRetract = canRetract;
    BuildMainMenu();

    m_closeMenu = Platform::Menu::create(Platform::MenuItemImage::create(
        GetImagePath("button/uiclose.png"), GetImagePath("button/uiclose2.png"),
        [this](Platform::MenuItem* sender) { OnCloseButton(sender); }));
    m_closeMenu->setPosition(180.0f, 320.0f);
    root->addChild(m_closeMenu, 2);

    AnimationHelper::GetInstance()->AppearAnimation(root, [this] { OnAnimationCallback(); });

    SetMenusEnabled(true);
    m_state = Idle;
}

// Leaves m_state alone, so an outcome can still be read after the window is gone.
void GameMenuDialog::Close() {
    m_window.close();
    Forget();
}

Platform::Node* GameMenuDialog::GetSelfNode() const {
    return m_window.root();
}

void GameMenuDialog::Update() {
    UpdateChildDialog();
}

// Polls only the child that belongs to the current state. On yes the window's buttons stay
// disabled and the state becomes an outcome; outcomes fall into the default branch, so further
// updates change nothing.
void GameMenuDialog::UpdateChildDialog() {
    // A no closes the question and reopens the window's buttons.
    auto declined = [this](auto& question) {
        question.Finalize();
        SetMenusEnabled(true);
        m_state = Idle;
    };
    switch (m_state) {
    case AskGiveUp:
        if (m_giveupDialog.answer == 1) {
            // Finalize() also sets the answer back to 0; a 1 left behind would decide the next
            // question as soon as it opened.
            m_giveupDialog.Finalize();
            m_state = GiveUpDecided;
        } else if (m_giveupDialog.answer == 2) {
            declined(m_giveupDialog);
        }
        break;
    case AskInterrupt:
        if (m_interruptDialog.answer == 1) {
            // Stored before the outcome is reported: the flow may leave the scene at once.
            SaveDataManager::getInstance()->suspendGame(m_setup, m_plyCount);
            m_interruptDialog.Finalize();
            m_state = InterruptDecided;
        } else if (m_interruptDialog.answer == 2) {
            declined(m_interruptDialog);
        }
        break;
    case AskRetract:
        if (m_retractDialog.answer == 1) {
            m_retractDialog.Finalize();
            m_state = RetractDecided;
        } else if (m_retractDialog.answer == 2) {
            declined(m_retractDialog);
        }
        break;
    case SoundSetting:
        if (m_settingDialog.closed == 1) {
            declined(m_settingDialog);
            SetCloseShown(true);
            // Comes after the settings window is closed, since the script may have been switched
            // there.
            ShowWords();
        }
        break;
    default:
        break;
    }
}

// The question is a child of the window's root, so it turns with the window for the top player,
// and (0, 0) is the window's own origin.
void GameMenuDialog::Ask(PirotanShogi::PiroYesNoDialog& question, const char* caption) {
    SetMenusEnabled(false);
    question.Initialize(m_window.root(), caption, true, PirotanShogi::PiroYesNoDialog::DoOrNot);
    question.SetPosition(0.0f, 0.0f);
}

// Opens a child window only from Idle. From another state it just stores the new one, and a return
// to Idle also enables the buttons again.
void GameMenuDialog::ChangeState(State state) {
    if (m_state == Idle) {
        switch (state) {
        case Idle:
            SetMenusEnabled(true);
            break;
        case AskGiveUp:
            // The string from Picture() is a temporary that lives until this call ends, so the
            // caption pointer is valid only during Ask().
            Ask(m_giveupDialog, PirotanShogi::Words::Picture("kakunin_touryo.png").c_str());
            break;
        case AskInterrupt:
            Ask(m_interruptDialog, PirotanShogi::Words::Picture("kakunin_tyudan_.png").c_str());
            break;
        case AskRetract:
            Ask(m_retractDialog, PirotanShogi::Words::Picture("kakunin_matta_.png").c_str());
            break;
        case SoundSetting:
            ShowSoundSetting();
            break;
        default:
            break;
        }
    } else if (state == Idle) {
        SetMenusEnabled(true);
    }
    m_state = state;
}

// Presses count only in Idle, here and in the other handlers, so a second touch can neither open a
// second question nor replace an outcome.
void GameMenuDialog::OnInterruptButton(Platform::MenuItem*) {
    if (m_state != Idle) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    ChangeState(AskInterrupt);
}

void GameMenuDialog::OnGiveUpButton(Platform::MenuItem*) {
    if (m_state != Idle) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    ChangeState(AskGiveUp);
}

void GameMenuDialog::OnRetractButton(Platform::MenuItem*) {
    if (m_state != Idle) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    ChangeState(AskRetract);
}

void GameMenuDialog::OnSettingButton(Platform::MenuItem*) {
    if (m_state != Idle) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    ShowSoundSetting();
    m_state = SoundSetting;
}

// Only reports the wish to close; the window stays up until the owner calls Close().
void GameMenuDialog::OnCloseButton(Platform::MenuItem*) {
    if (m_state != Idle) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    m_state = Closed;
}

std::string GameMenuDialog::GetImagePath(const std::string& name) {
    return "images/game/menu/" + name;
}

// Either menu may be null: before the first Initialize(), after the root is gone, or while the
// window is still being built.
void GameMenuDialog::SetMenusEnabled(bool enabled) {
    if (m_mainMenu != nullptr) {
        m_mainMenu->setEnabled(enabled);
    }
    if (m_closeMenu != nullptr) {
        m_closeMenu->setEnabled(enabled);
    }
}

void GameMenuDialog::SetCloseShown(bool shown) {
    if (m_closeMenu != nullptr) {
        m_closeMenu->setVisible(shown);
    }
}

void GameMenuDialog::ShowSoundSetting() {
    SetMenusEnabled(false);
    // The settings window has its own close button; the menu's would stand beside it.
    SetCloseShown(false);
    m_settingDialog.Initialize(m_window.root());
    m_settingDialog.SetPosition(0.0f, 0.0f);
}

// Used for the first build and again after a change of script. The old menu is removed first, so
// that two sets of buttons never lie on each other.
void GameMenuDialog::BuildMainMenu() {
    Platform::Node* root = m_window.root();
    if (root == nullptr) {
        return;
    }
    if (m_mainMenu != nullptr) {
        root->removeChild(m_mainMenu, true);
        m_mainMenu = nullptr;
    }
    // Remembered so that ShowWords() can tell whether the buttons still match the chosen script.
    m_kana = PirotanShogi::Words::IsKana();
    auto item = [this](const std::string& normal, const std::string& pressed,
                       void (GameMenuDialog::*handler)(Platform::MenuItem*)) {
        // The script is chosen on the short name, before the folder is added. In kana, a
        // "button/tyudan1.png" that has a twin becomes "images/game/menu/button/tyudan1_kana.png".
        return Platform::MenuItemImage::create(
            GetImagePath(PirotanShogi::Words::Picture(normal)),
            GetImagePath(PirotanShogi::Words::Picture(pressed)),
            [this, handler](Platform::MenuItem* sender) { (this->*handler)(sender); });
    };
    Platform::MenuItemImage* interrupt =
        item("button/tyudan1.png", "button/tyudan2.png", &GameMenuDialog::OnInterruptButton);
    Platform::MenuItemImage* giveUp =
        item("button/touryo1.png", "button/touryo2.png", &GameMenuDialog::OnGiveUpButton);
    Platform::MenuItemImage* retract =
        item("button/matta1.png", "button/matta2.png", &GameMenuDialog::OnRetractButton);
    Platform::MenuItemImage* sound =
        item("button/sound1.png", "button/sound2.png", &GameMenuDialog::OnSettingButton);

    // A retract that is not allowed keeps its place in the column but is disabled and recoloured,
    // so the layout is the same in both cases.
    retract->setEnabled(m_canRetract);
    if (!m_canRetract) {
        retract->setColor(SpriteHelper::GetColor(retract, 0.5f));
    }

    m_mainMenu = Platform::Menu::create(interrupt, giveUp, retract, sound);
    m_mainMenu->alignItemsVerticallyWithPadding(20.0f);
    m_mainMenu->setPosition(0.0f, 60.0f);
    root->addChild(m_mainMenu, 2);
}

void GameMenuDialog::ShowWords() {
    // The switch changed while the window was open: its buttons take the chosen script.
    if (m_kana != PirotanShogi::Words::IsKana()) {
        BuildMainMenu();
    }
}

// Only drops the pointers; the nodes belong to the root. It may run twice for one closing, from
// the window's callback and from Close(), without harm.
void GameMenuDialog::Forget() {
    m_mainMenu = nullptr;
    m_closeMenu = nullptr;
}
