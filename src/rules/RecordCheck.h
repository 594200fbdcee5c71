#pragma once

#include <string>
#include <vector>

#include "engine/CShogiEngine.h"

namespace PirotanShogi {

// Checks a game record from outside (the stored game) before the game replays it: every entry
// must be a move text, and every move must be one the game itself could have recorded in the
// position reached so far, by the board model's rules:
//   - a board move starts on a piece of the side to move and goes to one of its destinations;
//     it never takes a king (a decided game is not stored);
//   - "+" only where a promotion may be offered, and never missing where it is forced;
//   - a drop takes a piece the side to move holds, onto a square where it may be dropped.
// The record is `game.moves`; positions come from an engine position of the check's own (the
// start of `game`: its set-up start, or its board's layout less its handicap, then the moves
// so far), so they are the positions the player would see, and nothing of the engine's facade
// is touched. The side that moves first is that of `game`.
// On failure `why` names the entry and the reason; `badIndex` (when given) receives the index
// of the entry and `fault` the reason alone.
[[nodiscard]] bool CheckRecord(const ShogiEngine::EngineGame& game, std::string* why,
                               size_t* badIndex = nullptr, std::string* fault = nullptr);

// A stored record entry as it goes into a log line: at most 16 characters, anything but
// printable ASCII shown as "?", so a damaged entry cannot garble the log.
std::string RecordEntryForLog(const std::string& text);

} // namespace PirotanShogi
