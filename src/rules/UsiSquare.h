#pragma once

#include <string>

#include "core/Point.h"

namespace PirotanShogi {

// The USI square text of a board point: the file digit 9 - x, then the rank letter a + 8 - y.
// (0, 0) is "9i", (8, 8) is "1a". Points off the grid give "".
std::string ToUSIPositionString(const Point& p);

} // namespace PirotanShogi
