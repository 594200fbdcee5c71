#include "dialogs/ConfirmDialogs.h"

#include "core/Words.h"
#include "sound/SoundManager.h"

namespace Dialogs {

template <class Base> void AnsweredDialog<Base>::OnYesButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    answer = 1;
}

template <class Base> void AnsweredDialog<Base>::OnNoButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    answer = 2;
}

template class AnsweredDialog<PiroFramework::YesNoDialog>;
template class AnsweredDialog<PirotanShogi::PiroYesNoDialog>;

} // namespace Dialogs

NariYesNoDialog::NariYesNoDialog() {
    SetCaptionSpriteFrameName(PirotanShogi::Words::Picture("narimasuka.png"));
}

TitleBackDialog::TitleBackDialog() {
    SetCaptionSpriteFrameName("kakunin_title.png");
}
