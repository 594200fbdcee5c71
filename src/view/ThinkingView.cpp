/*
 * Builds, animates and removes the thinking balloon. Show does nothing until Initialize has given
 * it a scene; then it hangs one layer with the balloon, the text and three hidden dots under that
 * scene. A callback scheduled on the layer adds up the time and sets which dots are visible. A
 * non-null m_layer is what marks the sign as shown, and Hide resets it.
 */
#include "view/ThinkingView.h"

#include <cmath>

#include "framework/Fonts.h"
#include "platform/scene/Label.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace PirotanShogi {

namespace {

constexpr int kZOrder = 126; // above the hand views and the balloon layer
constexpr const char* kAnimation = "thinking-dots";
const Platform::Color3B kInk(74, 44, 20); // the dark brown of the game's other labels

} // namespace

// The layer's scheduled callback captures this object, so the layer has to go before the object
// does.
ThinkingView::~ThinkingView() {
    Finalize();
}

void ThinkingView::Initialize(Platform::Node* scene) {
    Finalize();
    m_scene = scene;
}

void ThinkingView::Show(const Platform::Vec2& position, bool upsideDown) {
    if (m_layer != nullptr || m_scene == nullptr) {
        return;
    }
    m_elapsed = 0.0f;
    m_layer = Platform::Node::create();
    m_layer->setPosition(position);
    // Turning the layer, not its children, keeps the text and dots in their places relative to the
    // balloon.
    if (upsideDown) {
        m_layer->setRotation(180.0f);
    }
    if (Platform::Sprite* balloon =
            Platform::Sprite::createWithSpriteFrameName("thinking_balloon.png")) {
        m_layer->addChild(balloon, 0);
    }
    Platform::Label* text =
        Platform::Label::createWithTTF("かんがえちゅう", PiroFramework::kGameFont, 24);
    text->setTextColor(kInk);
    text->setPosition(Platform::Vec2(-20.0f, 2.0f));
    m_layer->addChild(text, 1);
    for (int i = 0; i < 3; ++i) {
        Platform::Label* dot = Platform::Label::createWithTTF("●", PiroFramework::kGameFont, 12);
        dot->setTextColor(kInk);
        dot->setPosition(Platform::Vec2(74.0f + 14.0f * static_cast<float>(i), 0.0f));
        dot->setVisible(false);
        m_layer->addChild(dot, 1);
        m_dots[i] = dot;
    }
    m_layer->schedule([this](float dt) { Animate(dt); }, kAnimation);
    m_scene->addChild(m_layer, kZOrder);
}

int ThinkingView::DotsShown(float elapsed) {
    // At 2.0 seconds the remainder is 0.8, the phase 0.67, and 0.67 * 4 cuts down to 2 dots. The
    // phase stays below 1, so the result cannot reach 4; negative times count as 0.
    const float phase = std::fmod(std::max(0.0f, elapsed), kDotCycleSec) / kDotCycleSec;
    return static_cast<int>(phase * 4.0f); // none, one, two, three, a quarter each
}

void ThinkingView::Animate(float dt) {
    m_elapsed += dt;
    const int shown = DotsShown(m_elapsed);
    for (int i = 0; i < 3; ++i) {
        m_dots[i]->setVisible(i < shown);
    }
}

void ThinkingView::Hide() {
    if (m_layer != nullptr) {
        m_layer->removeFromParentAndCleanup(true);
        m_layer = nullptr;
    }
    for (Platform::Label*& dot : m_dots) {
        dot = nullptr;
    }
}

void ThinkingView::Finalize() {
    Hide();
    m_scene = nullptr;
}

} // namespace PirotanShogi
