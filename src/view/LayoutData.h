#pragma once

#include "platform/base/Geometry.h"

namespace PirotanShogi {

// Fixed places of the in-game buttons, in design units. Positions are measured from the centre
// of the visible window.
class LayoutData {
public:
    // The bottom player's menu button, from the window centre: (-260, -340).
    static Platform::Vec2 GetMenuButtonOffset();
    // (W / 2 - 260, H / 2 - 340).
    static Platform::Vec2 GetMenuButtonPosition();
    static float GetMenuButtonScale(); // 0.25
    // The replay controls' button, from the window centre: (-260, -340).
    static Platform::Vec2 GetKifuPlayerButtonOffset();
    static float GetKifuPlayerButtonScale(); // 0.3
};

} // namespace PirotanShogi
