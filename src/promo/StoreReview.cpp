/*
 * Show works on one static dialog, which builds its window only if SetParent was called before.
 * Initialize opens the window, then hangs the texts and two menus under its root. Each button
 * plays a sound, may open a page, and ends in Finalize, which closes the window and forgets the
 * parent. A later showing therefore needs SetParent again.
 */
#include "promo/StoreReview.h"

#include "framework/UI.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/services/Device.h"
#include "promo/PromoPanel.h"
#include "promo/PromoSettings.h"
#include "sound/SoundManager.h"

namespace {

using Platform::Label;
using Platform::Size;
using Platform::TextHAlignment;
using Platform::Vec2;

} // namespace

AndroidStoreReviewDialog StoreReview::m_AndroidStoreReviewDialog;

// The result is true even when Initialize returned early and built nothing.
bool StoreReview::Show() {
    m_AndroidStoreReviewDialog.Initialize();
    return true;
}

std::string AndroidStoreReviewDialog::ConvertNewLine(std::string text) {
    // The pattern is two characters, a backslash and an n, and its replacement is one. Resuming at
    // at + 1 therefore lands right behind the new line break: in a four-character text "a",
    // backslash, "n", "b" the match is at 1 and the search goes on at 2, the "b".
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

void AndroidStoreReviewDialog::Initialize() {
    // The OPEN test keeps a repeated call from building a second set of panels and menus over the
    // first.
    if (m_parent == nullptr || m_state == OPEN) {
        return;
    }
    // CreateView has to run first, because it opens the window whose root both button methods add
    // their menus to.
    CreateView();
    CreateButtons();
    CreateButtons2();
}

void AndroidStoreReviewDialog::CreateView() {
    PiroFramework::DialogRoot* root = m_window.open(m_parent, PromoPanel::kZOrder);
    root->setPosition(UI::VisibleCentre() + Vec2(0, 40));

    PromoPanel::AddPanel(root, "Review/adv_ui_back.png", Size(580, 300));
    // The question stays on one line: its box is one line high, so the text shrinks to fit
    // the width instead of wrapping.
    PromoPanel::AddText(root, ConvertNewLine("楽しんでいただけていますか？"), 44, Size(540, 60),
                        TextHAlignment::Center, Vec2(0, 96));
    Label* body = PromoPanel::AddText(
        root, ConvertNewLine("もしよろしければレビューに\\nご協力をよろしくお願いいたします"), 28,
        Size(500, 240), TextHAlignment::Left, Vec2(0, 0));
    // The line count is known only once the label is laid out, so the size drops from 28 to 14
    // afterwards, and only beyond ten lines.
    if (body->getStringNumLines() > 10) {
        body->setFontSize(14);
    }

    m_state = OPEN;
    m_created = true;
}

void AndroidStoreReviewDialog::CreateButtons() {
    // The callbacks hold a plain this, so the dialog object must outlive its menus; the one Show
    // uses is static.
    auto* no =
        Platform::MenuItemImage::create("Review/rev_ui_no1.png", "Review/rev_ui_no2.png",
                                        [this](Platform::MenuItem*) { OnNotReviewButton(); });
    auto* review =
        Platform::MenuItemImage::create("Review/rev_ui_rev1.png", "Review/rev_ui_rev2.png",
                                        [this](Platform::MenuItem*) { OnReviewButton(); });
    no->setScale(0.4f);
    review->setScale(0.4f);
    Platform::Menu* menu = Platform::Menu::create(no, review);
    menu->alignItemsHorizontallyWithPadding(1);
    menu->setPosition(Vec2(112, -100));
    m_window.root()->addChild(menu, 1);
}

void AndroidStoreReviewDialog::CreateButtons2() {
    auto* request =
        Platform::MenuItemImage::create("Review/adv_ui_req1.png", "Review/adv_ui_req2.png",
                                        [this](Platform::MenuItem*) { OnRequestButton(); });
    request->setScale(0.4f);
    Platform::Menu* menu = Platform::Menu::create(request);
    menu->setPosition(Vec2(-190, -100));
    m_window.root()->addChild(menu, 1);
}

void AndroidStoreReviewDialog::OnReviewButton() {
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    Platform::Device::openURL(PromoSettings::StorePageUrl());
    Finalize();
}

void AndroidStoreReviewDialog::OnRequestButton() {
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    Platform::Device::openURL(PromoSettings::ReviewRequestFormUrl());
    Finalize();
}

void AndroidStoreReviewDialog::OnNotReviewButton() {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    Finalize();
}

Platform::Node* AndroidStoreReviewDialog::GetRoot() const {
    return m_window.root();
}

void AndroidStoreReviewDialog::Finalize() {
    // A second call after closing stops here, since the parent is already null.
    if (m_parent == nullptr || !m_window.shown()) {
        return;
    }
    m_window.close();
    m_parent = nullptr;
    m_state = CLOSED;
}
