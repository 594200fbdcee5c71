/*
 * Holds the one settings object, its reset to an even level 1 game against the CPU, and the
 * Japanese names of handicap and turn values.
 */
#include "core/GameSettings.h"

namespace PirotanShogi {

GameSettings& GameSettings::GetInstance() {
    static GameSettings instance;
    return instance;
}

void GameSettings::Initialize() {
    mode = VS_CPU;
    level = 1;
    handicap = HIRATE;
    turn = SENTE;
}

std::string GameSettings::HandicapToString(int handicap) {
    // Indexed by the Handicap value, so the order must follow that enum: entry 10, GOTE_KYO, is
    // the first gote name.
    static const char* const kNames[HANDICAP_COUNT] = {
        "平手",         "先手香落ち",   "先手角落ち",   "先手飛車落ち", "先手飛香落ち",
        "先手二枚落ち", "先手四枚落ち", "先手六枚落ち", "先手八枚落ち", "先手十枚落ち",
        "後手香落ち",   "後手角落ち",   "後手飛車落ち", "後手飛香落ち", "後手二枚落ち",
        "後手四枚落ち", "後手六枚落ち", "後手八枚落ち", "後手十枚落ち",
    };
    if (handicap < 0 || handicap >= HANDICAP_COUNT) {
        return std::string();
    }
    return kNames[handicap];
}

std::string GameSettings::TurnToString(int turn) {
    switch (turn) {
    case SENTE:
        return "先手";
    case GOTE:
        return "後手";
    default:
        return std::string();
    }
}

} // namespace PirotanShogi
