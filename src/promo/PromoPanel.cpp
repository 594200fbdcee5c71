/*
 * Creates the framed background and the text labels shared by the promotion dialogs, adding each
 * to the given root and returning it so the caller can adjust it further.
 */
#include "promo/PromoPanel.h"

#include "platform/scene/NineSliceSprite.h"

namespace PromoPanel {

Platform::NineSliceSprite* AddPanel(Platform::Node* root, const std::string& file,
                                    const Platform::Size& size) {
    // The second rectangle is the stretchable middle: 20 + 216 + 20 = 256 on each axis. At 600 x
    // 700 the middle grows to 560 x 660 while the border keeps its 20 units.
    Platform::NineSliceSprite* panel = Platform::NineSliceSprite::create(
        file, Platform::Rect(0, 0, 256, 256), Platform::Rect(20, 20, 216, 216));
    panel->setContentSize(size);
    root->addChild(panel, 0);
    return panel;
}

Platform::Label* AddText(Platform::Node* root, const std::string& text, float fontSize,
                         const Platform::Size& box, Platform::TextHAlignment alignment,
                         const Platform::Vec2& position) {
    Platform::Label* label = Platform::Label::createWithSystemFont(
        text, kFont, fontSize, box, alignment, Platform::TextVAlignment::Center);
    label->setOverflow(Platform::LabelOverflow::Shrink);
    label->setTextColor(Platform::Color3B(0, 0, 0));
    label->setPosition(position);
    root->addChild(label, 0);
    return label;
}

} // namespace PromoPanel
