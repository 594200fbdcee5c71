/*
 * Shows the replay buttons and the line naming the current move, and keeps both in step with the
 * record. A press on next or previous moves the record first; only if that succeeds are the
 * buttons and the line brought up to date from its new index. Back opens a question whose answer
 * Update() polls, ending in BackTitle() or in a return to Normal. The item and colour lists run in
 * parallel and are indexed by Item, and they are emptied when the window's root goes.
 */
#include "dialogs/KifuPlayerView.h"

#include "core/Words.h"
#include "dialogs/DialogParts.h"
#include "dialogs/IGameSceneActions.h"
#include "framework/Fonts.h"
#include "framework/LayoutData.h"
#include "framework/SpriteHelper.h"
#include "framework/UI.h"
#include "platform/base/Log.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "rules/KifuPlayer.h"
#include "sound/SoundManager.h"

namespace PirotanShogi {

namespace {

constexpr float kDimFactor = 0.6f;

} // namespace

KifuPlayerView::KifuPlayerView(Platform::Node* parent, StateManager& stateManager,
                               KifuPlayer& kifuPlayer, IGameSceneActions& scene)
    : m_parent(parent), m_stateManager(stateManager), m_record(kifuPlayer), m_scene(scene) {}

// The buttons' callbacks hold this object, so their nodes must leave the parent, which lives
// longer.
KifuPlayerView::~KifuPlayerView() {
    m_window.close();
}

void KifuPlayerView::Initialize() {
    if (m_window.shown()) {
        Finalize(); // shown again while shown: one set of controls
    }
    state = Normal;
    CreateMenu();
}

// The question hangs on m_parent and not on the window's root, so closing the window would not
// take it down; it needs its own call.
void KifuPlayerView::Finalize() {
    m_dialog.Finalize();
    m_window.close();
    Forget();
}

// With the lists empty and the label null, SetItemActive() and ShowMoveLine() do nothing.
void KifuPlayerView::Forget() {
    m_items.clear();
    m_colours.clear();
    m_moveLine = nullptr;
}

// Index -1 is the start position and gives an empty line. Index 0 gives move number 1, followed by
// a space and the name; without a namer, or with an empty name, the number stands alone.
std::string KifuPlayerView::MoveLine() const {
    const int index = m_record.currentIndex;
    if (index < 0) {
        return "";
    }
    std::string line = PirotanShogi::Words::MoveNumber(index + 1); // 「N手目」, in kana 「N てめ」
    const std::string name = m_namer ? m_namer(index) : "";
    if (!name.empty()) {
        line += " " + name;
    }
    return line;
}

// The line is placed again after each change of text, because its position depends on its width.
void KifuPlayerView::ShowMoveLine() {
    if (m_moveLine != nullptr) {
        m_moveLine->setString(MoveLine());
        PlaceMoveLine();
    }
}

void KifuPlayerView::PlaceMoveLine() {
    // Its right end 8 units in from the window's edge, whatever its length.
    const float half = UI::VisibleCentre().x;
    const float width = m_moveLine->getContentSize().width;
    // Positions count from the centre of the visible area, where the root stands, and the label is
    // placed by its middle. With half 320 and width 100, x is 320 - 8 - 50 = 262 and the right end
    // lies at 312.
    m_moveLine->setPosition(half - 8.0f - width / 2, LayoutData::GetKifuPlayerButtonOffset().y);
}

void KifuPlayerView::CreateMenu() {
    if (m_parent == nullptr) {
        Platform::log("KifuPlayerView", "replay controls without a parent");
        return;
    }
    m_items.clear();
    m_colours.clear();
    PiroFramework::DialogRoot* root = m_window.open(m_parent, 150);
    root->setPosition(UI::VisibleCentre());

    Platform::MenuItemImage* next = Platform::MenuItemImage::create(
        GetImagePath("next1.png"), GetImagePath("next2.png"),
        [this](Platform::MenuItem* sender) { OnNextButton(sender); });
    Platform::MenuItemImage* prev = Platform::MenuItemImage::create(
        GetImagePath("prev1.png"), GetImagePath("prev2.png"),
        [this](Platform::MenuItem* sender) { OnPrevButton(sender); });
    next->setScale(LayoutData::GetKifuPlayerButtonScale());
    prev->setScale(LayoutData::GetKifuPlayerButtonScale());

    // On screen previous stands left of next, while m_items holds next first.
    Platform::Menu* steps = Platform::Menu::create(prev, next);
    steps->setPosition(0.0f, LayoutData::GetKifuPlayerButtonOffset().y);
    steps->alignItemsHorizontallyWithPadding(20.0f);
    root->addChild(steps);

    // The order of these pushes must match the Item enum, and each item needs its colour at the
    // same index.
    m_items.push_back(next);
    m_colours.push_back(next->getColor());
    m_items.push_back(prev);
    m_colours.push_back(prev->getColor());

    Platform::MenuItemImage* back = Platform::MenuItemImage::create(
        GetImagePath("back1.png"), GetImagePath("back2.png"),
        [this](Platform::MenuItem* sender) { OnBackButton(sender); });
    back->setScale(LayoutData::GetMenuButtonScale());
    Platform::Menu* backMenu = Platform::Menu::create(back);
    backMenu->setPosition(LayoutData::GetKifuPlayerButtonOffset());
    root->addChild(backMenu);
    m_items.push_back(back);
    m_colours.push_back(back->getColor());

    // Done only after the colours are stored, since dimming starts from the stored colour. The
    // record need not stand at its start when the controls open.
    if (m_record.IsLastIndex()) {
        SetItemActive(NextItem, false);
    }
    if (m_record.IsFirstIndex()) {
        SetItemActive(PrevItem, false);
    }

    // Right of the step buttons, on their row below the bottom hand.
    m_moveLine = Platform::Label::createWithTTF(MoveLine(), PiroFramework::kGameFont, 24);
    m_moveLine->setTextColor(Platform::Color3B(74, 44, 20));
    root->addChild(m_moveLine);
    PlaceMoveLine();
}

// The question is closed before the change to Leaving, because that change calls into the scene
// and may end these controls.
void KifuPlayerView::Update(float) {
    if (state != ConfirmBack) {
        return;
    }
    if (m_dialog.answer == 1) {
        m_dialog.Finalize();
        ChangeState(Leaving);
    } else if (m_dialog.answer == 2) {
        m_dialog.Finalize();
        SetAllEnabled(true);
        state = Normal;
    }
}

void KifuPlayerView::ChangeState(State newState) {
    if (newState == ConfirmBack) {
        // The buttons are disabled first, so the record cannot be stepped under the open question.
        SetAllEnabled(false);
        m_dialog.Initialize(m_parent, "kakunin_title.png", true, PiroYesNoDialog::YesOrNo);
    } else if (newState == Leaving) {
        // Stored first: the scene change may tear these controls down inside the call.
        state = newState;
        m_scene.BackTitle();
    }
    state = newState;
}

void KifuPlayerView::OnNextButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    // False means the record did not move, so buttons and line stay as they are.
    if (!m_record.Next()) {
        return;
    }
    if (m_record.IsLastIndex()) {
        SetItemActive(NextItem, false);
    }
    // After a step forward there is a move to go back to, so previous works again.
    SetItemActive(PrevItem, true);
    ShowMoveLine();
}

