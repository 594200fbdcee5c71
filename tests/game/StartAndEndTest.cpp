#include "GameTestSupport.h"

#include "engine/CShogiEngine.h"
#include "framework/SceneManager.h"
#include "platform/backend/headless/Headless.h"
#include "platform/scene/Director.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "save/SaveDataManager.h"
#include "support/SceneQuery.h"
#include "support/board/BoardText.h"

namespace GameTest {
namespace {

using Platform::Headless::step;

const char* const kClappers = "sound/se/clappers01.wav";

class StartAndEndTest : public GameSceneTest {};

struct StartCase {
    const char* name;
    GameChoice setup;
    GameStateEnum firstState;
};

// A new game: the banner after 1 s, the clappers at 3 s, play 6 s after entry, the CPU first
// when it moves first; the fresh game is stored before any move.
TEST_F(StartAndEndTest, NewGameShowsTheStartBannerAndBeginsSixSecondsAfterEntry) {
    const StartCase cases[] = {
        {"player first", {BOARD_4, GameSettings::VS_CPU, GameSettings::SENTE, 1}, InGame},
        {"cpu first", {BOARD_5, GameSettings::VS_CPU, GameSettings::GOTE, 1}, AITurn},
        {"two players", {BOARD_56, GameSettings::VS_2PLAYER, GameSettings::GOTE, 1}, InGame},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDataManager::getInstance()->deleteSuspendGame();
        Open(c.setup);
        ClearSounds();
        EXPECT_EQ(State(), StartGame);
        EXPECT_TRUE(SaveDataManager::getInstance()->existsSuspendGame());
        Advance(0.95f);
        EXPECT_FALSE(IsShown("start.png"));
        Advance(0.3f);
        EXPECT_TRUE(IsShown("start.png"));
        EXPECT_FALSE(IsShown("taikyokusaikai.png"));
        Advance(1.6f); // 2.85 s
        EXPECT_EQ(CountPlayed(kClappers), 0);
        Advance(0.3f); // 3.15 s
        EXPECT_EQ(CountPlayed(kClappers), 1);
        Advance(2.75f); // 5.9 s
        EXPECT_EQ(State(), StartGame);
        Advance(0.2f); // 6.1 s
        EXPECT_EQ(State(), c.firstState);
        EXPECT_TRUE(TestSupport::SceneQuery().byPicture("start.png").empty());
        EXPECT_EQ(CountPlayed(kClappers), 1);
    }
}

// A stored game is resumed at its ply with the resumed banner; an odd ply against the CPU
// begins with the CPU's turn.
TEST_F(StartAndEndTest, StoredGameResumesAtItsPlyWithTheResumedBanner) {
    StoreGame({BOARD_4, GameSettings::VS_CPU, GameSettings::SENTE, 2}, {"2d2c"});
    GameSettings::GetInstance().boardType = BOARD_9; // a later choice does not matter
    Reopen();
    EXPECT_EQ(Board().turn, 1);
    EXPECT_EQ(GameSettings::GetInstance().boardType, BOARD_4);
    EXPECT_EQ(Board().GetKomaType(Point(7, 6)), PirotanShogi::Hisya); // 2d2c was replayed
    Advance(1.5f);
    EXPECT_TRUE(IsShown("taikyokusaikai.png"));
    EXPECT_FALSE(IsShown("start.png"));
    Advance(4.6f);
    EXPECT_EQ(State(), AITurn);
}

// The CPU thinks when its wait is more than 3.0 s: with 1 s frames, on the fourth frame.
TEST_F(StartAndEndTest, CpuMovesOnTheFrameThatTakesItsWaitPastThreeSeconds) {
    OpenAndStart({BOARD_4, GameSettings::VS_CPU, GameSettings::GOTE, 1});
    ASSERT_EQ(State(), AITurn);
    const size_t recorded = ShogiEngine::CShogiEngine::GetInstance().moveHistory.size();
    for (int frame = 1; frame <= 3; ++frame) {
        step(1.0f);
        EXPECT_EQ(State(), AITurn) << "frame " << frame;
    }
    EXPECT_TRUE(Scene().GetMenuView().GetItem(0) != nullptr &&
                !Scene().GetMenuView().GetItem(0)->isEnabled());
    step(1.0f);
    EXPECT_NE(State(), AITurn);
    ASSERT_TRUE(AdvanceUntilState(InGame, 1.0f));
    EXPECT_EQ(ShogiEngine::CShogiEngine::GetInstance().moveHistory.size(), recorded + 1);
    EXPECT_EQ(Board().turn, 2);
    EXPECT_TRUE(Scene().GetMenuView().GetItem(0)->isEnabled());
}

// The end of a game: no stored game from the first moment, the banner, the result 2 s after
// it, touches before that ignored, then the continue panel; the record replayed to the start
// and back; the replay's back question leads to the title.
TEST_F(StartAndEndTest, GameOverShowsResultThenContinuePanelReplayAndTitle) {
    Platform::Scene* title = nullptr;
    PiroFramework::SceneManager::GetInstance()->SetSceneFactory(
        PiroFramework::SceneManager::Title, [&] { return title = Platform::Scene::create(); });
    OpenAndStart();
    TapMove(Point(7, 5), Point(7, 6));            // the rook of 4 x 4 one step forward
    ASSERT_TRUE(AdvanceUntilState(InGame, 5.0f)); // the CPU's reply
    const int plies = Board().turn;
    ASSERT_TRUE(Tap(kMenuButton));
    ASSERT_TRUE(Tap(kGiveUpButton));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
    ASSERT_TRUE(Tap(kDoButton));
    ASSERT_EQ(State(), GameOver);
    EXPECT_EQ(Board().result, PirotanShogi::Shogi::RESULT_2P_WIN);
    EXPECT_FALSE(SaveDataManager::getInstance()->existsSuspendGame());

    Advance(1.0f);
    EXPECT_TRUE(IsShown("taikyokusyuryo.png"));
    const Platform::Vec2 centre(320, 480);
    Platform::Headless::tap(centre); // during the banner: nothing
    Advance(5.8f);                   // banner over at 5 s, result at 7 s
    Platform::Headless::tap(centre); // during the wait: nothing
    EXPECT_FALSE(IsShown("lose1p.png"));
    Advance(0.4f);
    EXPECT_TRUE(IsShown("lose1p.png"));
    EXPECT_FALSE(IsShown("taikyokusyuryo.png"));
    Platform::Headless::tap(centre);
    step(kFrame);
    EXPECT_FALSE(IsShown("lose1p.png"));
    ASSERT_TRUE(IsShown(kCheckKifuButton));
    EXPECT_TRUE(IsShown(kBackTitleButton));
    Platform::Headless::tap(Platform::Vec2(40, 40)); // later touches beside the panel: nothing
    step(kFrame);
    EXPECT_TRUE(IsShown(kCheckKifuButton));

    // The replay starts at the final position with the menu bar hidden.
    ASSERT_TRUE(Tap(kCheckKifuButton));
    ASSERT_EQ(State(), GameStateEnum::KifuPlayer);
    EXPECT_FALSE(IsShown(kCheckKifuButton));
    EXPECT_FALSE(IsShown(kMenuButton));
    const std::string finalBoard = PirotanShogi::Testing::BoardToText(Board());
    for (int i = 0; i < plies; ++i) {
        ASSERT_TRUE(Tap(kPrevButton)) << "step " << i;
    }
    EXPECT_EQ(Board().turn, 0);
    EXPECT_EQ(Board().GetKomaType(Point(7, 5)), PirotanShogi::Hisya); // the start position
    EXPECT_EQ(Board().GetKomaType(Point(7, 6)), PirotanShogi::None);
    for (int i = 0; i < plies; ++i) {
        ASSERT_TRUE(Tap(kNextButton)) << "step " << i;
    }
    EXPECT_EQ(Board().turn, plies);
    EXPECT_EQ(PirotanShogi::Testing::BoardToText(Board()), finalBoard);

    // Back: the question, no keeps the replay, yes leaves for the title.
    ASSERT_TRUE(Tap(kKifuBackButton));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kNoButton); }, 1.0f));
    ASSERT_TRUE(Tap(kNoButton));
    EXPECT_EQ(State(), GameStateEnum::KifuPlayer);
    ASSERT_TRUE(Tap(kKifuBackButton));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kYesButton); }, 1.0f));
    ASSERT_TRUE(Tap(kYesButton));
    EXPECT_EQ(State(), TitleBack);
    Advance(2.3f);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Platform::Director::getInstance()->getShownScene(), title);
}

} // namespace
} // namespace GameTest
