/*
 * Works out button places from constant offsets and the director's visible size, which is read
 * afresh on each call, so a result holds only for the resolution set at that moment.
 */
#include "framework/LayoutData.h"

#include "platform/scene/Director.h"

namespace PirotanShogi {

Platform::Vec2 LayoutData::GetMenuButtonOffset() {
    return Platform::Vec2(-260.0f, -340.0f);
}

Platform::Vec2 LayoutData::GetMenuButtonPosition() {
    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    // For a 640 x 960 visible area this gives (320 - 260, 480 - 340) = (60, 140).
    const Platform::Vec2 offset = GetMenuButtonOffset();
    return Platform::Vec2(visible.width / 2 + offset.x, visible.height / 2 + offset.y);
}

Platform::Vec2 LayoutData::GetTopMenuButtonPosition() {
    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    return Platform::Vec2(visible.width / 2 + 260, visible.height / 2 + 458);
}

float LayoutData::GetMenuButtonScale() {
    return 0.25f;
}

Platform::Vec2 LayoutData::GetKifuPlayerButtonOffset() {
    return Platform::Vec2(-260.0f, -400.0f);
}

float LayoutData::GetKifuPlayerButtonScale() {
    return 0.3f;
}

} // namespace PirotanShogi
