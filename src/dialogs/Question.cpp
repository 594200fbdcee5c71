/*
 * Opens and closes the shared question window and routes its two buttons to the virtual answer
 * handlers, so a subclass decides what a press means. OpenRoot must come first, because
 * AddAnswerButtons makes no buttons without a root.
 */
#include "dialogs/Question.h"

#include "dialogs/DialogParts.h"
#include "platform/base/Log.h"
#include "platform/scene/MenuItem.h"

namespace Dialogs {

// The button callbacks hold `this`, so the window is closed before the object goes.
Question::~Question() {
    Question::Finalize();
}

void Question::OpenRoot(Platform::Node* parent) {
    // A null `parent` is logged only when the root has none either; the reopen goes ahead in both
    // cases.
    if (m_window.parent() == nullptr && parent == nullptr) {
        Platform::log("Dialog", "question shown without a parent");
    }
    m_window.reopen(parent, m_zOrder);
}

void Question::AddAnswerButtons(const std::string& yes, const std::string& yesPressed,
                                const std::string& no, const std::string& noPressed) {
    if (Root() == nullptr) {
        return;
    }
    const std::string dir = "images/game/dialog/";
    AddAnswerMenu(
        Root(),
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
    m_window.close();
}

void Question::OnYesButton(Platform::MenuItem*) {
    Finalize();
}

void Question::OnNoButton(Platform::MenuItem*) {
    Finalize();
}

Platform::Node* Question::GetRootNode() const {
    return Root();
}

} // namespace Dialogs
