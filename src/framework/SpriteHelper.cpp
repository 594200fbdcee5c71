/*
 * Creates labels in the shared font and computes darkened colours. Both label functions end in the
 * same code, and GetColor passes a node's colour through Dimmed, which scales each channel
 * separately.
 */
#include "framework/SpriteHelper.h"

#include "framework/Fonts.h"
#include "platform/base/Log.h"
#include "platform/scene/Label.h"
#include "platform/scene/Node.h"

namespace {

// Clamps before converting, since casting a float outside the range of uint8_t is undefined. For
// example, 200 at factor 0.5 gives 100, and 200 at 1.5 gives 300, held at 255.
uint8_t Scaled(uint8_t component, float factor) {
    const float value = static_cast<float>(component) * factor;
    // Negated on purpose: NaN fails every ordered comparison, so a plain "value <= 0" test would
    // let it through to the cast.
    if (!(value > 0.0f)) { // negative factors and NaN
        return 0;
    }
    return value >= 255.0f ? 255 : static_cast<uint8_t>(value);
}

} // namespace

Platform::Label* SpriteHelper::addLabelToParent(Platform::Node* parent, const char* text, int x,
                                                int y, int fontSize, int zOrder,
                                                const Platform::Color3B& color) {
    if (parent == nullptr) {
        Platform::log("SpriteHelper", "no parent for a label");
        return nullptr;
    }
    // Null text becomes an empty label, so the caller still gets a node to fill later.
    Platform::Label* label = Platform::Label::createWithTTF(
        text != nullptr ? text : "", PiroFramework::kGameFont, static_cast<float>(fontSize),
        Platform::Size(), Platform::TextHAlignment::Left, Platform::TextVAlignment::Top);
    label->setPosition(static_cast<float>(x), static_cast<float>(y));
    label->setColor(color);
    parent->addChild(label, zOrder);
    return label;
}

Platform::Label* SpriteHelper::addLabelToParent(Platform::Node* parent, Platform::Label* unused,
                                                const char* text, int x, int y, int fontSize,
                                                int zOrder, const Platform::Color3B& color) {
    (void)unused;
    // Seven arguments select the other overload, so this does not call itself.
    return addLabelToParent(parent, text, x, y, fontSize, zOrder, color);
}

Platform::Color3B SpriteHelper::GetColor(const Platform::Node* sprite, float factor) {
    if (sprite == nullptr) {
        return Platform::Color3B::black();
    }
    return Dimmed(sprite->getColor(), factor);
}

Platform::Color3B SpriteHelper::Dimmed(const Platform::Color3B& colour, float factor) {
    return Platform::Color3B(Scaled(colour.r, factor), Scaled(colour.g, factor),
                             Scaled(colour.b, factor));
}
