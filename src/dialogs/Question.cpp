#include "dialogs/Question.h"

#include "dialogs/DialogParts.h"
#include "framework/DialogRoot.h"
#include "platform/base/Log.h"
#include "platform/scene/MenuItem.h"

namespace Dialogs {

Question::~Question() {
    Question::Finalize();
}

void Question::OpenRoot(Platform::Node* parent) {
    if (m_root == nullptr) {
        m_root = PiroFramework::DialogRoot::create([this] {
            m_root = nullptr;
            m_parent = nullptr;
        });
    } else {
        m_root->removeAllChildren();
    }
    if (m_parent == nullptr) {
        if (parent == nullptr) {
            Platform::log("Dialog", "question shown without a parent");
        } else {
            m_parent = parent;
            parent->addChild(m_root, m_zOrder);
        }
    }
}

void Question::AddAnswerButtons(const std::string& yes, const std::string& yesPressed,
                                const std::string& no, const std::string& noPressed) {
    if (m_root == nullptr) {
        return;
    }
    const std::string dir = "images/game/dialog/";
    AddAnswerMenu(
        m_root,
        Platform::MenuItemImage::create(
            dir + yes, dir + yesPressed,
            [this](Platform::MenuItem* sender) { OnYesButton(sender); }),
        Platform::MenuItemImage::create(
            dir + no, dir + noPressed, [this](Platform::MenuItem* sender) { OnNoButton(sender); }));
}

void Question::SetCaptionSpriteFrameName(std::string name) {
    m_captionFrameName = std::move(name);
}

void Question::Finalize() {
    if (m_root != nullptr) {
        m_root->detach();
    }
    m_parent = nullptr;
    m_root = nullptr;
}

void Question::OnYesButton(Platform::MenuItem*) {
    Finalize();
}

void Question::OnNoButton(Platform::MenuItem*) {
    Finalize();
}

Platform::Node* Question::GetRootNode() const {
    return m_root;
}

} // namespace Dialogs
