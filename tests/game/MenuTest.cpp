#include "GameTestSupport.h"
#include "support/SettingsSetup.h"

#include <string>
#include <vector>

#include "core/Words.h"
#include "engine/CShogiEngine.h"
#include "platform/backend/headless/Headless.h"
#include "platform/scene/MenuItem.h"
#include "save/Config.h"
#include "save/SaveDataManager.h"
#include "sound/SoundManager.h"
#include "support/SceneQuery.h"
#include "support/board/BoardText.h"
#include "view/MenuView.h"
#include "view/MoveKomaController.h"
#include "view/ShogiView.h"

namespace GameTest {
namespace {

using PirotanShogi::Testing::BoardToText;
using Platform::Headless::step;

const char* const kTap = "sound/se/se_tap_start.wav";
const GameChoice kTwoPlayers5x5{BOARD_5, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1};

std::vector<std::string>& History() {
    return ShogiEngine::CShogiEngine::GetInstance().moveHistory;
}

class MenuTest : public GameSceneTest {
protected:
    // Opens the menu and confirms one of its questions.
    void Confirm(const char* button) {
        ASSERT_TRUE(Tap(kMenuButton));
        ASSERT_EQ(State(), Menu);
        ASSERT_TRUE(Tap(button));
        ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
        ASSERT_TRUE(Tap(kDoButton));
    }
    // The player's first move on 4 x 4 and the CPU's reply.
    void PlayOneRound() {
        TapMove(Point(7, 5), Point(7, 6));
        ASSERT_TRUE(AdvanceUntilState(AITurn, 1.0f));
        ASSERT_TRUE(AdvanceUntilState(InGame, 5.0f));
    }
    // What a fresh start of the program finds: nothing of this run but the store.
    void Restart() {
        TestSupport::ResetProcessWideObjects();
        Config* config = Config::getInstance();
        config->load();
        SoundManager::getInstance()->applySwitches(config->bgm, config->se);
        Reopen();
    }
};

// Giving up from either player's button: the other player wins.
TEST_F(MenuTest, ResignationFromEachSide) {
    struct Case {
        const char* name;
        std::vector<std::string> moves;
        PirotanShogi::Shogi::Result result;
        const char* banner;
    };
    const Case cases[] = {
        {"bottom player", {}, PirotanShogi::Shogi::RESULT_2P_WIN, "gotewin.png"},
        {"top player", {"1e1d"}, PirotanShogi::Shogi::RESULT_1P_WIN, "sentewin.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreGame(kTwoPlayers5x5, c.moves);
        Reopen();
        ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
        // Only the button of the side to move works.
        const MenuView& menu = Scene().GetMenuView();
        const int toMove = Board().Is1PTurn() ? 0 : 1;
        EXPECT_TRUE(menu.GetItem(toMove)->isEnabled());
        EXPECT_FALSE(menu.GetItem(1 - toMove)->isEnabled());
        Confirm(kGiveUpButton);
        ASSERT_EQ(State(), GameOver);
        EXPECT_EQ(Board().result, c.result);
        ASSERT_TRUE(AdvanceUntil([&] { return IsShown(c.banner); }, 7.5f));
    }
}

// Closing the menu changes nothing; the retract button works only once there is a round to
// take back, and then restores the position before it, also in the stored game.
TEST_F(MenuTest, CloseAndRetract) {
    OpenAndStart();
    const std::string start = BoardToText(Board());
    ASSERT_TRUE(Tap(kMenuButton));
    EXPECT_FALSE(Tap(kRetractButton)); // disabled: nothing to take back yet
    ASSERT_TRUE(Tap(kCloseButton));
    EXPECT_EQ(State(), InGame);
    EXPECT_EQ(BoardToText(Board()), start);

    PlayOneRound();
    ASSERT_EQ(History().size(), 2u);
    Confirm(kRetractButton);
    EXPECT_EQ(State(), InGame);
    EXPECT_EQ(Board().turn, 0);
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(BoardToText(Board()), start);
    EXPECT_TRUE(Scene().GetMenuView().GetItem(0)->isEnabled());
    int storedTurn = -1;
    ASSERT_TRUE(
        SaveDataManager::getInstance()->resumeGame(storedTurn, TestSupport::ResumedSetup()));
    EXPECT_EQ(storedTurn, 0);
}

// Interrupting stores the game; the next start resumes it at the same ply with the resumed
// banner, whatever the settings were meanwhile.
TEST_F(MenuTest, InterruptedGameResumesInAFreshScene) {
    OpenAndStart();
    PlayOneRound();
    const std::string position = BoardToText(Board());
    const std::vector<std::string> record = History();
    Confirm(kInterruptButton);
    EXPECT_EQ(State(), TitleBack);
    ASSERT_TRUE(SaveDataManager::getInstance()->existsSuspendGame());

    GameSettings::GetInstance().boardType = BOARD_9;
    Restart();
    EXPECT_EQ(Board().turn, 2);
    EXPECT_EQ(History(), record);
    EXPECT_EQ(BoardToText(Board()), position);
    Advance(1.5f);
    EXPECT_TRUE(IsShown("taikyokusaikai.png"));
    ASSERT_TRUE(AdvanceUntilState(InGame, 5.0f));
}

// Effects switched off in the menu stay off after a restart: the settings show them off and
// the buttons are silent.
TEST_F(MenuTest, SoundSettingSurvivesARestart) {
    OpenAndStart();
    ASSERT_TRUE(Tap(kMenuButton));
    ASSERT_TRUE(Tap(kSoundButton));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown("sound_ui.png"); }, 1.0f));
    // The toggles in order: music on, music off, effects on, effects off, kana on, kana off.
    const std::vector<Platform::MenuItem*> offs =
        TestSupport::SceneQuery().itemsByPicture("off1.png");
    ASSERT_EQ(offs.size(), 3u);
    TestSupport::tapNode(offs[1]);
    step(kFrame);
    EXPECT_TRUE(SoundManager::getInstance()->seOff);
    ASSERT_TRUE(Tap(kCloseButton)); // the sound settings' close
    ASSERT_TRUE(Tap(kCloseButton)); // the menu's close
    EXPECT_EQ(State(), InGame);

