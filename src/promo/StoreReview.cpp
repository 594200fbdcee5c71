#include "promo/StoreReview.h"

#include "framework/DialogRoot.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/NineSliceSprite.h"
#include "platform/services/Device.h"
#include "promo/PromoSettings.h"
#include "sound/SoundManager.h"

namespace {

using Platform::Label;
using Platform::Size;
using Platform::TextHAlignment;
using Platform::TextVAlignment;
using Platform::Vec2;

constexpr int kZOrder = 200;
constexpr const char* kFont = "Thonburi";

} // namespace

AndroidStoreReviewDialog StoreReview::m_AndroidStoreReviewDialog;

bool StoreReview::Show() {
    m_AndroidStoreReviewDialog.Initialize();
    return true;
}

std::string AndroidStoreReviewDialog::ConvertNewLine(std::string text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

void AndroidStoreReviewDialog::Initialize() {
    if (m_parent == nullptr || m_state == OPEN) {
        return;
    }
    CreateView();
    CreateButtons();
    CreateButtons2();
}

void AndroidStoreReviewDialog::CreateView() {
    const Size visible = Platform::Director::getInstance()->getVisibleSize();
    const float s = m_scale;
    // A root that tells when its scene takes it away, so no pointer to it outlives it.
    m_root = PiroFramework::DialogRoot::create([this] {
        m_root = nullptr;
        m_parent = nullptr;
        m_state = CLOSED;
    });
    m_root->setPosition(Vec2(visible.width * 0.5f, visible.height * 0.5f + 40 * s));

    Platform::NineSliceSprite* panel = Platform::NineSliceSprite::create(
        "Review/adv_ui_back.png", Platform::Rect(0, 0, 256, 256), Platform::Rect(20, 20, 216, 216));
    panel->setContentSize(Size(580 * s, 300 * s));
    m_root->addChild(panel, 0);

    Label* question = Label::createWithSystemFont(ConvertNewLine("楽しんでいただけていますか？"),
                                                  kFont, 44 * s, Size(540 * s, 90 * s),
                                                  TextHAlignment::Center, TextVAlignment::Center);
    question->setOverflow(Platform::LabelOverflow::Shrink);
    question->setTextColor(Platform::Color3B(0, 0, 0));
    question->setPosition(Vec2(0, 96 * s));
    m_root->addChild(question, 0);

    Label* body = Label::createWithSystemFont(
        ConvertNewLine("もしよろしければレビューに\\nご協力をよろしくお願いいたします"), kFont,
        28 * s, Size(500 * s, 240 * s), TextHAlignment::Left, TextVAlignment::Center);
    body->setOverflow(Platform::LabelOverflow::Shrink);
    if (body->getStringNumLines() > 10) {
        body->setFontSize(14 * s);
    }
    body->setTextColor(Platform::Color3B(0, 0, 0));
    body->setPosition(Vec2(0, 0));
    m_root->addChild(body, 0);

    m_parent->addChild(m_root, kZOrder);
    m_state = OPEN;
    m_created = true;
}

void AndroidStoreReviewDialog::CreateButtons() {
    auto* no =
        Platform::MenuItemImage::create("Review/rev_ui_no1.png", "Review/rev_ui_no2.png",
                                        [this](Platform::MenuItem*) { OnNotReviewButton(); });
    auto* review =
        Platform::MenuItemImage::create("Review/rev_ui_rev1.png", "Review/rev_ui_rev2.png",
                                        [this](Platform::MenuItem*) { OnReviewButton(); });
    no->setScale(0.4f * m_scale);
    review->setScale(0.4f * m_scale);
    Platform::Menu* menu = Platform::Menu::create(no, review);
    menu->alignItemsHorizontallyWithPadding(1 * m_scale);
    menu->setPosition(Vec2(112 * m_scale, -100 * m_scale));
    m_root->addChild(menu, 1);
}

void AndroidStoreReviewDialog::CreateButtons2() {
    auto* request =
        Platform::MenuItemImage::create("Review/adv_ui_req1.png", "Review/adv_ui_req2.png",
                                        [this](Platform::MenuItem*) { OnRequestButton(); });
    request->setScale(0.4f * m_scale);
    Platform::Menu* menu = Platform::Menu::create(request);
    menu->setPosition(Vec2(-190 * m_scale, -100 * m_scale));
    m_root->addChild(menu, 1);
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
    return m_root;
}

void AndroidStoreReviewDialog::Finalize() {
    if (m_parent == nullptr || m_root == nullptr) {
        return;
    }
    m_root->detach();
    m_root = nullptr;
    m_parent = nullptr;
    m_state = CLOSED;
}
