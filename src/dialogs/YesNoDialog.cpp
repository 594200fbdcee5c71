/*
 * Builds the plain question on the shared base: Initialize opens the root first, since DrawWindow
 * and CreateMenu add nothing without one, and then centres it.
 */
#include "dialogs/YesNoDialog.h"

#include "dialogs/DialogParts.h"
#include "framework/DialogRoot.h"
#include "framework/UI.h"

namespace PiroFramework {

void YesNoDialog::Initialize(Platform::Node* parent) {
    OpenRoot(parent);
    DrawWindow();
    CreateMenu();
    m_position = UI::VisibleCentre();
    Root()->setPosition(m_position);
}

void YesNoDialog::DrawWindow() {
    if (Root() == nullptr) {
        return;
    }
    Dialogs::AddFrame(Root(), "dialog.png", Platform::Vec2(0.0f, 0.0f), 0.7f, 0);
    // Z-order 1 puts the caption over the window picture, which has 0.
    Dialogs::AddFrame(Root(), m_captionFrameName, Platform::Vec2(0.0f, 100.0f), 0.7f, 1);
}

void YesNoDialog::CreateMenu() {
    AddAnswerButtons("yes_button.png", "yes_button_pushed.png", "no_button.png",
                     "no_button_pushed.png");
}

} // namespace PiroFramework
