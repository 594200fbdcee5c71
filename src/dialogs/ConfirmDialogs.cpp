/*
 * Gives yes/no questions an answer that their owner polls, and builds the small promotion window.
 * A press plays the tap sound and stores 1 or 2 but closes nothing: GameMenuDialog and
 * KifuPlayerView read the number in their updates and then call Finalize().
 */
#include "dialogs/ConfirmDialogs.h"

#include "core/Words.h"
#include "dialogs/DialogParts.h"
#include "framework/DialogRoot.h"
#include "framework/UI.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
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

// The button handlers are defined only in this source file, so a further base class needs its own
// line here and an extern line in the header.
template class AnsweredDialog<PiroFramework::YesNoDialog>;
template class AnsweredDialog<PirotanShogi::PiroYesNoDialog>;

} // namespace Dialogs

// The script is looked up once, at construction.
NariYesNoDialog::NariYesNoDialog() {
    SetCaptionSpriteFrameName(PirotanShogi::Words::Picture("narimasuka.png"));
}

// The caption must be set beforehand. Without a root nothing is built.
void NariYesNoDialog::Initialize(Platform::Node* parent) {
    OpenRoot(parent);
    if (Root() == nullptr) {
        return;
    }
    m_position = UI::VisibleCentre();
    Root()->setPosition(m_position);
    // The window picture (640 x 480) stretched to the small window; the caption at its top.
    if (Platform::Sprite* window =
            Dialogs::AddFrame(Root(), "dialog.png", Platform::Vec2(0.0f, 0.0f), 1.0f, 0)) {
        window->setScaleX(kWidth / 640.0f);
        window->setScaleY(kHeight / 480.0f);
    }
    Dialogs::AddFrame(Root(), m_captionFrameName, Platform::Vec2(0.0f, 52.0f), 0.4f, 1);
    const std::string dir = "images/game/dialog/";
    m_yes = Platform::MenuItemImage::create(
        dir + "nari_yes.png", dir + "nari_yes_pushed.png",
        [this](Platform::MenuItem* sender) { OnYesButton(sender); });
    m_no =
        Platform::MenuItemImage::create(dir + "nari_no.png", dir + "nari_no_pushed.png",
                                        [this](Platform::MenuItem* sender) { OnNoButton(sender); });
    // 240 x 200 pictures at 0.45: 108 x 90, 16 apart, below the caption.
    m_yes->setScale(0.45f);
    m_no->setScale(0.45f);
    Platform::Menu* menu = Platform::Menu::create(m_yes, m_no);
    // The row is 108 + 16 + 108 = 232 wide, which leaves 34 free at each side of the 300 window.
    menu->alignItemsHorizontallyWithPadding(16.0f);
    menu->setPosition(0.0f, -16.0f);
    Root()->addChild(menu, 2);
}

TitleBackDialog::TitleBackDialog() {
    SetCaptionSpriteFrameName("kakunin_title.png");
}
