/*
 * Shows three buttons over a backing picture and passes two of the presses on to the game scene,
 * while the third opens the browser. init() stores the parent and the scene's actions, Draw()
 * opens the window under that parent and fills it, and hide() takes it down and forgets the
 * parent. Draw() therefore needs a fresh init() after each hide(). The buttons call back into this
 * object, so it has to live as long as its window.
 */
#include "dialogs/ContinueUI.h"

#include "dialogs/DialogParts.h"
#include "dialogs/IGameSceneActions.h"
#include "framework/UI.h"
#include "platform/base/Log.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/services/Device.h"
#include "sound/SoundManager.h"

#ifndef SHOGI_OTHER_GAMES_URL
// Applies only when the build defines no value of its own.
#define SHOGI_OTHER_GAMES_URL "https://www.example.com/games/"
#endif

ContinueUI::~ContinueUI() {
    hide();
}

void ContinueUI::init(Platform::Node* scene) {
    // The cast gives null when the node does not implement the interface. The panel can still be
    // drawn then, but its first two buttons do no more than play the tap sound.
    init(scene, dynamic_cast<PirotanShogi::IGameSceneActions*>(scene));
}

void ContinueUI::init(Platform::Node* scene, PirotanShogi::IGameSceneActions* game) {
    // Has to come before the assignments below: hide() works on the old parent and ends by
    // clearing m_parent, which would wipe out the new one.
    hide();
    if (game == nullptr) {
        Platform::log("ContinueUI", "the panel's buttons have no game scene to call");
    }
    m_parent = scene;
    m_game = game;
}

void ContinueUI::Draw() {
    if (m_parent == nullptr) {
        Platform::log("ContinueUI", "panel drawn without init");
        return;
    }
    // A repeated Draw() keeps the open window and its backing, moves the root to the current
    // centre and rebuilds just the buttons.
    if (!m_window.shown()) {
        m_window.open(m_parent, 202);
    }
    m_window.root()->setPosition(UI::VisibleCentre());
    // AddFrame() returns null for a frame that is not loaded, so the next Draw() tries again.
    if (m_backing == nullptr) {
        m_backing = Dialogs::AddFrame(m_window.root(), "setting_blackback.png",
                                      Platform::Vec2(0.0f, 180.0f), 0.8f, 0);
    }
    CreateButtons(0.7f);
}

void ContinueUI::CreateButtons(float scale) {
    PiroFramework::DialogRoot* root = m_window.root();
    if (root == nullptr) {
        return;
    }
    if (m_menu != nullptr) {
        root->removeChild(m_menu); // drawn again: one menu, not two
        m_menu = nullptr;
    }
    const std::string dir = "images/game/continue/buttons/";
    // The factory runs only within this call and may hold dir by reference. The click callback
    // inside it lives on with the button, so it copies this and the handler.
    auto item = [this, &dir, scale](const char* normal, const char* pressed,
                                    void (ContinueUI::*handler)(Platform::MenuItem*)) {
        Platform::MenuItemImage* button = Platform::MenuItemImage::create(
            dir + normal, dir + pressed,
            [this, handler](Platform::MenuItem* sender) { (this->*handler)(sender); });
        button->setScale(scale);
        return button;
    };
    m_menu = Platform::Menu::create(
        item("checkkifu1.png", "checkkifu2.png", &ContinueUI::OnKifuPlayerButton),
        item("game_backtitle1.png", "game_backtitle2.png", &ContinueUI::OnMenuBackButton),
        item("game_pirogames1.png", "game_pirogames2.png", &ContinueUI::OnEtcGameButton));
    m_menu->alignItemsVerticallyWithPadding(30.0f);
    m_menu->setPosition(0.0f, 180.0f);
    root->addChild(m_menu, 203);
}

void ContinueUI::hide() {
    if (m_parent == nullptr) {
        return;
    }
    m_window.close();
    Forget();
}

// Drops pointers without removing any node; also handed to m_window as its callback. With m_parent
// null, hide() returns at once and Draw() only logs. m_game is kept.
void ContinueUI::Forget() {
    m_parent = nullptr;
    m_backing = nullptr;
    m_menu = nullptr;
}

void ContinueUI::OnKifuPlayerButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    if (m_game != nullptr) {
        m_game->KifuPlayer();
    }
}

void ContinueUI::OnMenuBackButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    if (m_game != nullptr) {
        m_game->BackTitle();
    }
}

void ContinueUI::OnEtcGameButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    Platform::Device::openURL(OtherGamesUrl());
}

std::string ContinueUI::OtherGamesUrl() {
    return SHOGI_OTHER_GAMES_URL;
}

bool ContinueUI::IsShown() const {
    return m_window.shown();
}

Platform::Node* ContinueUI::GetRootNode() const {
    return m_window.root();
}
