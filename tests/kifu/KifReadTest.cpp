/*
 * Plays out a set of games, turns them into KIF text with FormatKif and checks that ReadKif gives
 * the same games back, that faulty text is refused with a reason, and that a folder of records is
 * written and listed correctly. Cases() supplies the played games for the round trip, the cut-text
 * test and the folder listing, and ExpectSameGame compares a game read back with the one written.
 * The folder tests write through WriteNewRecord and look at the result through ListKifFolder or
 * ReadRecordFile, each in a temporary directory of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "kifu/KifFolder.h"
#include "kifu/KifFormat.h"
#include "kifu/KifRead.h"
#include "support/TempDir.h"
#include "support/kifu/RecordGames.h"

namespace PirotanShogi {
namespace {

using Testing::Game;
using Testing::Play;

// One row of the table in Cases(). `game` starts as the bare setup and is replaced by the played
// game; `plies` is the number handed to Play, and `name` labels failures through SCOPED_TRACE.
struct Case {
    const char* name;
    KifGame game;
    int plies;
};

// Every board, both givers of a handicap, a game the CPU began (turned round), two players,
// and every ending the game writes.
std::vector<Case> Cases() {
    using GS = GameSettings;
    std::vector<Case> cases = {
        {"9x9 even", Game(BOARD_9, GS::HIRATE, 0, GS::VS_CPU, 3, 1), 40},
        {"9x9 the CPU began", Game(BOARD_9, GS::HIRATE, 1, GS::VS_CPU, 2, 2), 31},
        {"9x9 the first mover gives a bishop", Game(BOARD_9, GS::SENTE_KAKU, 0, GS::VS_CPU, 1, 3),
         30},
        {"9x9 the CPU began and gives two pieces", Game(BOARD_9, GS::SENTE_2, 1, GS::VS_CPU, 4, 4),
         24},
        {"9x9 the second mover gives a rook", Game(BOARD_9, GS::GOTE_HISYA, 0, GS::VS_CPU, 5, 5),
         26},
        {"9x9 two players", Game(BOARD_9, GS::HIRATE, 0, GS::VS_2PLAYER, 1, 6), 60},
        {"4x4", Game(BOARD_4, GS::HIRATE, 0, GS::VS_CPU, 2, 7), 400},
        {"4x4 the CPU began and gives its rook",
         Game(BOARD_4, GS::SENTE_HISYA, 1, GS::VS_CPU, 1, 8), 400},
        {"5x5 with a rook given", Game(BOARD_5, GS::SENTE_HISYA, 0, GS::VS_CPU, 2, 9), 400},
        {"5x6 two players", Game(BOARD_56, GS::HIRATE, 0, GS::VS_2PLAYER, 1, 10), 400},
        {"5x6 the CPU began", Game(BOARD_56, GS::HIRATE, 1, GS::VS_CPU, 3, 11), 400},
        {"4x4 two players", Game(BOARD_4, GS::HIRATE, 0, GS::VS_2PLAYER, 1, 12), 400},
    };
    // By reference, because each setup is overwritten in place with its played game.
    for (Case& c : cases) {
        // Set before Play so that the finished game carries it. Levels 1, 2, 4 and 5 give 1, 2, 1
        // and 2 hints and level 3 gives none, so the round trip sees both zero and other counts;
        // two-player games have 0.
        c.game.hints = c.game.mode == GS::VS_CPU ? c.game.level % 3 : 0;
        c.game = Play(c.game, c.plies);
    }
    return cases;
}

// Uses EXPECT throughout, so one run reports every field that differs rather than the first alone.
void ExpectSameGame(const KifGame& read, const KifGame& written) {
    EXPECT_EQ(read.boardType, written.boardType);
    EXPECT_EQ(read.handicap, written.handicap);
    EXPECT_EQ(read.firstSide, written.firstSide);
    EXPECT_EQ(read.mode, written.mode);
    // The level is compared for CPU games only; in a two-player game the value read back may
    // differ from the one set.
    if (written.mode == GameSettings::VS_CPU) {
        EXPECT_EQ(read.level, written.level);
    }
    // Start times are compared through the file name they produce, so a difference too fine to
    // show in the name does not fail the test.
    EXPECT_EQ(KifFileName(read.start), KifFileName(written.start));
    EXPECT_EQ(read.moves, written.moves);
    EXPECT_EQ(read.ending, written.ending);
    EXPECT_EQ(read.winner, written.winner);
    EXPECT_EQ(read.hints, written.hints);
}

TEST(KifRead, EveryRecordTheGameWritesReadsBackAsTheSameGame) {
    // Gathered over all games and checked after the loop. A set counts a value once at most, so 1
    // means that at least one game ended that way; if the cases change, both endings must still
    // occur.
    std::set<KifEnding> endings;
    for (const Case& c : Cases()) {
        endings.insert(c.game.ending);
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.game.moves.size(), 4u);
        std::string problem;
        const std::string text = FormatKif(c.game, &problem);
        ASSERT_EQ(problem, "");
        KifGame read;
        std::string why;
        ASSERT_TRUE(ReadKif(text, read, why)) << why << "\n" << text;
        ExpectSameGame(read, c.game);
        // Formatting the game again must give the same bytes, which also catches a loss in fields
        // ExpectSameGame skips, as far as they show in the text.
        EXPECT_EQ(FormatKif(read), text);
    }
    EXPECT_EQ(endings.count(KifEnding::KingTaken), 1u);
    EXPECT_EQ(endings.count(KifEnding::Resigned), 1u);
}

TEST(KifRead, WindowsLineEndsAndTimeColumnsAreRead) {
    // The text opens with the UTF-8 byte order mark, ends its lines with \r\n and has a time
    // column after each move; none of these may reach the moves.
    const std::string text = "\xEF\xBB\xBF"
                             "手合割：平手\r\n"
                             "先手：あなた\r\n"
                             "後手：コンピュータ（レベル2）\r\n"
                             "手数----指手---------消費時間--\r\n"
                             "   1 ７六歩(77)   ( 0:01/00:00:01)\r\n"
                             "   2 ３四歩(33)   ( 0:02/00:00:02)\r\n"
                             "   3 ２二角成(88)   ( 0:01/00:00:02)\r\n"
                             "   4 同　銀(31)   ( 0:01/00:00:03)\r\n"
                             "   5 投了\r\n"
                             "まで4手で後手の勝ち\r\n";
    KifGame read;
    std::string why;
    ASSERT_TRUE(ReadKif(text, read, why)) << why;
    EXPECT_EQ(read.moves, (std::vector<std::string>{"7g7f", "3c3d", "8h2b+", "3a2b"}));
    EXPECT_EQ(read.ending, KifEnding::Resigned);
    // Four moves were made, so the fifth turn is side 0's; it resigns and side 1 wins.
    EXPECT_EQ(read.winner, 1);
    EXPECT_EQ(read.level, 2);
}

TEST(KifRead, AnythingElseIsRefusedWithItsReason) {
    // A sound opening up to the move header, so the cases built on it can fail only at the lines
    // they add.
    const std::string head = "手合割：平手\n先手：あなた\n後手：コンピュータ（レベル1）\n"
                             "手数----指手---------消費時間--\n";
    // `why` is a fragment the reason must contain, not the whole message. In the garbled case move
    // 1 is sound, so the reason has to name move 2.
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } kCases[] = {
        {"empty", "", "no move section"},
        {"no move section", "先手：あなた\n後手：あなた（うえ）\n", "no move section"},
        {"a garbled move", head + "   1 ７六歩(77)\n   2 ３四XX(33)\n", "move 2"},
        {"a move of an empty square", head + "   1 ７五歩(76)\n", "move 1"},
        {"the other side's piece", head + "   1 ３四歩(33)\n", "move 1"},
        {"a drop without the piece", head + "   1 ５五角打\n", "move 1"},
        {"同 at the start", head + "   1 同　歩(77)\n", "move 1"},
        {"no move line", head + "   1 ７六歩(77)\nこんにちは\n", "no move line"},
        {"an unknown handicap", "手合割：トンボ\n手数----指手---------消費時間--\n", "handicap"},
        {"an unknown board", "盤の大きさ：７×７\n手数----指手---------消費時間--\n", "board size"},
        {"a start none of the game's",
         "後手の持駒：なし\n  ４ ３ ２ １\n+------------+\n|v玉 ・ ・ ・|一\n| ・ ・ ・ ・|二\n"
         "| ・ ・ ・ ・|三\n| ・ ・ ・ 玉|四\n+------------+\n先手の持駒：なし\n"
         "盤の大きさ：４×４\n手数----指手---------消費時間--\n",
         "start position"},
        {"a short diagram",
         "後手の持駒：なし\n|v玉 ・ ・ ・|一\n先手の持駒：なし\n盤の大きさ：４×４\n"
         "手数----指手---------消費時間--\n",
         "rows"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        KifGame read;
        // A marker value: if ReadKif filled in the game before finding the fault, 99 would be
        // overwritten.
        read.level = 99;
        std::string why;
        EXPECT_FALSE(ReadKif(c.text, read, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(read.level, 99) << "the game is left unchanged";
    }
}

// A record cut at any byte (a write torn by a full disk, a half-copied file) is refused or
// read as the moves before the cut, never misread: a move line cut short is no other move.
TEST(KifRead, ARecordCutAnywhereIsReadOrRefused) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string text = FormatKif(c.game);
        // Cuts fall on bytes, not characters, so many land inside a three-byte kanji. Cut 0 is the
        // empty text, and the full text is left out.
        for (size_t cut = 0; cut < text.size(); ++cut) {
            KifGame read;
            std::string why;
            if (ReadKif(text.substr(0, cut), read, why)) {
                // Must come before std::equal, which reads as many moves from the original as were
                // read back and would run past its end if there were more.
                ASSERT_LE(read.moves.size(), c.game.moves.size()) << cut;
                ASSERT_TRUE(std::equal(read.moves.begin(), read.moves.end(), c.game.moves.begin()))
                    << cut;
            } else {
                ASSERT_FALSE(why.empty()) << cut;
            }
        }
    }
}

TEST(KifFolder, ListsEveryBoardNewestFirstAndSkipsWhatItCannotRead) {
    TestSupport::TempDir dir;
    const std::string folder = dir.file("kifu");
    const std::vector<Case> cases = Cases();
    std::string why;
    for (const Case& c : cases) {
        ASSERT_NE(WriteNewRecord(folder, KifFileName(c.game.start), FormatKif(c.game), why), "")
            << why;
    }
    dir.write("kifu/20261231-235959.kifu",
              "# broken\n手合割：平手\n手数----指手--\n   1 ９九王(11)\n");
    // Has another extension, so it is expected neither among the records nor among the skipped
    // files.
    dir.write("kifu/notes.txt", "not a record");
    // 2u << 20 is 2,097,152 bytes; a file of this size is expected to be reported as one that
    // cannot be read.
    dir.write("kifu/huge.kifu", std::string(2u << 20, '#'));
    std::filesystem::create_directories(folder + "/folder.kifu");
    const KifFolderList list = ListKifFolder(folder);
    EXPECT_EQ(list.state, KifFolderList::Listed);
    ASSERT_EQ(list.records.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Row 0 is matched with the last case, so cases added to the table must keep start times
        // that rise from row to row.
        const Case& c = cases[cases.size() - 1 - i]; // the later the day, the earlier the row
        SCOPED_TRACE(c.name);
        ExpectSameGame(list.records[i].game, c.game);
        EXPECT_EQ(list.records[i].fileName, KifFileName(c.game.start));
    }
    // A sorted copy, so the checks below do not depend on the order in which files were skipped.
    std::vector<std::string> skipped = list.skipped;
    std::sort(skipped.begin(), skipped.end());
    ASSERT_EQ(skipped.size(), 3u);
    // rfind with position 0 tests for a prefix, leaving the rest of the reason free.
    EXPECT_EQ(skipped[0].rfind("20261231-235959.kifu: move 1", 0), 0u) << skipped[0];
    EXPECT_EQ(skipped[1], "folder.kifu: the file cannot be read");
    EXPECT_EQ(skipped[2], "huge.kifu: the file cannot be read");
}

TEST(KifFolder, AFolderThatIsMissingOrEmptyListsNothing) {
    TestSupport::TempDir dir;
    // Three outcomes are kept apart: no such path is Missing, an empty folder is Listed with no
    // records, and a plain file in its place is Unreadable.
    EXPECT_EQ(ListKifFolder(dir.file("kifu")).state, KifFolderList::Missing);
    std::filesystem::create_directories(dir.file("kifu"));
    const KifFolderList empty = ListKifFolder(dir.file("kifu"));
    EXPECT_EQ(empty.state, KifFolderList::Listed);
    EXPECT_TRUE(empty.records.empty());
    dir.write("plain-file", "x");
    EXPECT_EQ(ListKifFolder(dir.file("plain-file")).state, KifFolderList::Unreadable);
}

TEST(KifFolder, ANameThatIsTakenGetsASuffixAndNothingIsReplaced) {
    TestSupport::TempDir dir;
    const std::string folder = dir.file("kifu");
    std::string why;
    std::vector<std::string> written;
    // The same name is asked for three times; the first write gets it unchanged and suffixes start
    // at -2.
    for (const char* text : {"first", "second", "third"}) {
        written.push_back(WriteNewRecord(folder, "20270104-200000.kifu", text, why));
    }
    EXPECT_EQ(written, (std::vector<std::string>{folder + "/20270104-200000.kifu",
                                                 folder + "/20270104-200000-2.kifu",
                                                 folder + "/20270104-200000-3.kifu"}));
    std::string text;
    ASSERT_TRUE(ReadRecordFile(written[0], text));
    EXPECT_EQ(text, "first");
    ASSERT_TRUE(ReadRecordFile(written[2], text));
    EXPECT_EQ(text, "third");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 3u) << "no temporary file is left behind";
}

TEST(KifFolder, GamesOfTheSameSecondAreListedLatestFirst) {
    TestSupport::TempDir dir;
    const std::string folder = dir.file("kifu");
    std::string why;
    KifGame game = Play(Game(BOARD_4, GameSettings::HIRATE, 0, GameSettings::VS_CPU, 1, 1), 400);
    // Every game has the same start and so asks for the same name. Eleven games take the suffixes
    // into two digits, where sorting names as text would put -10 before -2 and break the order
    // checked below.
    for (int n = 1; n <= 11; ++n) {
        game.hints = n; // tells the games apart
        ASSERT_NE(WriteNewRecord(folder, KifFileName(game.start), FormatKif(game), why), "");
    }
    const KifFolderList list = ListKifFolder(folder);
    ASSERT_EQ(list.records.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        // Row 0 must hold the game with 11 hints, written last, and row 10 the one with 1.
        EXPECT_EQ(list.records[i].game.hints, 11 - i);
    }
}

} // namespace
} // namespace PirotanShogi
