#pragma once

#include <cstdint>

#include "core/GameSettings.h"

namespace PirotanShogi {

// The choices one game is played with: the board, one player against the CPU or two, which
// side the turn setting puts first, the CPU's level and the handicap. A value: built once
// where a game starts (from the settings, or from the stored game) and handed down to the
// rules, the views and the CPU player, which read these choices from it and nowhere else.
struct GameSetup {
    BoardType boardType = BOARD_4;
    GameSettings::GameMode mode = GameSettings::VS_CPU;
    GameSettings::Turn turn = GameSettings::SENTE;
    int level = 1;
    GameSettings::Handicap handicap = GameSettings::HIRATE;
    // The first CPU's seed (level 0): drawn for each new game and stored with it.
    uint32_t cpuSeed = 0;

    // The choices the settings hold now.
    static GameSetup FromSettings(const GameSettings& settings) {
        return {settings.boardType, settings.mode,     settings.turn,
                settings.level,     settings.handicap, 0};
    }

    bool TwoPlayers() const { return mode == GameSettings::VS_2PLAYER; }
    // The top side makes the first move (see GameSettings::TopMovesFirst).
    bool TopMovesFirst() const { return GameSettings::TopMovesFirst(mode, turn, handicap); }
    // The engine's side that moves first: 1 when the top side does.
    int FirstSide() const { return TopMovesFirst() ? 1 : 0; }
};

} // namespace PirotanShogi
