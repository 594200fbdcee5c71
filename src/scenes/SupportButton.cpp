/*
 * Works out where a small button sits in the top right corner, puts it there as a one-item menu,
 * and fades to the support scene when it is pressed. CreateDefaultPosition reads the screen from
 * the Director, lets DefaultPlacement compute, and passes the result to Create. The menu's
 * callback holds a pointer to this object, which therefore has to live as long as the menu can be
 * pressed.
 */
#include "scenes/SupportButton.h"

#include "platform/scene/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/TransitionFade.h"
#include "scenes/SupportScene.h"
#include "sound/SoundManager.h"

namespace PiroFramework {

SupportButton::Placement SupportButton::DefaultPlacement(const Platform::Size& visible,
                                                         const Platform::Size& frame,
                                                         const Platform::Rect& safeArea) const {
    const float ratio = frame.height / frame.width;
    float offsetX = 34.0f;
    float offsetY = -34.0f;
    float scale = 0.1f;
    // The ratio comes from the pixel frame, not the design size: 1080x1920 gives 1.78 and keeps
    // the first values, 1170x2532 gives 2.16 and moves the button 2 units left and 6 up.
    if (ratio >= 1.8277777f) {
        offsetX = 36.0f;
        offsetY = -28.0f;
        scale = 0.11f;
    }
    offsetX /= m_scale;
    offsetY /= m_scale;
    scale /= m_scale;
    // Truncation toward zero, as the offsets are whole units.
    const float x = visible.width - static_cast<float>(static_cast<int>(offsetX));
    // The sum is truncated again because the safe area may be fractional: height 1136, origin.y
    // 47.5 and offset -34 give 1054.5, so y is 1054.
    const float y = static_cast<float>(static_cast<int>(
        visible.height - safeArea.origin.y + static_cast<float>(static_cast<int>(offsetY))));
    return Placement{Platform::Vec2(x, y), scale};
}

void SupportButton::CreateDefaultPosition(Platform::Node* parent) {
    Platform::Director* director = Platform::Director::getInstance();
    const Placement placement = DefaultPlacement(
        director->getVisibleSize(), director->getFrameSize(), director->getSafeAreaRect());
    Create(parent, placement.position, placement.scale);
}

void SupportButton::Create(Platform::Node* parent, const Platform::Vec2& position, float scale) {
    auto* item = Platform::MenuItemImage::create("support/setting_w.png", "support/setting_b.png",
                                                 [this](Platform::MenuItem*) { OnPushButton(); });
    if (item != nullptr) {
        item->setScale(scale);
    }
    m_menu = Platform::Menu::create(item);
    m_menu->setPosition(position);
    parent->addChild(m_menu, kZOrder);
}

void SupportButton::OnPushButton() {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    Platform::Scene* scene = SupportScene::scene();
    // Without a new scene the current one stays, and the press only makes its sound.
    if (scene != nullptr) {
        Platform::Director::getInstance()->replaceScene(
            Platform::TransitionFade::create(SupportScene::kFadeSec, scene));
    }
}

} // namespace PiroFramework
