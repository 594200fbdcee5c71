#pragma once

namespace PirotanShogi {

// What the game record needs of the board view after it has refilled the board model: draw
// everything again, and hide the last-move mark (at the start position). The board view
// implements it, so the rules need not know the views.
class IKifuView {
public:
    virtual ~IKifuView() = default;
    virtual void redraw() = 0;
    virtual void RemoveLastMovePosition() = 0;
};

} // namespace PirotanShogi