    Restart();
    ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
    EXPECT_TRUE(SoundManager::getInstance()->seOff);
    ClearSounds();
    ASSERT_TRUE(Tap(kMenuButton));
    ASSERT_TRUE(Tap(kSoundButton));
    EXPECT_EQ(CountPlayed(kTap), 0);
    const auto* effectsOff = dynamic_cast<Platform::MenuItemToggle*>(
        TestSupport::SceneQuery().itemsByPicture("off1.png").at(1));
    ASSERT_NE(effectsOff, nullptr);
    EXPECT_EQ(effectsOff->getSelectedIndex(), 0u); // lit
}

// The ひらがな switch of the sound settings: from the touch on, the game's words are in kana
// (the menu's buttons and questions, the turn badges, the banners, the square balloon), and it
// stays on after a restart. Off, everything is as before.
TEST_F(MenuTest, TheKanaSwitchPutsTheWordsInKanaAndStaysAfterARestart) {
    OpenAndStart(kTwoPlayers5x5);
    EXPECT_TRUE(IsShown("sente.png"));
    ASSERT_TRUE(Tap(kMenuButton));
    EXPECT_TRUE(IsShown(kGiveUpButton));
    ASSERT_TRUE(Tap(kSoundButton));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown("sound_ui.png"); }, 1.0f));
    // The toggles in order: music on, effects on, kana on (all showing on1.png).
    const std::vector<Platform::MenuItem*> ons =
        TestSupport::SceneQuery().itemsByPicture("on1.png");
    ASSERT_EQ(ons.size(), 3u);
    TestSupport::tapNode(ons[2]);
    step(kFrame);
    EXPECT_TRUE(PirotanShogi::Words::IsKana());
    ASSERT_TRUE(Tap(kCloseButton)); // the sound settings' close: the menu shows kana
    EXPECT_FALSE(IsShown(kGiveUpButton));
    ASSERT_TRUE(Tap("images/game/menu/button/touryo1_kana.png"));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown("kakunin_touryo_kana.png"); }, 1.0f));
    ASSERT_TRUE(Tap(kDontButton));
    ASSERT_TRUE(Tap(kCloseButton)); // the menu's close
    ASSERT_EQ(State(), InGame);
    EXPECT_TRUE(IsShown("sente_kana.png"));
    EXPECT_FALSE(IsShown("sente.png"));
    // The square balloon names the square and the piece in kana.
    Platform::Headless::touchBegan(SquarePoint(Point(4, 5)));
    step(kFrame);
    Platform::Headless::touchMoved(SquarePoint(Point(4, 6)));
    step(kFrame);
    EXPECT_FALSE(TestSupport::SceneQuery().byText("(5の3 ふ)").empty());
    Platform::Headless::touchEnded(SquarePoint(Point(4, 6)));
    step(kFrame);

    // A fresh start reads the switch back: the banner of the resumed game is in kana.
    PirotanShogi::Words::SetKana(false);
    Restart();
    EXPECT_TRUE(PirotanShogi::Words::IsKana());
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown("taikyokusaikai_kana.png"); }, 3.0f));
    EXPECT_FALSE(IsShown("taikyokusaikai.png"));
    PirotanShogi::Words::SetKana(false);
}

// Opening the menu during the promotion question closes the question and drops the move;
// the next question starts unanswered.
TEST_F(MenuTest, MenuDuringThePromotionQuestionClosesIt) {
    StoreGame(kTwoPlayers5x5, {"2e5b", "1b1c"});
    Reopen();
    ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
    TapMove(Point(4, 7), Point(5, 8));
    ASSERT_EQ(State(), Decide);
    ASSERT_TRUE(Tap(kMenuButton));
    ASSERT_EQ(State(), Menu);
    EXPECT_FALSE(IsShown("narimasuka.png"));
    EXPECT_FALSE(IsShown(kPromoteButton));
    ASSERT_TRUE(Tap(kCloseButton));
    ASSERT_EQ(State(), InGame);
    EXPECT_FALSE(Scene().GetShogiView().GetController()->HasSelectedKoma());
    EXPECT_EQ(Board().GetKomaType(Point(4, 7)), PirotanShogi::Kaku);

    TapMove(Point(4, 7), Point(5, 8));
    ASSERT_EQ(State(), Decide);
    Advance(0.5f);
    EXPECT_EQ(State(), Decide); // waits for a new answer
    EXPECT_EQ(TestSupport::SceneQuery().shownByPicture("narimasuka.png").size(), 1u);
    ASSERT_TRUE(Tap(kStayButton));
    ASSERT_TRUE(AdvanceUntilState(InGame, 0.5f));
    EXPECT_EQ(Board().GetKomaType(Point(5, 8)), PirotanShogi::Kaku);
}

} // namespace
} // namespace GameTest
