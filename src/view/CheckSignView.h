#pragma once

#include "platform/base/Geometry.h"

namespace Platform {
class Node;
} // namespace Platform

namespace PirotanShogi {

// The sign 「おうて！」 by a king in check: a small balloon with red words, drawn inside the
// board sprite over the pieces, facing the player it warns. Showing it pops it up with a short
// sound once; it stays until hidden (the king is safe again).
class CheckSignView {
public:
    CheckSignView() = default;
    CheckSignView(const CheckSignView&) = delete;
    CheckSignView& operator=(const CheckSignView&) = delete;

    // Shows the sign inside `board` (not owned; the board sprite of the game) at `position`
    // (board coordinates), upside down when `upsideDown`. Already shown at the same place,
    // it stays as it is and plays no sound again.
    void Show(Platform::Node* board, const Platform::Vec2& position, bool upsideDown);
    void Hide();
    // The board sprite went (a new game): the sign went with it.
    void Forget() { m_sign = nullptr; }
    bool IsShown() const { return m_sign != nullptr; }
    // The sign's root (a child of the board sprite) while shown.
    Platform::Node* GetSign() const { return m_sign; }

private:
    Platform::Node* m_sign = nullptr; // child of the board sprite while shown
    Platform::Vec2 m_position;
    bool m_upsideDown = false;
};

} // namespace PirotanShogi
