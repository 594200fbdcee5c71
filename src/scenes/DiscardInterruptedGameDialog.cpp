/*
 * Builds the yes/no window under one root node and turns a tap into a value in `answer`. The
 * three-argument Initialize() attaches the root and hands over to the one-argument one, which
 * fills it with the picture and the buttons and therefore needs the root to exist. A tap ends in
 * Close(), which takes the window down first and sets the answer last; the answer then stays
 * readable until Finalize() resets it to None.
 */
#include "scenes/DiscardInterruptedGameDialog.h"

#include "framework/AnimationHelper.h"
#include "framework/UI.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "sound/SoundManager.h"

void DiscardInterruptedGameDialog::Initialize(Platform::Node* parent, std::string captionFrameName,
                                              bool withMenu) {
    if (m_root == nullptr) {
        m_root = Platform::Node::create();
    }
    if (m_parent == nullptr) {
        m_parent = parent;
        m_parent->addChild(m_root, kZOrder);
    }
    m_captionFrameName = std::move(captionFrameName);
    AnimationHelper::GetInstance()->AppearAnimation(m_root, [this] { OnAnimationCallback(); });
    Initialize(withMenu);
}

void DiscardInterruptedGameDialog::Initialize(bool withMenu) {
    Platform::Sprite* window = Platform::Sprite::createWithSpriteFrameName("newgamekakunin.png");
    if (window != nullptr) {
        window->setScale(0.7f);
        m_root->addChild(window, 0);
    }
    // Without the menu there is nothing to tap, so `answer` stays None unless a button handler is
    // called directly.
    if (withMenu) {
        CreateMenu();
    }
    SetPosition(UI::VisibleCentre());
}

void DiscardInterruptedGameDialog::CreateMenu() {
    auto* yes = Platform::MenuItemImage::create(
        "images/game/dialog/suru1.png", "images/game/dialog/suru2.png",
        [this](Platform::MenuItem* sender) { OnYesButton(sender); });
    auto* no = Platform::MenuItemImage::create(
        "images/game/dialog/sinai1.png", "images/game/dialog/sinai2.png",
        [this](Platform::MenuItem* sender) { OnNoButton(sender); });
    // The casts are needed because a braced list must have one element type, here the base class.
    for (Platform::MenuItem* item :
         {static_cast<Platform::MenuItem*>(yes), static_cast<Platform::MenuItem*>(no)}) {
        if (item != nullptr) {
            item->setScale(0.7f);
        }
    }
    Platform::Menu* menu = Platform::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(20);
    menu->setPosition(Platform::Vec2(0, -60));
    m_root->addChild(menu, 2);
}

void DiscardInterruptedGameDialog::OnYesButton(Platform::MenuItem*) {
    Close(Yes);
}

void DiscardInterruptedGameDialog::OnNoButton(Platform::MenuItem*) {
    Close(No);
}

void DiscardInterruptedGameDialog::Close(int32_t answerValue) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    if (m_parent != nullptr && m_root != nullptr) {
        m_parent->removeChild(m_root, true);
    }
    // With both pointers cleared IsShown() turns false, and a later Finalize(), the destructor's
    // included, does not remove the root a second time.
    m_parent = nullptr;
    m_root = nullptr;
    answer = answerValue;
}

// Initialize() ends by calling this with the visible centre, so another position has to be set
// after it.
void DiscardInterruptedGameDialog::SetPosition(const Platform::Vec2& position) {
    m_position = position;
    if (m_root != nullptr) {
        m_root->setPosition(position);
    }
}

void DiscardInterruptedGameDialog::Finalize() {
    if (m_root != nullptr && m_parent != nullptr) {
        m_parent->removeChild(m_root, true);
    }
    answer = None;
    m_parent = nullptr;
    m_root = nullptr;
}
