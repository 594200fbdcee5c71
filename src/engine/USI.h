#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/GameSettings.h"
#include "engine/Kyokumen.h"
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

// A position in SFEN notation as ReadSfen takes it apart.
struct SfenPosition {
    BoardType boardType = BOARD_9;
    Kyokumen position; // walls outside the board's area, hands filled
    int side = 0;      // to move: 0 for "b", 1 for "w"
    int ply = 1;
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
    // the token does not fit the buffer or holds a NUL.
    static int GetNextTxt(const char* text, int length, int index, char* token);

    // Fills `te` from a move text, reading the moving and captured codes from `pos`. False,
    // with `te` unchanged, when the text is not a well-formed move.
    [[nodiscard]] static bool CreateTeFromUsi(const Kyokumen& pos, std::string_view text, Te& te);

    // The square text of a cell ("7g"); "" for a cell outside rows and columns 1..9.
    static std::string CellToUsi(int cell);
    // The move text of a move record: "7g7f", "8h2b+", or for a drop "P*5e".
    static std::string TeToUsi(const Te& te);

    // Reads the four fields of an SFEN: the rows of the board ("/" between them, top row
    // first, digits for empty squares, upper case for b's pieces, "+" before a promoted
    // one), the side to move ("b" or "w"), the pieces in hand ("-" or letters after optional
    // counts, "2P3pS") and the move number. The board's dimensions give its type: 9x9, 5x5,
    // 5 columns by 6 rows or 4x4, placed in the top-right corner of the frame as the small
    // boards are. False with `why` naming the first fault: unequal rows, other dimensions,
    // unknown letters, a king missing or doubled, a count or move number out of range, or a
    // position the engine cannot carry (Kyokumen::IsConsistent: more pieces than a set, a
    // pawn, lance or knight that can never move).
    [[nodiscard]] static bool ReadSfen(const std::string& board, const std::string& side,
                                       const std::string& hands, const std::string& ply,
                                       SfenPosition& out, std::string& why);

    // Plays the moves of a position command ("position startpos moves m1 m2 ... ") on `pos`,
    // `side` (0 or 1) moving first. Reading stops at an empty token (two delimiters in a row,
    // or the end of the text) and at the first token that cannot be read or played; the moves
    // before it stay applied.
    [[nodiscard]] static UsiReadResult MakeMovesFromUsi(Kyokumen& pos, const char* text, int length,
                                                        int side);
    // Plays the move texts `moves` on `pos`, `side` moving first, each checked as a token of a
    // position command is; stops at the first that cannot be read or played (`complete`
    // false), the moves before it applied.
    [[nodiscard]] static UsiReadResult PlayMoves(Kyokumen& pos,
                                                 const std::vector<std::string>& moves, int side);

private:
    // Reads and plays one move text for `read.side` and counts it in `read`; false, with
    // nothing played, when it cannot be read or played.
    static bool PlayOne(Kyokumen& pos, std::string_view text, UsiReadResult& read);
};

} // namespace ShogiEngine
