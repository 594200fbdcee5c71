/*
 * Builds a question window from a background, an optional caption picture and an optional pair of
 * answer buttons, then plays the pop-in on it. What a press does is left to the class that handles
 * the buttons. Initialize() fixes the order, as each later step needs the root or the stored
 * values.
 */
#include "dialogs/PiroYesNoDialog.h"

#include "dialogs/DialogParts.h"
#include "framework/AnimationHelper.h"
#include "framework/DialogRoot.h"
#include "framework/UI.h"

namespace PirotanShogi {

void PiroYesNoDialog::Initialize(Platform::Node* parent, std::string captionFrameName,
                                 bool withMenu, DialogType type) {
    OpenRoot(parent);
    m_captionFrameName = std::move(captionFrameName);
    // Stored before CreateMenu(), which picks the button pictures by it.
    m_type = type;
    DrawWindow();
    if (withMenu) {
        CreateMenu();
    }
    // Overwrites any position set earlier, so a caller who wants another place must call
    // SetPosition() after Initialize().
    m_position = UI::VisibleCentre();
    Root()->setPosition(m_position);
    AnimationHelper::GetInstance()->AppearAnimation(Root(), [this] { OnAnimationCallback(); });
}

void PiroYesNoDialog::SetPosition(const Platform::Vec2& position) {
    m_position = position;
    if (Root() != nullptr) {
        Root()->setPosition(m_position);
    }
}

void PiroYesNoDialog::DrawWindow() {
    if (Root() == nullptr) {
        return;
    }
    Dialogs::AddFrame(Root(), "game_kakunin_ui.png", Platform::Vec2(0.0f, 0.0f), 0.7f, 0);
    // Without a caption name the background stands alone, and no missing picture is logged.
    if (!m_captionFrameName.empty()) {
        Dialogs::AddFrame(Root(), m_captionFrameName, Platform::Vec2(0.0f, 100.0f), 0.7f, 1);
    }
}

void PiroYesNoDialog::CreateMenu() {
    // Any type other than DoOrNot gets the yes and no pictures.
    const bool doOrNot = m_type == DoOrNot;
    AddAnswerButtons(
        doOrNot ? "suru1.png" : "yes_button.png", doOrNot ? "suru2.png" : "yes_button_pushed.png",
        doOrNot ? "sinai1.png" : "no_button.png", doOrNot ? "sinai2.png" : "no_button_pushed.png");
}

} // namespace PirotanShogi
