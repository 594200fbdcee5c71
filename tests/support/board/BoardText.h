#pragma once

#include <string>

#include "core/GameSettings.h"
#include "rules/Shogi.h"

namespace PirotanShogi::Testing {

// Positions written as text, for rule tests that need a position no game reaches quickly.
//
// Nine rows, the top row (y = 8, 2P's side) first, nine cells per row separated by blanks,
// the left cell x = 0. A cell is "." (empty), "#" (wall) or a piece letter, upper case for
// 1P and lower case for 2P, with "+" in front for a promoted piece:
//   P pawn, L lance, N knight, S silver, G gold, B bishop, R rook, K king.
// Every square outside the playing area of `type` must be "#" or "." and becomes a Wall.
// The hands are given as letters, e.g. "PPB". On success the board model holds a new game
// of the given board type (GameSettings::boardType is set) with the turn left unchanged.
[[nodiscard]] bool SetBoardFromText(Shogi& shogi, BoardType type, const std::string& rows,
                                    const std::string& hand1P = "", const std::string& hand2P = "",
                                    std::string* error = nullptr);

// The board in the same notation, walls as "#".
std::string BoardToText(const Shogi& shogi);

// Hands as letters in the order they are held, e.g. "PPB".
std::string HandToText(const Player& player);

// The notation of one piece ("P", "+r", ".", "#").
std::string KomaToText(const Koma& koma);

} // namespace PirotanShogi::Testing
