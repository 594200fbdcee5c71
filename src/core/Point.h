#pragma once

#include <cstdint>
#include <string>

#include "core/MoveText.h"

namespace PirotanShogi {

// A square of the 9 x 9 board model. x is the column (0 at the left as the bottom player sees
// it), y the row (0 is the bottom player's back row). (-1, -1) stands for "no square".
// Also used as a step direction (dx, dy).
struct Point {
    int32_t x = -1;
    int32_t y = -1;

    constexpr Point() = default;
    constexpr Point(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    constexpr bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const Point& other) const { return !(*this == other); }

    static constexpr Point None() { return Point(-1, -1); }
    constexpr bool IsNone() const { return x == -1 && y == -1; }

    // The engine's square number: ten times the engine row (1 = top) plus the engine column.
    static constexpr Point FromEngineSquare(int square) {
        return Point(square % 10 - 1, 9 - square / 10);
    }
    constexpr int ToEngineSquare() const { return 10 * (9 - y) + (x + 1); }

    // The USI square text: the file digit 9 - x, then the rank letter 'a' + 8 - y, so (0, 0)
    // is "9i" and (8, 8) is "1a". A point off the 9 x 9 grid has no text and gives "".
    std::string ToUSIPositionString() const { return MoveText::SquareText(ToUsiSquare()); }
    // The USI square of a point on the grid, and the point of a square.
    constexpr UsiSquare ToUsiSquare() const { return UsiSquare{9 - x, 9 - y}; }
    static constexpr Point FromUsiSquare(UsiSquare s) { return Point(9 - s.file, 9 - s.rank); }
};

} // namespace PirotanShogi
