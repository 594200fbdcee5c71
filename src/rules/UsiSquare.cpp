/*
 * Turns a board point into square text by counting both axes back from 8: (2, 2) gives "7g".
 */
#include "rules/UsiSquare.h"

namespace PirotanShogi {

std::string ToUSIPositionString(const Point& p) {
    if (p.x < 0 || p.x > 8 || p.y < 0 || p.y > 8) {
        return std::string();
    }
    const char text[2] = {static_cast<char>('1' + (8 - p.x)), static_cast<char>('a' + (8 - p.y))};
    // The array has no terminating zero, so the length is passed.
    return std::string(text, 2);
}

} // namespace PirotanShogi
