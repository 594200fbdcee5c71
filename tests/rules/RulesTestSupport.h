/*
 * Gives the rules tests their start positions as text, a reset of the shared game settings and a
 * check that prints the board when the model is broken. A layout spells the 9 x 9 grid from the
 * top row down, so its first row is y = 8 and its first letter x = 0. Capitals are 1P's pieces,
 * small letters 2P's, '#' is a wall and '.' an empty square.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "rules/Shogi.h"
#include "support/board/BoardText.h"

namespace PirotanShogi::Testing {

// Start layouts written out by hand, to check the rules before and independently of the
// engine's tables (a test compares them with the engine's).
inline const char* const kStart9 = "l n s g k g s n l\n"
                                   ". r . . . . . b .\n"
                                   "p p p p p p p p p\n"
                                   ". . . . . . . . .\n"
                                   ". . . . . . . . .\n"
                                   ". . . . . . . . .\n"
                                   "P P P P P P P P P\n"
                                   ". B . . . . . R .\n"
                                   "L N S G K G S N L\n";

// The 4 x 4 board fills the top right corner of the grid: x 5 to 8, y 5 to 8.
inline const char* const kStart4 = "# # # # # s r g k\n"
                                   "# # # # # . . . .\n"
                                   "# # # # # . . . .\n"
                                   "# # # # # K G R S\n"
                                   "# # # # # # # # #\n"
                                   "# # # # # # # # #\n"
                                   "# # # # # # # # #\n"
                                   "# # # # # # # # #\n"
                                   "# # # # # # # # #\n";

// Playable squares are x 4 to 8 and y 4 to 8.
inline const char* const kStart5 = "# # # # r b s g k\n"
                                   "# # # # . . . . p\n"
                                   "# # # # . . . . .\n"
                                   "# # # # P . . . .\n"
                                   "# # # # K G S B R\n"
                                   "# # # # # # # # #\n"
                                   "# # # # # # # # #\n"
                                   "# # # # # # # # #\n"
                                   "# # # # # # # # #\n";

// Five columns by six rows: x 4 to 8, y 3 to 8.
inline const char* const kStart56 = "# # # # s g k g s\n"
                                    "# # # # . . . . .\n"
                                    "# # # # . p p p .\n"
                                    "# # # # . P P P .\n"
                                    "# # # # . . . . .\n"
                                    "# # # # S G K G S\n"
                                    "# # # # # # # # #\n"
                                    "# # # # # # # # #\n"
                                    "# # # # # # # # #\n";

// Settings back to a new 1P-first game against the CPU on the given board.
inline void ResetSettings(BoardType type = BOARD_9) {
    GameSettings& settings = GameSettings::GetInstance();
    settings.Initialize();
    // Set after Initialize, so that the argument has the last word.
    settings.boardType = type;
}

inline void ExpectConsistent(const Shogi& shogi) {
    std::string why;
    // The message is built on a failure alone, after the call has filled `why`.
    EXPECT_TRUE(shogi.IsConsistent(&why)) << why << "\n" << BoardToText(shogi);
}

} // namespace PirotanShogi::Testing
