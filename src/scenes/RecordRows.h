#pragma once

#include <string>

#include "engine/Kyokumen.h"
#include "engine/Te.h"
#include "kifu/KifFormat.h"

// What a row of the records list says about one game, in the words of the game's screens.
struct RecordRowText {
    std::string when;     // "2027/1/4 20:05"
    std::string board;    // "9×9"
    std::string opponent; // "つよさ 3" against the CPU, "ふたりで" for two players
    std::string handicap; // "ハンデ なし", or what was taken off and from whom
    std::string result; // "かち" / "まけ" for the bottom player, "とちゅう" without a winner
    bool won = false;
};

RecordRowText RowTextOf(const PirotanShogi::KifGame& game);

// A move as the balloon names it, "7六歩" ("打" on a drop, "成" on a promotion; in kana
// "7の6 ふ", "うち", "なり"), from the bottom player's side of the board; `before` is the
// position it is made in.
std::string MoveNameOf(const ShogiEngine::Kyokumen& before, const ShogiEngine::Te& move);
