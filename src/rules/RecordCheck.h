#pragma once

#include <string>
#include <vector>

namespace PirotanShogi {

// Checks a game record from outside (the stored game) before the game replays it: every entry
// must be a move text, and every move must be one the game itself could have recorded in the
// position reached so far, by the board model's rules:
//   - a board move starts on a piece of the side to move and goes to one of its destinations;
//     it never takes a king (a decided game is not stored);
//   - "+" only where a promotion may be offered, and never missing where it is forced;
//   - a drop takes a piece the side to move holds, onto a square where it may be dropped.
// Positions come from the engine (start layout of the current board type and handicap, then
// the moves so far), so they are the positions the player would see. `firstTurn` is the ply
// counter before the first move (1 when the CPU moved first). The engine's move history is
// not touched; its position is left after the last move checked.
// On failure `why` names the entry and the reason; `badIndex` (when given) receives the index
// of the entry and `fault` the reason alone.
[[nodiscard]] bool CheckRecord(const std::vector<std::string>& moves, int firstTurn,
                               std::string* why, size_t* badIndex = nullptr,
                               std::string* fault = nullptr);

// A stored record entry as it goes into a log line: at most 16 characters, anything but
// printable ASCII shown as "?", so a damaged entry cannot garble the log.
std::string RecordEntryForLog(const std::string& text);

} // namespace PirotanShogi