void KifuPlayerView::OnPrevButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    if (!m_record.Prev()) {
        return;
    }
    // Below 0 no move is left to take back. At index 0 the first move is still shown and can be
    // undone.
    if (m_record.currentIndex < 0) {
        SetItemActive(PrevItem, false);
    }
    SetItemActive(NextItem, true);
    ShowMoveLine();
}

void KifuPlayerView::OnBackButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    ChangeState(ConfirmBack);
}

std::string KifuPlayerView::GetImagePath(const std::string& name) {
    return "images/game/KifuPlayer/" + name;
}

Platform::Node* KifuPlayerView::GetRootNode() const {
    return m_window.root();
}

// Works from the colour saved at creation and not from the current one, so dimming twice gives no
// darker button and activating restores the exact colour. An index outside the list is ignored, as
// after Forget().
void KifuPlayerView::SetItemActive(size_t item, bool active) {
    if (item >= m_items.size()) {
        return;
    }
    Platform::MenuItem* menuItem = m_items[item];
    const Platform::Color3B& colour = m_colours[item];
    if (active) {
        menuItem->setColor(colour);
    } else {
        menuItem->setColor(SpriteHelper::Dimmed(colour, kDimFactor));
    }
    menuItem->setEnabled(active);
}

void KifuPlayerView::SetAllEnabled(bool enabled) {
    for (Platform::MenuItem* item : m_items) {
        item->setEnabled(enabled);
    }
}

} // namespace PirotanShogi
