#pragma once

#include <optional>
#include <string>

#include "core/Koma.h"
#include "core/Point.h"

namespace PirotanShogi {

// One move of the game record in USI text ("7g7f", "8h2b+", "P*5e") as board points.
struct UsiMove {
    bool isDrop = false;
    KomaType dropKind = None; // the board model's kind of a dropped piece
    Point from;               // (-1, -1) for a drop
    Point to;
    bool promote = false;

    // The move text again, in the form the game writes it.
    std::string ToString() const;
};

// The point of a square text such as "7g"; nothing for anything else.
[[nodiscard]] std::optional<Point> ParseUsiSquare(const std::string& text);

// Reads one move text exactly: a board move is two squares and an optional "+", a drop is a
// piece letter (P L N S G B R, either case), "*" and a square. Anything else, including
// trailing characters, gives nothing.
[[nodiscard]] std::optional<UsiMove> ParseUsiMove(const std::string& text);

} // namespace PirotanShogi
