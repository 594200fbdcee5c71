/*
 * Gives the places and scales of the in-game buttons as constants, reading the window size anew
 * for the menu position.
 */
#include "view/LayoutData.h"

#include "platform/scene/Director.h"

namespace PirotanShogi {

Platform::Vec2 LayoutData::GetMenuButtonOffset() {
    return Platform::Vec2(-260.0f, -340.0f);
}

Platform::Vec2 LayoutData::GetMenuButtonPosition() {
    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    const Platform::Vec2 offset = GetMenuButtonOffset();
    // In a window of 640 x 960 this is (320 - 260, 480 - 340) = (60, 140).
    return Platform::Vec2(visible.width / 2 + offset.x, visible.height / 2 + offset.y);
}

float LayoutData::GetMenuButtonScale() {
    return 0.25f;
}

Platform::Vec2 LayoutData::GetKifuPlayerButtonOffset() {
    return Platform::Vec2(-260.0f, -340.0f);
}

float LayoutData::GetKifuPlayerButtonScale() {
    return 0.3f;
}

} // namespace PirotanShogi
