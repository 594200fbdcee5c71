/*
 * Builds the offer's window from stored texts and a picture, and keeps the player's answer for
 * whoever polls the state. Initialize fills in the content and sets PREPARED, Show builds the
 * nodes and sets SHOWN, either button sets ANSWERED, and Finalize removes the nodes and sets
 * CLOSED. The buttons do not close anything themselves, so the window stays up until Finalize is
 * called. The nodes hang under the root held by m_window, and their positions are relative to it.
 */
#include "promo/OwnAdDialog.h"

#include <cmath>

#include "framework/UI.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventListenerTouch.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/services/Device.h"
#include "promo/PromoPanel.h"
#include "promo/StoreReview.h"
#include "sound/SoundManager.h"

namespace {

using Platform::Label;
using Platform::Size;
using Platform::TextHAlignment;
using Platform::Vec2;

} // namespace

OwnAdDialog* OwnAdDialog::GetInstance() {
    static OwnAdDialog* instance = new OwnAdDialog();
    return instance;
}

void OwnAdDialog::Initialize(const std::string& title, const std::string& description,
                             std::shared_ptr<Platform::Texture2D> texture, const std::string& url) {
    m_title = AndroidStoreReviewDialog::ConvertNewLine(title);
    m_description = AndroidStoreReviewDialog::ConvertNewLine(description);
    // The dialog takes its own share of the texture, so the picture does not depend on the caller
    // keeping one.
    m_texture = std::move(texture);
    m_url = url;
    m_state = PREPARED;
}

void OwnAdDialog::Show(Platform::Node* parent) {
    // Without a picture or a parent the call does nothing and the state stays PREPARED. Once
    // shown, a second call is ignored until Initialize prepares the dialog again.
    if (m_state != PREPARED || !m_texture || parent == nullptr) {
        return;
    }
    m_parent = parent;
    CreateView();
    m_state = SHOWN;
}

void OwnAdDialog::CreateView() {
    PiroFramework::DialogRoot* root = m_window.open(m_parent, PromoPanel::kZOrder);
    // The root sits m_offset units above the middle of the visible area, and the whole dialog
    // moves with it.
    root->setPosition(UI::VisibleCentre() + Vec2(0, m_offset));

    Platform::Sprite* dimmer = Platform::Sprite::create("OwnAd/dialogback.png");
    // The small picture is blown up far beyond the screen, so its size need not be matched to the
    // resolution. Opacity 180 of 255 lets the scene show through.
    dimmer->setScale(1000.0f);
    dimmer->setOpacity(180);
    root->addChild(dimmer, 0);

    PromoPanel::AddPanel(root, "OwnAd/adv_ui_back.png", Size(600, 700));
    PromoPanel::AddText(root, m_title, 46, Size(540, 90), TextHAlignment::Center, Vec2(0, 296));

    Platform::Sprite* picture = Platform::Sprite::createWithTexture(m_texture);
    picture->setPosition(Vec2(0, 120));
    // Z-orders from here up: the buttons have 1, the picture 2, the tag's ground 4 and its text 5,
    // so the tag is not hidden by the picture.
    root->addChild(picture, 2);

    // The advertisement tag sits on the picture's lower right corner.
    Platform::Sprite* tagBack = Platform::Sprite::create("OwnAd/dialogback.png");
    tagBack->setOpacity(188);
    tagBack->setScale(0.8f, 0.5f);
    const Size pictureSize = picture->getContentSize();
    // The 120 in tagY is the picture's own height above the root. For a picture of 401 x 301 and a
    // ground 100 wide, tagX is 200 - 50 + 6 = 156 and tagY is -150 + 120 = -30; trunc drops the
    // half units.
    const float tagX =
        std::trunc(pictureSize.width * 0.5f) - tagBack->getContentSize().width * 0.5f + 6;
    const float tagY = std::trunc(pictureSize.height * -0.5f) + 120;
    tagBack->setPosition(Vec2(tagX, tagY));
    root->addChild(tagBack, 4);
    Label* tag = Label::createWithSystemFont("広告", PromoPanel::kFont, 24);
    tag->setTextColor(Platform::Color3B(255, 255, 255));
    tag->setPosition(tagBack->getPosition());
    root->addChild(tag, 5);

    Label* description =
        PromoPanel::AddText(root, m_description, GetContentsFontSize(m_description), Size(500, 240),
                            TextHAlignment::Center, Vec2(0, -126));
    // The size chosen from the character count does not know about line breaks in the text. A
    // description of more than 10 lines is halved, for example from 26 to 13.
    if (description->getStringNumLines() > 10) {
        description->setFontSize(description->getFontSize() * 0.5f);
    }

    CreateButtons();
    // The darkened screen is the dialog's: a touch beside its buttons reaches nothing behind.
    auto blocker = Platform::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](Platform::Touch*) { return true; };
    root->getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(blocker), root);
}

