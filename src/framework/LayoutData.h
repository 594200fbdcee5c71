#pragma once

#include "platform/base/Geometry.h"

namespace PirotanShogi {

// Fixed places of the in-game buttons, in design units. Positions are measured from the centre
// of the visible window. The view and the dialogs both read them.
class LayoutData {
public:
    // The bottom player's menu button, from the window centre: (-260, -340).
    static Platform::Vec2 GetMenuButtonOffset();
    // (W / 2 - 260, H / 2 - 340).
    static Platform::Vec2 GetMenuButtonPosition();
    // The top player's menu button (two players): (W / 2 + 260, H / 2 + 458).
    static Platform::Vec2 GetTopMenuButtonPosition();
    static float GetMenuButtonScale(); // 0.25
    // The replay controls' back button, from the window centre, and the height of their step
    // buttons: (-260, -400), one row below the bottom player's hand (centred 310 below the
    // centre, pieces 27 high each way) and its turn sign, so that no button covers a piece in
    // hand.
    static Platform::Vec2 GetKifuPlayerButtonOffset();
    static float GetKifuPlayerButtonScale(); // 0.3, the step buttons
};

} // namespace PirotanShogi
