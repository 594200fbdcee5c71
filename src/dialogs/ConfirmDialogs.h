#pragma once

#include "dialogs/PiroYesNoDialog.h"
#include "dialogs/YesNoDialog.h"

namespace Platform {
class MenuItemImage;
} // namespace Platform

namespace Platform {
class MenuItem;
}

namespace Dialogs {

// A question that records its answer: 0 none, 1 yes, 2 no. A button plays the tap sound and
// sets the answer; the question stays shown (a second press overwrites the answer) until the
// owner calls Finalize(), which hides it and clears the answer.
template <class Base> class AnsweredDialog : public Base {
public:
    void OnYesButton(Platform::MenuItem* sender) override;
    void OnNoButton(Platform::MenuItem* sender) override;
    void Finalize() {
        Base::Finalize();
        answer = 0;
    }

    int answer = 0;
};

extern template class AnsweredDialog<PiroFramework::YesNoDialog>;
extern template class AnsweredDialog<PirotanShogi::PiroYesNoDialog>;

} // namespace Dialogs

// The promotion question of the board view: a small window with "narimasuka.png" over two
// buttons, 「なる」 (yes) and 「ならない」 (no), each with room above its word for the picture
// of what the piece becomes; no pop-in. Its owner places it, clear of the board, and puts the
// pictures on the buttons.
class NariYesNoDialog : public Dialogs::AnsweredDialog<PiroFramework::YesNoDialog> {
public:
    // The window's size in its root's units.
    static constexpr float kWidth = 300.0f;
    static constexpr float kHeight = 150.0f;

    NariYesNoDialog();
    // Shows the question on `parent` (z-order 200) at the centre of the visible area.
    void Initialize(Platform::Node* parent);
    // The buttons while shown, to put the pictures on; null while hidden.
    Platform::MenuItemImage* GetYesButton() const { return IsShown() ? m_yes : nullptr; }
    Platform::MenuItemImage* GetNoButton() const { return IsShown() ? m_no : nullptr; }

private:
    Platform::MenuItemImage* m_yes = nullptr; // children of the root while shown
    Platform::MenuItemImage* m_no = nullptr;
};

// The questions of the game menu; the menu gives their captions.
class GiveupDialog : public Dialogs::AnsweredDialog<PirotanShogi::PiroYesNoDialog> {};
class InterrupDialog : public Dialogs::AnsweredDialog<PirotanShogi::PiroYesNoDialog> {};
class RetractDialog : public Dialogs::AnsweredDialog<PirotanShogi::PiroYesNoDialog> {};

// The back-to-title question of the replay controls: "kakunin_title.png" with yes and no.
class TitleBackDialog : public Dialogs::AnsweredDialog<PirotanShogi::PiroYesNoDialog> {
public:
    TitleBackDialog();
};
