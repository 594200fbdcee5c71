/*
 * Pins down, character for character, the KIF text that FormatKif makes from a KifGame. Moves go
 * in as USI strings (7g7f) and must come out as numbered Japanese lines that name the target
 * square, the piece and the origin square. Game9 builds a plain 9 x 9 game, which a test then
 * alters for another first side, handicap or board. Body cuts away the header, so the table of
 * games compares just move lines and endings, while the separate tests look at header lines and
 * board diagrams.
 */
#include "kifu/KifFormat.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace PirotanShogi {
namespace {

// std::tm counts years from 1900 and months from 0, so 2026 and 12 are stored as 126 and 11. The
// weekday and day of the year stay zero, since nothing here normalises the value.
std::tm StartAt(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Splits on whitespace, so runs of blanks give no empty moves and an empty string gives an empty
// list.
std::vector<std::string> Split(const std::string& moves) {
    std::istringstream in(moves);
    std::vector<std::string> out;
    for (std::string m; in >> m;) {
        out.push_back(m);
    }
    return out;
}

// The winner is a side, not a mover: 0 is the bottom, 1 the top. The first side, handicap and mode
// keep KifGame's defaults until a test sets them.
KifGame Game9(const std::string& moves, KifEnding ending, int winner) {
    KifGame g;
    g.boardType = BOARD_9;
    g.level = 2;
    g.start = StartAt(2026, 12, 24, 9, 5, 7);
    g.moves = Split(moves);
    g.ending = ending;
    g.winner = winner;
    return g;
}

// The move lines and the ending of a record, without its header.
std::string Body(const std::string& kif) {
    // The mark includes its newline, so the returned text starts at the first move line. If
    // FormatKif's column heading changes, Body returns an empty string and the comparisons with it
    // fail.
    const std::string mark = "手数----指手---------消費時間--\n";
    const size_t at = kif.find(mark);
    return at == std::string::npos ? std::string() : kif.substr(at + mark.size());
}

TEST(KifFormat, HeaderOfAnEvenGameAgainstTheCpu) {
    const std::string kif = FormatKif(Game9("7g7f", KifEnding::Resigned, 0));
    // The header is taken up to the first 手数, which opens the column heading. The one-digit hour,
    // minute and second must be padded: 9, 5, 7 gives 09:05:07.
    EXPECT_EQ(kif.substr(0, kif.find("手数")), "# ---- ぴろたん将棋の棋譜 ----\n"
                                               "開始日時：2026/12/24 09:05:07\n"
                                               "手合割：平手\n"
                                               "先手：あなた\n"
                                               "後手：コンピュータ（レベル2）\n");
    EXPECT_EQ(KifFileName(StartAt(2026, 1, 2, 3, 4, 5)), "20260102-030405.kifu");
}

struct BodyCase {
    const char* name;
    const char* moves;
    KifEnding ending;
    int winner;
    const char* body;
};

// Real sequences: captures and recaptures, promotions taken and declined (the plain move),
// drops (打 on every one), a resignation by each side and by the side not to move, a king
// taken (the record ends before the capture, with 反則勝ち).
const BodyCase kBodies[] = {
    {"CapturesPromotionsAndDrops", "7g7f 3c3d 8h2b+ 3a2b B*3a 4a3b 3a2b+ 3b2b S*3h B*5e",
     KifEnding::Resigned, 1,
     "   1 ７六歩(77)\n"
     "   2 ３四歩(33)\n"
     "   3 ２二角成(88)\n"
     "   4 同　銀(31)\n"
     "   5 ３一角打\n"
     "   6 ３二金(41)\n"
     "   7 ２二角成(31)\n"
     "   8 同　金(32)\n"
     "   9 ３八銀打\n"
     "  10 ５五角打\n"
     "  11 投了\n"
     "まで10手で後手の勝ち\n"},
    {"PromotionDeclined", "7g7f 3c3d 8h2b 3a2b", KifEnding::Resigned, 1,
     "   1 ７六歩(77)\n"
     "   2 ３四歩(33)\n"
     "   3 ２二角(88)\n"
     "   4 同　銀(31)\n"
     "   5 投了\n"
     "まで4手で後手の勝ち\n"},
    {"TheSideNotToMoveResigns", "7g7f 3c3d", KifEnding::Resigned, 0,
     "   1 ７六歩(77)\n"
     "   2 ３四歩(33)\n"
     "   3 投了\n"
     "*後手が投了しました。\n"
     "まで2手で先手の勝ち\n"},
    {"TheKingTakenAsTheLastMove", "7g7f 5a6b 8h3c+ 6b5a 3c5a", KifEnding::KingTaken, 0,
     "   1 ７六歩(77)\n"
     "   2 ６二玉(51)\n"
     "   3 ３三角成(88)\n"
     "   4 ５一玉(62)\n"
     "   5 反則勝ち\n"
     "まで4手で先手の反則勝ち\n"},
    {"TheTopSideTakesTheKing", "7g7f 3c3d 5i4h 2b7g+ 4h5i 7g5i", KifEnding::KingTaken, 1,
     "   1 ７六歩(77)\n"
     "   2 ３四歩(33)\n"
     "   3 ４八玉(59)\n"
     "   4 ７七角成(22)\n"
     "   5 ５九玉(48)\n"
     "   6 反則勝ち\n"
     "まで5手で後手の反則勝ち\n"},
    {"APromotedPieceRecaptures", "1g1f 1c1d 1f1e 1d1e 1i1e 1a1e 9g9f 1e1i+ 2h1h 1i1h",
     KifEnding::Resigned, 1,
     "   1 １六歩(17)\n"
     "   2 １四歩(13)\n"
     "   3 １五歩(16)\n"
     "   4 同　歩(14)\n"
     "   5 同　香(19)\n"
     "   6 同　香(11)\n"
     "   7 ９六歩(97)\n"
     "   8 １九香成(15)\n"
     "   9 １八飛(28)\n"
     "  10 同　成香(19)\n"
     "  11 投了\n"
     "まで10手で後手の勝ち\n"},
    {"AKingTakenByAMoveThatTakesNoKingIsCutShort", "7g7f 3c3d", KifEnding::KingTaken, 0,
     "   1 ７六歩(77)\n"
     "まで1手で中断\n"},
    {"AGarbledMoveEndsTheRecord", "7g7f 3c3d 7f7a zz", KifEnding::Resigned, 0,
     "   1 ７六歩(77)\n"
     "   2 ３四歩(33)\n"
     "*ここから先の指し手は読めませんでした。\n"
     "まで2手で中断\n"},
};

class KifBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(KifBody, MoveLinesAndEnding) {
    const BodyCase& c = GetParam();
    EXPECT_EQ(Body(FormatKif(Game9(c.moves, c.ending, c.winner))), c.body);
}

// The case name becomes part of the test name, so a new row needs a unique name of ASCII letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Games, KifBody, ::testing::ValuesIn(kBodies),
                         [](const auto& info) { return std::string(info.param.name); });

// Both squares of 7f7a are well formed, but a pawn cannot go there, so a move that does not fit
// the position is reported too. The count in the message starts at 1.
TEST(KifFormat, AGarbledMoveIsNamed) {
    std::string problem;
    FormatKif(Game9("7g7f 3c3d 7f7a", KifEnding::Resigned, 0), &problem);
    EXPECT_EQ(problem, "move 3 (\"7f7a\") cannot be read; the record ends before it");
}

// Sides and squares are both turned, because a KIF record has the first mover at the bottom. On 9
// x 9 a file or rank n becomes 10 - n: 3c3d turns into 7g7f and prints as ７六歩(77). Winner 1, the
// top side, is therefore 先手 here.
TEST(KifFormat, AGameTheTopSideBeganIsTurnedRound) {
    KifGame g = Game9("3c3d 7g7f 2b8h+", KifEnding::Declared, 1);
    g.firstSide = 1;
    g.level = 3;
    const std::string kif = FormatKif(g);
    EXPECT_NE(kif.find("先手：コンピュータ（レベル3）\n後手：あなた\n"), std::string::npos);
    // The text in kif was made at level 3 and is still used below; this change affects just the
    // next FormatKif call.
    g.level = 0; // the first CPU
    EXPECT_NE(FormatKif(g).find("先手：コンピュータ（はじめて）\n"), std::string::npos);
    EXPECT_EQ(Body(kif), "   1 ７六歩(77)\n"
                         "   2 ３四歩(33)\n"
                         "   3 ２二角成(88)\n"
                         "*コンピュータが玉を取る手順を見つけたので先手の勝ちです。\n"
                         "まで3手で先手の勝ち\n");
}

TEST(KifFormat, AHandicapOfTheFirstMoverIsNamedAndTheGiverStartsAtTheTop) {
    // The bottom side gives a lance and moves first: in KIF the giver is 上手 (後手), at the
    // top, and the receiver 下手.
    KifGame g = Game9("5i4h 3c3d", KifEnding::Resigned, 1);
    g.handicap = GameSettings::SENTE_KYO;
    g.mode = GameSettings::VS_2PLAYER;
    const std::string kif = FormatKif(g);
    EXPECT_NE(kif.find("手合割：香落ち\n下手：あなた（うえ）\n上手：あなた\n"), std::string::npos);
    // The giver's 5i4h is turned to 5a6b, hence ６二玉(51), although the bottom side played it.
    // Winner 1 is the top player, who receives the handicap, so the result names 下手.
    EXPECT_EQ(Body(kif), "   1 ６二玉(51)\n"
                         "   2 ７六歩(77)\n"
                         "   3 投了\n"
                         "まで2手で下手の勝ち\n");
}

TEST(KifFormat, AHandicapOfTheSecondMoverStartsFromADiagram) {
    KifGame g = Game9("7g7f", KifEnding::Resigned, 0);
    g.handicap = GameSettings::GOTE_HISYA;
    const std::string kif = FormatKif(g);
    EXPECT_EQ(kif.find("手合割"), std::string::npos);
    // Cells run from file 9 to file 1. In row 二 the bishop is the eighth cell, file 2, and the dot
    // in the second cell, file 8, is the square of the missing rook.
    EXPECT_NE(kif.find("上手の持駒：なし\n"
                       "  ９ ８ ７ ６ ５ ４ ３ ２ １\n"
                       "+---------------------------+\n"
                       "|v香v桂v銀v金v玉v金v銀v桂v香|一\n"
                       "| ・ ・ ・ ・ ・ ・ ・v角 ・|二\n"
                       "|v歩v歩v歩v歩v歩v歩v歩v歩v歩|三\n"),
              std::string::npos);
    EXPECT_NE(kif.find("*後手飛車落ちの対局です。\n"), std::string::npos);
}

TEST(KifFormat, ASmallBoardIsNamedAndDrawnToItsSize) {
    KifGame g = Game9("2e1d", KifEnding::Resigned, 0);
    g.boardType = BOARD_5;
    const std::string kif = FormatKif(g);
    EXPECT_NE(kif.find("盤の大きさ：５×５\n"
                       "後手の持駒：なし\n"
                       "  ５ ４ ３ ２ １\n"
                       "+---------------+\n"
                       "|v飛v角v銀v金v玉|一\n"
                       "| ・ ・ ・ ・v歩|二\n"
                       "| ・ ・ ・ ・ ・|三\n"
                       "| 歩 ・ ・ ・ ・|四\n"
                       "| 玉 金 銀 角 飛|五\n"
                       "+---------------+\n"
                       "先手の持駒：なし\n"
                       "先手：あなた\n"),
              std::string::npos)
        << kif;
    EXPECT_NE(kif.find("*５×５の小さな盤の対局です。\n"), std::string::npos);
    // The bishop starts on file 2 of the bottom row, and that row is rank 5 on this board, so 2e1d
    // gives the origin 25.
    EXPECT_EQ(Body(kif), "   1 １四角(25)\n"
                         "   2 投了\n"
                         "まで1手で先手の勝ち\n");
}

} // namespace
} // namespace PirotanShogi
