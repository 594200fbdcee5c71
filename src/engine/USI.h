#pragma once

#include <string>

#include "engine/Te.h"

namespace ShogiEngine {

// How far a move list was read: the side to move after the moves applied, how many moves
// were applied, and whether the text was read to its end. When `complete` is false, the
// token at index `movesRead` of the list (counting moves only) could not be read or played.
struct UsiReadResult {
    int side = 0;
    int movesRead = 0;
    bool complete = true;
};

// Reading the game's move texts (USI notation: 7g7f, 8h2b+, P*5e) into the engine position.
// The texts may come from a damaged store, so the reader checks every token before it
// touches the position: squares within files 1..9 and ranks a..i, drop letters P L N S G B R
// (either case), a token no longer than its buffer, and a move the position can carry (the
// mover's own piece on the origin, no wall or own piece on the destination, a promotion only
// for a piece that promotes, a drop only from the hand onto an empty cell, and no pawn, lance
// or knight left where it could never move again).
class USI {
public:
    static constexpr int kTokenSize = 256;

    // Copies the token starting at `index` into `token` (at most kTokenSize - 1 characters,
    // NUL-terminated) and returns the index just past its delimiter (a space or a newline);
    // -1 when `index` lies outside the text, when the text ends before a delimiter, or when
    // the token does not fit the buffer.
    static int GetNextTxt(const char* text, int length, int index, char* token);

    // Fills `te` from a move text, reading the moving and captured codes from the current
    // position. False, with `te` unchanged, when the text is not a well-formed move.
    [[nodiscard]] static bool CreateTeFromUsi(const char* token, Te& te);

    // The square text of a cell ("7g"); "" for a cell outside rows and columns 1..9.
    static std::string CellToUsi(int cell);
    // The move text of a move record: "7g7f", "8h2b+", or for a drop "P*5e".
    static std::string TeToUsi(const Te& te);

    // Plays the moves of a position command ("position startpos moves m1 m2 ... ") on the
    // current position, `side` (0 or 1) moving first. Reading stops at an empty token (two
    // delimiters in a row, or the end of the text) and at the first token that cannot be
    // read or played; the moves before it stay applied.
    [[nodiscard]] static UsiReadResult MakeMovesFromUsi(const char* text, int length, int side);
};

} // namespace ShogiEngine
