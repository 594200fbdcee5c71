/*
 * Keeps at most one check sign on the board. Show() leaves an unchanged sign alone and otherwise
 * removes the old one and builds a new node with balloon and words; the remembered position and
 * direction tell the two cases apart.
 */
#include "view/CheckSignView.h"

#include "core/Words.h"
#include "framework/Fonts.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Label.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "sound/SoundManager.h"

namespace PirotanShogi {

namespace {

constexpr int kSignZOrder = 50; // over the pieces (11) and the piece being moved (100 is above)
const Platform::Color3B kRed(200, 30, 40);

} // namespace

void CheckSignView::Show(Platform::Node* board, const Platform::Vec2& position, bool upsideDown) {
    // Repeated calls with the same place and direction end here, so a running pop-up animation is
    // not restarted.
    if (m_sign != nullptr && m_position == position && m_upsideDown == upsideDown) {
        return;
    }
    // Has to be read before Hide() clears m_sign. A sign that only moves or turns is rebuilt at
    // full size, without animation or sound.
    const bool wasShown = m_sign != nullptr;
    Hide();
    if (board == nullptr) {
        return;
    }
    m_sign = Platform::Node::create();
    m_sign->setPosition(position);
    m_sign->setRotation(upsideDown ? 180.0f : 0.0f);
    // Without the balloon's frame the words still appear.
    if (Platform::Sprite* back = Platform::Sprite::createWithSpriteFrameName("baloon_window.png")) {
        back->setScale(0.5f, 0.72f);
        m_sign->addChild(back, 0);
    }
    Platform::Label* words =
        Platform::Label::createWithTTF(Words::Text(Words::Check), PiroFramework::kGameFont, 28);
    words->setTextColor(kRed);
    m_sign->addChild(words, 1);
    board->addChild(m_sign, kSignZOrder);
    m_position = position;
    m_upsideDown = upsideDown;
    if (!wasShown) {
        // A new check: the sign pops up with its sound, so that the child notices it.
        m_sign->setScale(0.5f);
        m_sign->runAction(
            Platform::EaseElasticOut::create(Platform::ScaleTo::create(0.5f, 1.0f), 0.4f));
        SoundManager::getInstance()->playSE(SoundManager::CHECK);
    }
}

void CheckSignView::Hide() {
    if (m_sign != nullptr) {
        m_sign->removeFromParentAndCleanup(true);
        m_sign = nullptr;
    }
}

} // namespace PirotanShogi
