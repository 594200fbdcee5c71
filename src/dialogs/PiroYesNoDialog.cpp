#include "dialogs/PiroYesNoDialog.h"

#include "dialogs/DialogParts.h"
#include "framework/AnimationHelper.h"
#include "framework/DialogRoot.h"
#include "platform/base/Log.h"
#include "platform/scene/MenuItem.h"

namespace PirotanShogi {

PiroYesNoDialog::~PiroYesNoDialog() {
    PiroYesNoDialog::Finalize();
}

void PiroYesNoDialog::Initialize(Platform::Node* parent, std::string captionFrameName,
                                 bool withMenu, DialogType type) {
    if (m_root == nullptr) {
        m_root = PiroFramework::DialogRoot::create([this] {
            m_root = nullptr;
            m_parent = nullptr;
        });
    } else {
        m_root->removeAllChildren(); // shown again while shown: one window, not two
    }
    if (m_parent == nullptr) {
        if (parent == nullptr) {
            Platform::log("Dialog", "question shown without a parent");
        } else {
            m_parent = parent;
            parent->addChild(m_root, m_zOrder);
        }
    }
    m_captionFrameName = std::move(captionFrameName);
    m_type = type;
    DrawWindow();
    if (withMenu) {
        CreateMenu();
    }
    m_position = Dialogs::WindowCentre();
    m_root->setPosition(m_position);
    AnimationHelper::GetInstance()->AppearAnimation(m_root, [this] { OnAnimationCallback(); });
}

void PiroYesNoDialog::SetPosition(const Platform::Vec2& position) {
    m_position = position;
    if (m_root != nullptr) {
        m_root->setPosition(m_position);
    }
}

void PiroYesNoDialog::SetCaptionSpriteFrameName(std::string name) {
    m_captionFrameName = std::move(name);
}

void PiroYesNoDialog::DrawWindow() {
    if (m_root == nullptr) {
        return;
    }
    Dialogs::AddFrame(m_root, "game_kakunin_ui.png", Platform::Vec2(0.0f, 0.0f), 0.7f, 0);
    if (!m_captionFrameName.empty()) {
        Dialogs::AddFrame(m_root, m_captionFrameName, Platform::Vec2(0.0f, 100.0f), 0.7f, 1);
    }
}

void PiroYesNoDialog::CreateMenu() {
    if (m_root == nullptr) {
        return;
    }
    const bool doOrNot = m_type == DoOrNot;
    const std::string yes = doOrNot ? "suru1.png" : "yes_button.png";
    const std::string yesPressed = doOrNot ? "suru2.png" : "yes_button_pushed.png";
    const std::string no = doOrNot ? "sinai1.png" : "no_button.png";
    const std::string noPressed = doOrNot ? "sinai2.png" : "no_button_pushed.png";
    const std::string dir = "images/game/dialog/";
    Dialogs::AddAnswerMenu(
        m_root,
        Platform::MenuItemImage::create(
            dir + yes, dir + yesPressed,
            [this](Platform::MenuItem* sender) { OnYesButton(sender); }),
        Platform::MenuItemImage::create(
            dir + no, dir + noPressed, [this](Platform::MenuItem* sender) { OnNoButton(sender); }));
}

void PiroYesNoDialog::Finalize() {
    if (m_root != nullptr) {
        m_root->detach();
    }
    m_parent = nullptr;
    m_root = nullptr;
}

void PiroYesNoDialog::OnYesButton(Platform::MenuItem*) {
    Finalize();
}

void PiroYesNoDialog::OnNoButton(Platform::MenuItem*) {
    Finalize();
}

Platform::Node* PiroYesNoDialog::GetRootNode() const {
    return m_root;
}

} // namespace PirotanShogi
