/*
 * Runs one table of words through both settings of the kana switch and compares each result with
 * its kanji and kana spelling. The switch is global to Words, so it is set before each call and
 * left off at the end.
 */
#include "core/Words.h"

#include <string>

#include <gtest/gtest.h>

namespace PirotanShogi {
namespace {

// Every word in both scripts, as the switch chooses it; a picture without words has no twin.
TEST(Words, EachWordInKanjiAndInKana) {
    struct Case {
        const char* name;
        // A function rather than a finished string, because the word has to be made anew after
        // each SetKana call.
        std::string (*word)();
        const char* kanji;
        const char* kana;
    };
    // In kanji the second number of a square is written as a numeral, so (7, 6) is 7六, but 7の6 in
    // kana. Wall and column 0 give empty text in both scripts.
    const Case kCases[] = {
        {"pawn", [] { return Words::PieceName(Fu, false); }, "歩", "ふ"},
        {"promoted silver", [] { return Words::PieceName(NariGin, false); }, "成銀", "なりぎん"},
        {"top king", [] { return Words::PieceName(Ou, true); }, "王", "おう"},
        {"bottom king", [] { return Words::PieceName(Ou, false); }, "玉", "ぎょく"},
        {"no piece", [] { return Words::PieceName(Wall, false); }, "", ""},
        {"square", [] { return Words::SquareName(7, 6); }, "7六", "7の6"},
        {"square off the board", [] { return Words::SquareName(0, 6); }, "", ""},
        {"move number", [] { return Words::MoveNumber(12); }, "12手目", "12 てめ"},
        {"check", [] { return Words::Text(Words::Check); }, "おうて！", "おうて！"},
        {"banner", [] { return Words::Picture("start.png"); }, "start.png", "start_kana.png"},
        {"menu button", [] { return Words::Picture("button/touryo1.png"); }, "button/touryo1.png",
         "button/touryo1_kana.png"},
        {"no words", [] { return Words::Picture("game_back.png"); }, "game_back.png",
         "game_back.png"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Words::SetKana(false);
        EXPECT_EQ(c.word(), c.kanji);
        Words::SetKana(true);
        EXPECT_EQ(c.word(), c.kana);
    }
    // Later tests in the same process start from kanji again.
    Words::SetKana(false);
}

} // namespace
} // namespace PirotanShogi
