#pragma once

#include <string>

#include "core/Point.h"
#include "platform/base/Geometry.h"

namespace Platform {
class Sprite;
} // namespace Platform

namespace PirotanShogi {

struct BoardLook;

class Shogi;
class ShogiView;

// Conversions between scene points and squares of the board on screen. A small value built on
// demand; it keeps nothing but the three pointers.
class ShogiViewHelper {
public:
    ShogiViewHelper(const Shogi* shogi, const Platform::Sprite* boardSprite, const ShogiView* view);

    // The board's centre from the window centre: (0, 60) against the CPU, (0, 0) for two.
    static Platform::Vec2 GetBoardOffsetPosition(bool twoPlayers);

    // The square under a scene point, or (-1, -1). Rows are scanned from the bottom, columns
    // from the left; the first square whose touch window holds the point wins. Wall squares
    // around a small board are answered too.
    Point GetGridPoint(const Platform::Vec2& point) const;
    // The square's centre inside the board sprite.
    Platform::Vec2 GetGridDrawPosition(const Point& square) const;

    // A half-transparent mark of the sheet frame `frameName` added to the board sprite at
    // `position` (z-order 10), as big as a piece of the board's look `look`, a little wider on
    // the 4 x 4 board, whose squares are wider than the pieces; null when the frame is not
    // loaded.
    static Platform::Sprite* AddSquareMark(Platform::Sprite* boardSprite, const BoardLook* look,
                                           const std::string& frameName,
                                           const Platform::Vec2& position);

    // Touch-window corrections per column: the centre's shift and the extra width.
    static int ColumnCorrection(int x);
    static int ColumnExtraWidth(int x);

private:
    const Shogi* m_shogi;
    const Platform::Sprite* m_boardSprite;
    const ShogiView* m_view;
};

} // namespace PirotanShogi
