#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace PirotanShogi {

// A square of the USI notation: `file` 1..9 (the digit, 1 on the bottom side's right) and
// `rank` 1..9 (the letter a..i, a on the top side's back row). The engine's cell of a square
// is rank * 10 + (10 - file); the board model's point is (9 - file, 9 - rank).
struct UsiSquare {
    int file = 0;
    int rank = 0;

    constexpr bool IsValid() const { return file >= 1 && file <= 9 && rank >= 1 && rank <= 9; }
    constexpr int ToCell() const { return rank * 10 + (10 - file); }
    // The square of an engine cell; not valid for a cell outside rows and columns 1..9.
    static constexpr UsiSquare FromCell(int cell) {
        return cell < 0 ? UsiSquare{} : UsiSquare{10 - cell % 10, cell / 10};
    }
    constexpr bool operator==(const UsiSquare& o) const { return file == o.file && rank == o.rank; }
};

// The move texts of the game record and of USI: squares ("7g"), board moves ("7g7f", "8h2b+"
// with a promotion) and drops ("P*5e"). The one place that reads and writes them.
namespace MoveText {

// A move text taken apart. A drop has `dropKind` 1..7 (the hand kinds P L N S G B R) and no
// origin; a board move has `dropKind` 0.
struct Parts {
    int dropKind = 0;
    UsiSquare from;
    UsiSquare to;
    bool promote = false;

    bool IsDrop() const { return dropKind != 0; }
};

// "7g" for file 7 and rank 7; "" for a square that is not valid.
std::string SquareText(UsiSquare square);
// The square of a digit 1..9 and a letter a..i; nothing for anything else.
std::optional<UsiSquare> ParseSquare(char file, char rank);
// The square of a two-character text such as "7g"; nothing for anything else.
std::optional<UsiSquare> ParseSquare(std::string_view text);

// The letter of a hand kind (1 P, 2 L, 3 N, 4 S, 5 G, 6 B, 7 R); '\0' for any other kind.
char DropLetter(int handKind);
// The hand kind of a drop letter, either case; 0 for any other character.
int DropKind(char letter);

// Reads one move text exactly: two squares and an optional "+", or a drop letter, "*" and a
// square. Anything else, trailing characters included, gives nothing.
std::optional<Parts> Parse(std::string_view text);

// The text of a board move; "" when a square is not valid.
std::string BoardMove(UsiSquare from, UsiSquare to, bool promote);
// The text of a drop; "" for a kind outside 1..7 or a square that is not valid.
std::string Drop(int handKind, UsiSquare to);
// The text of parsed parts, as BoardMove or Drop writes it.
std::string Format(const Parts& parts);

} // namespace MoveText
} // namespace PirotanShogi