// Needs the root that CreateView has opened, since the menu is added to it. The callbacks capture
// `this`, which stays valid because the single instance is never deleted.
void OwnAdDialog::CreateButtons() {
    auto* cancel = Platform::MenuItemImage::create(
        "OwnAd/jp/adv_ui_cancel_jp.png", "OwnAd/jp/adv_ui_cancel_jp2.png",
        [this](Platform::MenuItem*) { OnCancelButton(); });
    auto* ok = Platform::MenuItemImage::create("OwnAd/adv_ui_ok1.png", "OwnAd/adv_ui_ok2.png",
                                               [this](Platform::MenuItem*) { OnOKButton(); });
    cancel->setScale(0.45f);
    ok->setScale(0.45f);
    Platform::Menu* menu = Platform::Menu::create(cancel, ok);
    menu->alignItemsHorizontallyWithPadding(50);
    menu->setPosition(Vec2(0, -280));
    m_window.root()->addChild(menu, 1);
}

void OwnAdDialog::OnOKButton() {
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    // The address comes from the web service; openURL opens only http and https pages and
    // logs anything else.
    Platform::Device::openURL(m_url);
    // Set whether or not the page could be opened, so OK always lets the dialog be closed. The
    // pressed button belongs to the dialog, so the nodes are left in place here.
    m_state = ANSWERED;
}

void OwnAdDialog::OnCancelButton() {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    m_state = ANSWERED;
}

Platform::Node* OwnAdDialog::GetRoot() const {
    return m_window.root();
}

// Safe to call again: after the first close m_parent is null and the call returns without changing
// the state.
void OwnAdDialog::Finalize() {
    if (m_parent == nullptr || !m_window.shown()) {
        return;
    }
    m_window.close();
    m_parent = nullptr;
    m_state = CLOSED;
}

float OwnAdDialog::GetContentsFontSize(const std::string& text) {
    int codePoints = 0;
    for (unsigned char c : text) {
        // Bytes 0x80 to 0xBF are UTF-8 continuation bytes; skipping them counts characters instead
        // of bytes.
        if (c < 0x80 || c > 0xBF) {
            ++codePoints;
        }
    }
    // The difference is the number of continuation bytes. Four kana of three bytes give 8 and
    // still pass as one-byte text; five give 10 and select the lower limits, which are half as
    // high because such characters are wider. So 30 kana get size 26, while 30 ASCII letters keep
    // 40.
    const bool mostlyOneByte = static_cast<int>(text.size()) - codePoints < 10;
    // The base size 40, cut to 65 %, 75 % or 80 % for longer texts.
    if (codePoints > (mostlyOneByte ? 56 : 28)) {
        return 26.0f;
    }
    if (codePoints > (mostlyOneByte ? 50 : 25)) {
        return 30.0f;
    }
    if (codePoints > (mostlyOneByte ? 40 : 20)) {
        return 32.0f;
    }
    return 40.0f;
}
