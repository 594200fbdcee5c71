#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/scene/Label.h"

namespace Platform {
class NineSliceSprite;
class Node;
} // namespace Platform

// The pieces the two promotion dialogs (the offer and the review request) are built of.
namespace PromoPanel {

// Where the dialogs sit above the scene, and the font of their texts.
constexpr int kZOrder = 200;
constexpr const char* kFont = "Thonburi";

// The dialog's panel: the nine-slice picture `file` (256 x 256, a 20-unit border) stretched to
// `size`, added to `root` at z-order 0.
Platform::NineSliceSprite* AddPanel(Platform::Node* root, const std::string& file,
                                    const Platform::Size& size);

// A black text in the dialog's font, shrunk to fit `box` and centred in it vertically, added
// to `root` at `position`, z-order 0.
Platform::Label* AddText(Platform::Node* root, const std::string& text, float fontSize,
                         const Platform::Size& box, Platform::TextHAlignment alignment,
                         const Platform::Vec2& position);

} // namespace PromoPanel
