#pragma once

#include "platform/base/Geometry.h"

namespace PirotanShogi {

// Fixed places of the in-game buttons, in design units. The view and the dialogs both read
// them.
//
// Each player's buttons stand in a stack in that player's corner (the bottom player's at the
// bottom left, the top player's, turned, at the top right), in the same order for both as
// each sees it: the hint button at the window's edge, the menu button next, and the turn label
// nearest the board. The buttons are at least 45 pixels tall on any screen (a child's finger),
// and never smaller than the design's 45 units.
class LayoutData {
public:
    // Where the stacks' entries stand.
    enum StackSlot : int { HintSlot = 0, MenuSlot = 1, LabelSlot = 2 };
    // The centre of a stack entry of `side` (0 bottom, 1 top).
    static Platform::Vec2 GetStackPosition(int side, StackSlot slot);
    // The bottom player's and the top player's menu buttons.
    static Platform::Vec2 GetMenuButtonPosition();
    static Platform::Vec2 GetTopMenuButtonPosition();
    // The scale of the menu and hint buttons (pictures 400 x 180): 0.25, or more on a screen
    // whose design unit is less than a pixel.
    static float GetMenuButtonScale();
    // The scale of the turn labels (pictures 400 x 160).
    static float GetTurnLabelScale(); // 0.25
    // The replay controls' back button and the height of their step buttons, from the window
    // centre: at the bottom edge, below the bottom player's hand, so that no button covers a
    // piece in hand.
    static Platform::Vec2 GetKifuPlayerButtonOffset();
    static float GetKifuPlayerButtonScale(); // 0.3, the step buttons
};

} // namespace PirotanShogi
