/*
 * Checks the records scene against real files: a test writes game records into the record folder,
 * opens the scene from the title and then reads its list, replay, graph and dialogs. Records and
 * damaged files are put in place before Open, so that the list being built finds them. The games
 * are generated or spelled out move by move, which lets the tests compare what is shown with the
 * KifGame that was written. Replay positions are also checked against the engine's own replay of
 * the same moves.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ShogiUtil.h"
#include "core/Words.h"
#include "engine/GameSearch.h"
#include "game/KifuRecorder.h"
#include "kifu/KifFolder.h"
#include "kifu/KifFormat.h"
#include "platform/backend/headless/Headless.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/services/Device.h"
#include "scenes/RecordsScene.h"
#include "scenes/TitleScene.h"
#include "support/LogCapture.h"
#include "support/SceneQuery.h"
#include "support/kifu/RecordGames.h"
#include "tests/scenes/ScenesTestSupport.h"

namespace {

namespace fs = std::filesystem;
using PirotanShogi::GameSettings;
using PirotanShogi::KifGame;
using ScenesTest::LaunchedGame;
using TestSupport::SceneQuery;

const char* kRecordsButton = "images/title/button/kiroku1.png";
const char* kNext = "images/game/KifuPlayer/next1.png";
// The same picture serves the back button of an open replay and that of the list, so what a tap
// does depends on which of the two is showing.
const char* kBack = "images/game/KifuPlayer/back1.png";
const char* kCopy = "images/records/copy1.png";
const char* kDelete = "images/records/delete1.png";
const char* kWhy = "images/records/why1.png";
const char* kYes = "images/game/dialog/yes_button.png";
const char* kNo = "images/game/dialog/no_button.png";

// Games of all four boards, handicaps and a game the CPU began among them, one a day.
std::vector<KifGame> Games() {
    using PirotanShogi::Testing::Game;
    using PirotanShogi::Testing::Play;
    using GS = GameSettings;
    // The last argument is the day of the month, so the games run from oldest to newest while the
    // list shows the newest first. Tests pair them by counting from the end: with five games, row
    // 0 is games[4] and row 4 is games[0].
    return {
        Play(Game(BOARD_9, GS::HIRATE, 0, GS::VS_CPU, 3, 1), 12),
        Play(Game(BOARD_4, GS::SENTE_HISYA, 1, GS::VS_CPU, 1, 2), 400),
        Play(Game(BOARD_5, GS::SENTE_KAKU, 0, GS::VS_CPU, 2, 3), 400),
        Play(Game(BOARD_56, GS::HIRATE, 0, GS::VS_2PLAYER, 1, 4), 30),
        Play(Game(BOARD_9, GS::GOTE_HISYA, 0, GS::VS_CPU, 5, 5), 10),
    };
}

// Writes a game under a file name made from its start time and returns the path. A failure is
// reported with its reason, but the test goes on with an empty path.
std::string WriteRecord(const KifGame& game) {
    std::string why;
    const std::string path = PirotanShogi::WriteNewRecord(
        PirotanShogi::KifuRecorder::RecordFolder(), PirotanShogi::KifFileName(game.start),
        PirotanShogi::FormatKif(game), why);
    EXPECT_NE(path, "") << why;
    return path;
}

class RecordsSceneTest : public ::testing::Test {
protected:
    // Needs the title to be showing. The result is null if the records scene did not appear, so
    // callers assert on it.
    RecordsScene* Open() {
        EXPECT_TRUE(game.TapButton(kRecordsButton));
        LaunchedGame::Settle();
        return game.Shown<RecordsScene>();
    }
    // Runs an exact number of frames, for checks that count what happens per frame; Settle
    // advances by seconds instead.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Platform::Headless::step(1.0f / 60);
        }
    }
    LaunchedGame game;
};

// The rows say, newest first, when each game was, on which board, against whom, with which
// handicap, and whether the bottom player won; a damaged record is left out with one line.
TEST_F(RecordsSceneTest, TheListShowsEveryBoardNewestFirstAndLeavesADamagedRecordOut) {
    const std::vector<KifGame> games = Games();
    for (const KifGame& g : games) {
        WriteRecord(g);
    }
    // The name carries a later date than any of the games, so if this record were accepted it
    // would take the first row and shift all the others.
    const std::string damaged =
        PirotanShogi::KifuRecorder::RecordFolder() + "/20261231-120000.kifu";
    // Written directly instead of through FormatKif, which makes it possible to store a broken
    // game. The temporary stream closes at the end of the statement, so the text is on file before
    // the scene opens.
    std::ofstream(damaged) << "手合割：平手\n手数----指手---------消費時間--\n   1 ５五龍(11)\n";
    // Capturing has to begin before Open, because the line about the damaged record is logged
    // while the scene is being opened.
    TestSupport::LogCapture log;
    RecordsScene* scene = Open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.count("a record is left out: 20261231-120000.kifu"), 1u);
    ASSERT_EQ(scene->List().records.size(), games.size());

    struct Row {
        const char* first;
        const char* second;
    };
    // The side in brackets is the one giving the handicap, and it depends on the handicap together
    // with the argument after it in Games(). SENTE_KAKU with 0 is expected as あなた, while
    // SENTE_HISYA with 1 and GOTE_HISYA with 0 are both expected as あいて.
    const Row rows[] = {
        {"2026/12/5 09:30　9×9", "つよさ 5　ひしゃ　なし（あいて）"},
        {"2026/12/4 09:30　5×6", "ふたりで　ハンデ なし"},
        {"2026/12/3 09:30　5×5", "つよさ 2　かく　なし（あなた）"},
        {"2026/12/2 09:30　4×4", "つよさ 1　ひしゃ　なし（あいて）"},
        {"2026/12/1 09:30　9×9", "つよさ 3　ハンデ なし"},
    };
    // Starts far above the screen so that the first row passes; after that each row must lie
    // strictly below the one before it.
    float previousY = 1e9f;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].first);
        const KifGame& written = games[games.size() - 1 - i];
        ASSERT_TRUE(scene->RowCentre(i).has_value());
        const float y = scene->RowCentre(i)->y;
        EXPECT_LT(y, previousY);
        previousY = y;
        for (const char* text :
             {rows[i].first, rows[i].second, written.winner == 0 ? "かち" : "まけ"}) {
            // The same text can appear on several rows, かち for instance, so it is enough that one
            // of the matching labels lies within 52 units of this row's centre.
            bool onRow = false;
            for (Platform::Node* label : SceneQuery().shownByText(text)) {
                onRow |= std::fabs(SceneQuery::centreInScene(label).y - y) < 52;
            }
            EXPECT_TRUE(onRow) << text;
        }
    }
}

// Hundreds of games: only a screenful of rows exists, a drag scrolls to the oldest, and a tap
// (not a drag) opens it.
TEST_F(RecordsSceneTest, HundredsOfGamesScrollAndATapOpensTheRowUnderTheFinger) {
    // A single game is played and then stored 300 times under different start times, which avoids
    // playing hundreds of games.
    KifGame base = PirotanShogi::Testing::Play(
        PirotanShogi::Testing::Game(BOARD_4, GameSettings::HIRATE, 0, GameSettings::VS_CPU, 1, 1),
        400);
    fs::create_directories(PirotanShogi::KifuRecorder::RecordFolder());
    const std::string text = PirotanShogi::FormatKif(base);
    for (int i = 0; i < 300; ++i) {
        KifGame g = base;
        // Turns the index into a time of day: 0 becomes 00:00, 61 becomes 01:01 and 299 becomes
        // 04:59. No two are equal, so the file names made from them differ too.
        g.start.tm_hour = i / 60;
        g.start.tm_min = i % 60;
        std::string why;
        ASSERT_NE(PirotanShogi::WriteNewRecord(PirotanShogi::KifuRecorder::RecordFolder(),
                                               PirotanShogi::KifFileName(g.start),
                                               PirotanShogi::FormatKif(g), why),
                  "");
    }
    RecordsScene* scene = Open();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->List().records.size(), 300u);
    // RowCentre has no value for a row that does not exist on screen, which shows that far fewer
    // than 300 rows were built.
    EXPECT_FALSE(scene->RowCentre(20).has_value());

    const Platform::Vec2 start = *scene->RowCentre(3);
    // Dragging the finger up by 300 must move the list by exactly that much towards the older
    // games.
    Platform::Headless::drag(start, start + Platform::Vec2(0, 300), 6);
    EXPECT_FLOAT_EQ(scene->ScrollOffset(), 300.0f);
    EXPECT_EQ(scene->GetReplay(), nullptr) << "a drag chooses nothing";
    // Each drag covers 600 units. The limit of 80 drags ends the loop even if the list stops
    // moving, and the check after it then reports the shortfall.
    for (int i = 0; i < 80 && scene->ScrollOffset() < scene->MaxScroll(); ++i) {
        Platform::Headless::drag(Platform::Vec2(320, 200), Platform::Vec2(320, 800), 6);
    }
    EXPECT_FLOAT_EQ(scene->ScrollOffset(), scene->MaxScroll());
    ASSERT_TRUE(scene->RowCentre(299).has_value());
    // The record made with index 0 started at 00:00, so a minute of the day below 1 identifies it
    // as the oldest, in the last row.
    EXPECT_LT(scene->List().records[299].game.start.tm_hour * 60 +
                  scene->List().records[299].game.start.tm_min,
              1);
    Platform::Headless::tap(*scene->RowCentre(299));
    ASSERT_NE(scene->GetReplay(), nullptr);
    EXPECT_EQ(scene->GetReplay()->record.moves, base.moves);
}

// Every record replays from its start to its last position, as the engine plays its moves.
TEST_F(RecordsSceneTest, AReplayReachesTheLastPositionOfEachRecord) {
    const std::vector<KifGame> games = Games();
    struct {
        BoardType boardType;
        GameSettings::GameMode mode;
        GameSettings::Handicap handicap;
        GameSettings::Turn turn;
        int level;
    } before;
    const GameSettings& settings = GameSettings::GetInstance();
    // Copied by value before the scene opens, since the reference above would follow any change
    // that a replay makes to the shared settings.
    before = {settings.boardType, settings.mode, settings.handicap, settings.turn, settings.level};
    for (const KifGame& g : games) {
        WriteRecord(g);
    }
    RecordsScene* scene = Open();
    ASSERT_NE(scene, nullptr);
    for (size_t row = 0; row < games.size(); ++row) {
        const KifGame& g = games[games.size() - 1 - row];
        SCOPED_TRACE("row " + std::to_string(row));
        ASSERT_TRUE(scene->OpenRecord(row));
        RecordReplay* replay = scene->GetReplay();
        // An index of -1 is the start position before the first move. After n taps on next the
        // index is therefore n - 1.
        EXPECT_EQ(replay->record.currentIndex, -1);
        for (size_t ply = 0; ply < g.moves.size(); ++ply) {
            ASSERT_TRUE(game.TapButton(kNext)) << "ply " << ply;
        }
        EXPECT_EQ(replay->record.currentIndex, static_cast<int>(g.moves.size()) - 1);
        // At the last position the button is still on screen but disabled, which is why it can be
        // found and asked here.
        EXPECT_FALSE(game.Button(kNext)->isEnabled());

        // Plays the same game a second time straight through the engine, from the same board,
        // handicap and first side. This gives an expected position that does not come from the
        // replay being tested.
        ShogiEngine::EngineGame played;
        played.boardType = g.boardType;
        played.handicap = g.handicap;
        played.firstSide = g.firstSide;
        played.moves = g.moves;
        ShogiEngine::Kyokumen last;
        ShogiEngine::UsiReadResult read;
        ASSERT_TRUE(ShogiEngine::ReplayGame(last, played, read));
        // Engine squares are two-digit numbers whose digits both run from 1 to 9, so multiples of
        // ten such as 20 or 30 are not squares and are skipped.
        for (int cell = 11; cell < 100; ++cell) {
            if (cell % 10 == 0) {
                continue;
            }
            const PirotanShogi::Koma koma =
                replay->shogi.GetKoma(PirotanShogi::Point::FromEngineSquare(cell));
            // A positive code is a piece, whose type and side are both compared, and 0 is an empty
            // square. Negative codes are not compared at all.
            const int code = last.board[cell];
            if (code > 0) {
                EXPECT_EQ(koma.type, PirotanShogi::ShogiUtil::ToShogiViewKomaType(code)) << cell;
                EXPECT_EQ(koma.isSente, PirotanShogi::ShogiUtil::IsSente(code)) << cell;
            } else if (code == 0) {
                EXPECT_EQ(koma.type, PirotanShogi::None) << cell;
            }
        }
        // The engine keeps a count for each of seven kinds, while the replay holds one entry per
        // piece, so the totals are compared and not the kinds.
        for (int side = 0; side < 2; ++side) {
            int inHand = 0;
            for (int kind = 1; kind <= 7; ++kind) {
                inHand += last.haveKoma[side][kind];
            }
            EXPECT_EQ(static_cast<int>(replay->shogi.GetPlayer(side).haveKoma.size()), inHand);
        }
        ASSERT_TRUE(game.TapButton(kBack));
        Frames(1);
        EXPECT_EQ(scene->GetReplay(), nullptr);
    }
    // The next game finds the settings as the player left them, not the last record's.
    ASSERT_TRUE(game.TapButton(kBack));
    LaunchedGame::Settle();
    ASSERT_NE(game.Shown<TitleScene>(), nullptr);
    const GameSettings& after = GameSettings::GetInstance();
    EXPECT_EQ(after.boardType, before.boardType);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.handicap, before.handicap);
    EXPECT_EQ(after.turn, before.turn);
    EXPECT_EQ(after.level, before.level);
}

// The picture fills as the points come, one bar a move; a touch on a bar shows that move, and
// the marked move's button goes there and says what the hint would have played.
TEST_F(RecordsSceneTest, ThePictureFillsAndATouchOnItGoesToItsMove) {
    KifGame g =
        PirotanShogi::Testing::Game(BOARD_9, GameSettings::HIRATE, 0, GameSettings::VS_CPU, 2, 1);
    // In move 6, counting from 0, the bishop goes from 4e to 5d, where the pawn on 5c takes it in
    // move 7. That makes move 6 the one expected to be marked.
    g.moves = {"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e", "B*6e", "4e5d", "5c5d"};
    g.ending = PirotanShogi::KifEnding::Resigned;
    g.winner = 1;
    WriteRecord(g);
    RecordsScene* scene = Open();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->OpenRecord(0));
    RecordReplay* replay = scene->GetReplay();
    EXPECT_EQ(replay->graph.DrawnPoints(), 0);
    Frames(1);
    EXPECT_EQ(replay->graph.DrawnPoints(), 1) << "a point a frame on a virtual clock";
    // More frames than the eight moves need, so the check after it also shows that the drawing
    // stops at one point per move.
    Frames(12);
    EXPECT_EQ(replay->graph.DrawnPoints(), 8);
    EXPECT_EQ(replay->graph.Marked(), 6) << "the bishop left to a pawn";
    EXPECT_EQ(replay->graph.Marked(), replay->evaluator.MarkedMove());

    // Columns count from 0 as currentIndex does, while the text counts from 1, so column 2 reads
    // as 3手目.
    Platform::Headless::tap(replay->graph.ColumnCentreInScene(2));
    EXPECT_EQ(replay->record.currentIndex, 2);
    // The square 2二 is Point(7, 7) on this board: 9 - 2 on both axes.
    EXPECT_EQ(replay->shogi.GetKomaType(PirotanShogi::Point(7, 7)), PirotanShogi::Uma);
    EXPECT_EQ(replay->controls.MoveLine(), "3手目 2二馬");
    // The move names follow the kana switch.
    PirotanShogi::Words::SetKana(true);
    // The index stays at 2; going to the same move again writes the line anew with the kana names.
    scene->GoToMove(2);
    EXPECT_NE(replay->controls.MoveLine().find("2の2 "), std::string::npos)
        << replay->controls.MoveLine();
    // The switch is shared by the whole process, so it is put back before the later checks. The
    // check above is an EXPECT, so a failure there does not skip this line.
    PirotanShogi::Words::SetKana(false);
    // Sliding the finger along the picture follows it.
    Platform::Headless::drag(replay->graph.ColumnCentreInScene(0),
                             replay->graph.ColumnCentreInScene(5), 5);
    EXPECT_EQ(replay->record.currentIndex, 5);
    EXPECT_TRUE(game.Button(kNext)->isEnabled());

    ASSERT_TRUE(game.TapButton(kWhy));
    EXPECT_EQ(replay->record.currentIndex, 6);
    // An empty suggestion would still match the sentence built below, so it has to be ruled out
    // first.
    ASSERT_FALSE(replay->suggestion.empty());
    EXPECT_EQ(scene->InfoText(), "ここは " + replay->suggestion + " が よかったね");
}

// Copy puts the record's own text on the clipboard and names its file; deleting asks first,
// and only a yes removes the file.
TEST_F(RecordsSceneTest, CopyNamesTheFileAndDeletionAsksFirst) {
    KifGame g = PirotanShogi::Testing::Play(
        PirotanShogi::Testing::Game(BOARD_5, GameSettings::HIRATE, 0, GameSettings::VS_CPU, 1, 9),
        400);
    const std::string path = WriteRecord(g);
    // The list of copied texts belongs to the device and not to this scene; clearing it lets the
    // count of 1 below mean this copy alone.
    Platform::Device::clearCopiesAndDownloads();
    RecordsScene* scene = Open();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->OpenRecord(0));

    ASSERT_TRUE(game.TapButton(kCopy));
    ASSERT_EQ(Platform::Device::copiedTexts().size(), 1u);
    EXPECT_EQ(Platform::Device::copiedTexts()[0], PirotanShogi::FormatKif(g));
    EXPECT_NE(scene->InfoText().find("20261209-093005.kifu"), std::string::npos);

    ASSERT_TRUE(game.TapButton(kDelete));
    EXPECT_TRUE(scene->IsAskingToDelete());
    EXPECT_FALSE(SceneQuery().shownByPicture("kakunin_kiroku_kesu.png").empty());
    LaunchedGame::Settle(1.0f); // the pop-in
    // TapButton returns false when no button with that picture is shown; it does not look at
    // whether a button is enabled.
    EXPECT_FALSE(game.TapButton(kNext)) << "the replay's buttons wait for the answer";
    ASSERT_TRUE(game.TapButton(kNo));
    Frames(1);
    EXPECT_FALSE(scene->IsAskingToDelete());
    EXPECT_TRUE(fs::exists(path));
    // After a no, both the file and the open replay must still be there; the yes further down
    // removes both.
    ASSERT_NE(scene->GetReplay(), nullptr);

    ASSERT_TRUE(game.TapButton(kDelete));
    LaunchedGame::Settle(1.0f);
    ASSERT_TRUE(game.TapButton(kYes));
    Frames(1);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(scene->GetReplay(), nullptr);
    EXPECT_TRUE(scene->List().records.empty());
    // Searching backwards from position 0 can match at the very start alone, so this checks how
    // the text begins and leaves the rest of it open.
    EXPECT_EQ(scene->EmptyText().rfind("まだ きろくが ないよ", 0), 0u);
}

// No folder yet, and a folder that cannot be read, each give an empty list that says so; the
// back button goes to the title.
TEST_F(RecordsSceneTest, AnEmptyOrUnreadableFolderSaysSo) {
    RecordsScene* scene = Open();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->List().records.empty());
    EXPECT_EQ(scene->EmptyText().rfind("まだ きろくが ないよ", 0), 0u);
    ASSERT_TRUE(game.TapButton(kBack));
    LaunchedGame::Settle();
    ASSERT_NE(game.Shown<TitleScene>(), nullptr);

    // A plain file under the folder's own name makes the path exist without being a directory.
    // This works because the test has written no record that would have put a real folder there.
    std::ofstream(PirotanShogi::KifuRecorder::RecordFolder()) << "not a folder";
    scene = Open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->EmptyText(), "きろくを よめなかったよ");
    EXPECT_FALSE(SceneQuery().shownByText("きろくを よめなかったよ").empty());
}

} // namespace
