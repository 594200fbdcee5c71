#pragma once

#include <string>
#include <vector>

#include "core/Koma.h"

namespace PirotanShogi {

// The game's words in their two scripts: as written for grown-ups (kanji) and in kana for a
// child who cannot read kanji yet. The player's 「ひらがな」 switch chooses one for the whole
// process (SetKana, from the stored setting and the settings window); the game scene, its
// views and dialogs ask here for every text and for the pictures that carry words.
namespace Words {

enum Id : int32_t {
    Check,     // the sign by a king in check
    TapPrompt, // the prompt that waits for a touch after the result
};

void SetKana(bool kana);
bool IsKana();

// The text of `id` in the chosen script (or in the one asked for).
std::string Text(Id id);
std::string Text(Id id, bool kana);

// The name of a piece kind as a move names it (歩 / ふ); the king is 王 / おう for the top
// player (`topKing`) and 玉 / ぎょく for the bottom one. "" for anything else.
std::string PieceName(KomaType kind, bool topKing);
std::string PieceName(KomaType kind, bool topKing, bool kana);
// A square as a move names it: file digit and rank, "7六" or, in kana, "7の6".
std::string SquareName(int file, int rank);
// "N手目", in kana "N てめ".
std::string MoveNumber(int n);

// The picture to show for `name`: its kana twin (the name with "_kana" before ".png") when kana
// is chosen
// and the picture carries words that have one, else `name` itself.
std::string Picture(const std::string& name);
// The pictures that have a kana twin, by their kanji names.
std::vector<std::string> PicturesWithTwins();

} // namespace Words

} // namespace PirotanShogi
