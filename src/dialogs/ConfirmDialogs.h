#pragma once

#include "dialogs/PiroYesNoDialog.h"
#include "dialogs/YesNoDialog.h"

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

// The promotion question of the board view: "narimasuka.png" with yes and no, no pop-in.
class NariYesNoDialog : public Dialogs::AnsweredDialog<PiroFramework::YesNoDialog> {
public:
    NariYesNoDialog();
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
