/*
 * Plays short games through the real scene and checks the kifu text file each leaves in the
 * recorder's folder. A game is either resumed from stored moves or played by taps, then ends by a
 * king capture or a resignation. The tests poll the folder while game time advances, then compare
 * the file's bytes. The last one blocks the folder and counts log lines instead.
 */
#include "GameTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/KifuRecorder.h"
#include "platform/scene/Sprite.h"
#include "save/SaveDataManager.h"
#include "support/LogCapture.h"
#include "support/SceneQuery.h"

namespace GameTest {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

std::vector<fs::path> Records() {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code a missing folder yields no entries instead of throwing, so this can be
    // polled before any record exists.
    for (const auto& entry :
         fs::directory_iterator(PirotanShogi::KifuRecorder::RecordFolder(), ec)) {
        files.push_back(entry.path());
    }
    return files;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class KifuRecordTest : public GameSceneTest {
protected:
    // Waits only for the opening to end, so it also serves a game resumed on the CPU's turn.
    void Resume(const GameChoice& choice, const std::vector<std::string>& moves) {
        StoreGame(choice, moves);
        Reopen();
        ASSERT_TRUE(AdvanceUntil([&] { return State() != StartGame; }, 7.0f));
    }
    void Resign() {
        ASSERT_TRUE(Tap(kMenuButton));
        ASSERT_TRUE(Tap(kGiveUpButton));
        ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
        ASSERT_TRUE(Tap(kDoButton));
        ASSERT_EQ(State(), GameOver);
    }
};

// The CPU takes the king: the capture is played out on the board, and the record ends after
// the move that let it, with 反則勝ち (the capture is not written). The file is there the
// moment the game ends, when the stored game goes.
TEST_F(KifuRecordTest, TheCpuTakingTheKingEndsTheRecordTheMomentTheGameEnds) {
    Resume({BOARD_4, GameSettings::VS_CPU, GameSettings::SENTE, 1}, {"4d4c", "2a2b", "4c4b"});
    // Stops at whichever comes first, the file or the loss of the stored game; the checks below
    // then fail if the other lags behind.
    ASSERT_TRUE(AdvanceUntil(
        [] { return !Records().empty() || !SaveDataManager::getInstance()->existsSuspendGame(); },
        3.6f));
    EXPECT_EQ(State(), GameOver);
    EXPECT_FALSE(SaveDataManager::getInstance()->existsSuspendGame());
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_THAT(Records()[0].filename().string(), EndsWith(".kifu"));
    const std::string kif = Read(Records()[0]);
    EXPECT_THAT(kif, HasSubstr("盤の大きさ：４×４\n"));
    EXPECT_THAT(kif, HasSubstr("先手：あなた\n後手：コンピュータ（レベル1）\n"));
    EXPECT_THAT(kif, EndsWith("   3 ４二玉(43)\n"
                              "   4 反則勝ち\n"
                              "まで3手で後手の反則勝ち\n"));
}

TEST_F(KifuRecordTest, AResignationOnTheFullBoardIsStandardKif) {
    OpenAndStart({BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 2});
    // On this board x is 9 minus the file and y is 9 minus the rank: 7g gives (2, 2).
    TapMove(Point(2, 2), Point(2, 3)); // 7g7f
    ASSERT_TRUE(AdvanceUntilState(AITurn, 1.0f));
    // The CPU's reply is move 2, so the resignation is numbered 3 and the total stays at 2.
    ASSERT_TRUE(AdvanceUntilState(InGame, 5.0f));
    ASSERT_NO_FATAL_FAILURE(Resign());
    ASSERT_TRUE(AdvanceUntil([] { return !Records().empty(); }, 12.0f));
    const std::string kif = Read(Records()[0]);
    EXPECT_THAT(kif, HasSubstr("手合割：平手\n先手：あなた\n後手：コンピュータ（レベル2）\n"));
    EXPECT_THAT(kif, HasSubstr("   1 ７六歩(77)\n"));
    EXPECT_THAT(kif, EndsWith("   3 投了\nまで2手で後手の勝ち\n"));
}

// A record that cannot be written is logged once; the game goes on to its continue panel.
TEST_F(KifuRecordTest, AFolderThatCannotBeWrittenIsLoggedOnceAndTheGameGoesOn) {
    // A plain file takes the folder's path, so no record can be created under it.
    std::ofstream(PirotanShogi::KifuRecorder::RecordFolder()) << "not a folder";
    TestSupport::LogCapture log;
    OpenAndStart();
    ASSERT_NO_FATAL_FAILURE(Resign());
    // Runs the whole time rather than stopping at the first failure, so a repeated message would
    // be counted.
    Advance(12.0f);
    size_t failures = 0;
    for (const std::string& line : log.lines()) {
        failures += line.find("cannot write the game record") != std::string::npos;
    }
    EXPECT_EQ(failures, 1u);
    TestSupport::tapNode(Scene().GetShogiView().GetBoardSprite());
    EXPECT_TRUE(AdvanceUntil([&] { return IsShown(kBackTitleButton); }, 1.0f));
}

} // namespace
} // namespace GameTest
