#include "framework/BackGround.h"

#include "framework/UI.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"

namespace PiroFramework {

void BackGround::draw(Platform::Node* parent, const std::string& frameName) {
    init(parent);
    drawBackGround(frameName);
}

void BackGround::drawBackGround(const std::string& frameName) {
    if (m_parent == nullptr) {
        Platform::log("BackGround", "no parent to draw \"" + frameName + "\" on");
        return;
    }
    // Only one background at a time.
    finalize();
    // The new one; a missing frame leaves the scene without a background.
    Platform::Sprite* sprite = Platform::Sprite::createWithSpriteFrameName(frameName);
    if (sprite == nullptr) {
        return;
    }
    // Centred on the visible area, doubled, behind everything else.
    sprite->setPosition(UI::VisibleCentre());
    sprite->setScale(2.0f);
    m_parent->addChild(sprite, 0);
    m_sprite = sprite;
}

void BackGround::drawMeadow(Platform::Node* parent) {
    Platform::Sprite* meadow = Platform::Sprite::createWithSpriteFrameName("meadow.png");
    if (meadow == nullptr) {
        return;
    }
    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    meadow->setScale(2.0f);
    meadow->setPosition(visible.width / 2, meadow->getContentSize().height);
    parent->addChild(meadow, 0);
}

void BackGround::finalize() {
    if (m_parent != nullptr && m_sprite != nullptr) {
        m_parent->removeChild(m_sprite, true);
    }
    m_sprite = nullptr;
}

} // namespace PiroFramework
