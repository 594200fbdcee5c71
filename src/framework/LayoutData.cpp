#include "framework/LayoutData.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Director.h"

namespace PirotanShogi {

namespace {

constexpr float kButtonPictureWidth = 400.0f;
constexpr float kButtonPictureHeight = 180.0f;
constexpr float kLabelPictureHeight = 160.0f;
constexpr float kMinButtonPixels = 45.0f;
constexpr float kDesignScale = 0.25f;
constexpr float kLabelScale = 0.25f;
constexpr float kStepScale = 0.3f;
// From the window's edge to the first entry, and between entries.
constexpr float kEdge = 6.0f;
constexpr float kGap = 4.0f;

Platform::Size Visible() {
    return Platform::Director::getInstance()->getVisibleSize();
}

// Screen pixels per design unit.
float PixelsPerUnit() {
    const Platform::Director* director = Platform::Director::getInstance();
    const Platform::Size frame = director->getFrameSize();
    const Platform::Size visible = director->getVisibleSize();
    if (frame.width <= 0 || frame.height <= 0 || visible.width <= 0 || visible.height <= 0) {
        return 1.0f;
    }
    return std::min(frame.width / visible.width, frame.height / visible.height);
}

} // namespace

float LayoutData::GetMenuButtonScale() {
    return std::max(kDesignScale, kMinButtonPixels / (PixelsPerUnit() * kButtonPictureHeight));
}

float LayoutData::GetTurnLabelScale() {
    return kLabelScale;
}

Platform::Vec2 LayoutData::GetStackPosition(int side, StackSlot slot) {
    // Measured for the bottom player from the bottom left corner; the top player's stack is
    // the same turned by half a turn about the window's centre.
    const float scale = GetMenuButtonScale();
    const float button = kButtonPictureHeight * scale;
    const float label = kLabelPictureHeight * kLabelScale;
    float x = std::max(60.0f, kEdge + kButtonPictureWidth * scale / 2);
    float y = kEdge + button / 2;
    if (slot >= MenuSlot) {
        y += button + kGap;
    }
    if (slot >= LabelSlot) {
        y += button / 2 + kGap + label / 2;
    }
    const Platform::Size visible = Visible();
    // Whole units, as the board and the hands stand.
    x = std::round(x);
    y = std::round(y);
    if (side == 0) {
        return Platform::Vec2(x, y);
    }
    return Platform::Vec2(visible.width - x, visible.height - y);
}

Platform::Vec2 LayoutData::GetMenuButtonPosition() {
    return GetStackPosition(0, MenuSlot);
}

Platform::Vec2 LayoutData::GetTopMenuButtonPosition() {
    return GetStackPosition(1, MenuSlot);
}

Platform::Vec2 LayoutData::GetKifuPlayerButtonOffset() {
    const Platform::Size visible = Visible();
    const float steps = kButtonPictureHeight * kStepScale;
    const float back = kButtonPictureHeight * GetMenuButtonScale();
    const float y = kEdge + std::max(steps, back) / 2;
    return Platform::Vec2(GetStackPosition(0, HintSlot).x - visible.width / 2,
                          y - visible.height / 2);
}

float LayoutData::GetKifuPlayerButtonScale() {
    return kStepScale;
}

} // namespace PirotanShogi
