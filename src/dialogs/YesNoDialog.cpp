#include "dialogs/YesNoDialog.h"

#include "dialogs/DialogParts.h"
#include "framework/DialogRoot.h"
#include "platform/base/Log.h"
#include "platform/scene/MenuItem.h"

namespace PiroFramework {

YesNoDialog::~YesNoDialog() {
    YesNoDialog::Finalize();
}

void YesNoDialog::Initialize(Platform::Node* parent) {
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
    DrawWindow();
    CreateMenu();
    m_position = Dialogs::WindowCentre();
    m_root->setPosition(m_position);
}

void YesNoDialog::SetCaptionSpriteFrameName(std::string name) {
    m_captionFrameName = std::move(name);
}

void YesNoDialog::DrawWindow() {
    if (m_root == nullptr) {
        return;
    }
    Dialogs::AddFrame(m_root, "dialog.png", Platform::Vec2(0.0f, 0.0f), 0.7f, 0);
    Dialogs::AddFrame(m_root, m_captionFrameName, Platform::Vec2(0.0f, 100.0f), 0.7f, 1);
}

void YesNoDialog::CreateMenu() {
    if (m_root == nullptr) {
        return;
    }
    Dialogs::AddAnswerMenu(
        m_root,
        Platform::MenuItemImage::create(
            "images/game/dialog/yes_button.png", "images/game/dialog/yes_button_pushed.png",
            [this](Platform::MenuItem* sender) { OnYesButton(sender); }),
        Platform::MenuItemImage::create(
            "images/game/dialog/no_button.png", "images/game/dialog/no_button_pushed.png",
            [this](Platform::MenuItem* sender) { OnNoButton(sender); }));
}

void YesNoDialog::Finalize() {
    if (m_root != nullptr) {
        m_root->detach();
    }
    m_parent = nullptr;
    m_root = nullptr;
}

void YesNoDialog::OnYesButton(Platform::MenuItem*) {
    Finalize();
}

void YesNoDialog::OnNoButton(Platform::MenuItem*) {
    Finalize();
}

Platform::Node* YesNoDialog::GetRootNode() const {
    return m_root;
}

} // namespace PiroFramework
