#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/GameSettings.h"

namespace PirotanShogi {

// How a finished game ended, as its record tells it.
enum class KifEnding : int32_t {
    None,      // no result (the record just stops)
    KingTaken, // the last move of `moves` takes the loser's king (written as KIF's 反則勝ち)
    Resigned,  // the loser gave up (from the menu, or the CPU with no hope left)
    Declared,  // the CPU saw a king capture it cannot be kept from and stopped there
};

// One game as the record of it is kept: its settings, its USI move list in the engine's
// coordinates (side 0 at the bottom), the local time it started and how it ended.
struct KifGame {
    BoardType boardType = BOARD_9;
    int32_t handicap = GameSettings::HIRATE;
    int32_t firstSide = 0; // the engine side that made the first move
    GameSettings::GameMode mode = GameSettings::VS_CPU;
    int32_t level = 1;
    std::tm start{};
    std::vector<std::string> moves;
    KifEnding ending = KifEnding::None;
    int32_t winner = -1; // engine side 0 or 1; -1 for none
    int32_t hints = 0;   // hints the players were shown; written as a comment when any
};

// The game in KIF notation (UTF-8, one line per move, "\n" line ends). A 9 x 9 game is
// standard KIF that shogi software reads: with a handicap given by the first mover, the named
// handicap; otherwise a board diagram. The first side of the record (先手) always starts at the
// bottom, so a game the top side began is turned round. A small board is named in a header
// line and starts from a board diagram of its own size. Every drop carries 打 and a declined
// promotion is the plain move. A game won by taking the king ends after the move that left
// the king to be taken, with 反則勝ち for the side to move; the capture is not written. A move
// that cannot be read (a damaged list) ends the record there with a comment, and `problem`
// (when given) says which move; what came before is kept.
std::string FormatKif(const KifGame& game, std::string* problem = nullptr);

// The record's file name for a game started at `start` (local time): "YYYYMMDD-HHMMSS.kifu".
std::string KifFileName(const std::tm& start);

} // namespace PirotanShogi
