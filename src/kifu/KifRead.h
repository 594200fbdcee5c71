#pragma once

#include <string>

#include "kifu/KifFormat.h"

namespace PirotanShogi {

// Reads a KIF record back into the game it tells, as FormatKif writes them: the board (a
// 盤の大きさ line, else 9 x 9), the start (a named 手合割 or a board diagram, turned round when
// the record's 先手 is the top side, matched against the start of every handicap the board
// has), the side that moved first, the players (the mode and the CPU's level), the start
// time, the hints, the moves in the engine's USI text and how the game ended. A game won by
// taking the king gets the capture back as its last move, as the game keeps it.
//
// False with `why` set when the text is not such a record: no move section, a start that is
// none of the game's, a move line that cannot be read or a move that cannot be played; `game`
// is then left unchanged. Comment lines and time columns are ignored.
[[nodiscard]] bool ReadKif(const std::string& text, KifGame& game, std::string& why);

} // namespace PirotanShogi
