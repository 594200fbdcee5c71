/*
 * Checks what is shown over and beside the board: the balloon naming the held piece and its
 * square, the result banner, the promotion question, the continue panel and the menu bar. The
 * balloon tests drive touches through the shared board screen, while the result and dialog tests
 * call the view's show and hide methods directly. The menu bar tests build a menu of their own on
 * the same layer. Results are read from the scene nodes, the list of entered states and the log of
 * played sounds. Reading that log also empties it, so a check covers only the sounds since the
 * previous read.
 */
#include "tests/view/ViewTestSupport.h"

#include <map>

#include "dialogs/IGameSceneActions.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "support/SceneQuery.h"
#include "view/DestinationView.h"
#include "view/MenuView.h"
#include "view/MoveKomaController.h"
#include "view/PlayerView.h"
#include "view/ResultView.h"

using namespace PirotanShogi;
using TestSupport::SceneQuery;
using ViewTest::BoardScreen;

namespace {

constexpr const char* kTap = "sound/se/se_tap_start.wav";

class OverlayTest : public BoardScreen {
protected:
    DestinationView& Balloon() { return *m_view->GetDestinationView(); }
    // A missing label becomes "(none)", so a lost balloon fails as a text mismatch instead of
    // through a null pointer.
    std::string BalloonText() {
        return Balloon().GetLabel() != nullptr ? Balloon().GetLabel()->getString() : "(none)";
    }
};

// --- destination balloon ----------------------------------------------------------------

TEST_F(OverlayTest, BalloonNamesTheSquareUnderTheFingerAndTheHeldPiece) {
    StartGame(BOARD_9);
    // Files count down from the left and ranks down from the top, so a square reads as 9 - x, then
    // 9 - y: (2, 2) is 7七, (2, 3) is 7六 and (8, 8) is 1一.
    Press(Point(2, 2));
    EXPECT_EQ(BalloonText(), "(7七歩)");
    MoveTo(Point(2, 3));
    EXPECT_EQ(BalloonText(), "(7六歩)");
    MoveTo(Point(8, 8)); // over the opponent's lance: still the held pawn
    EXPECT_EQ(BalloonText(), "(1一歩)");

    // Upright for the bottom player, above the top hand: for two players the board stands at
    // the centre of the 640 x 960 window, which leaves room there.
    Platform::Label* label = Balloon().GetLabel();
    Platform::Sprite* balloon = Balloon().GetBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(label->getPosition(), Platform::Vec2(320, 915));
    EXPECT_FLOAT_EQ(label->getRotation(), 0.0f);
    EXPECT_EQ(label->getLocalZOrder(), 200);
    EXPECT_EQ(balloon->getSpriteFrameName(), "baloon_window.png");
    EXPECT_EQ(balloon->getPosition(), label->getPosition());
    EXPECT_EQ(balloon->getLocalZOrder(), 199);
    EXPECT_EQ(balloon->getOpacity(), 122);
    // Dark letters on the pale, half-transparent balloon.
    const Platform::Color3B colour = label->getColor();
    // Compares the sum of the channels with 384, so it asks for a mean below 128 rather than one
    // exact colour.
    EXPECT_LT(colour.r + colour.g + colour.b, 3 * 128);
    EXPECT_EQ(Balloon().GetLayer()->getLocalZOrder(), 125);
    // The label and the balloon picture are the layer's two children; the count drops to 0 once
    // the release hides them.
    EXPECT_EQ(Balloon().GetLayer()->getChildrenCount(), 2u);

    // Off the board it goes, back on the board it returns; a release hides it.
    m_view->OnTouchMoved(Platform::Vec2(5, 5));
    EXPECT_EQ(Balloon().GetLabel(), nullptr);
    EXPECT_EQ(Balloon().GetBalloon(), nullptr);
    MoveTo(Point(2, 3));
    EXPECT_EQ(BalloonText(), "(7六歩)");
    // The pawn goes back to its own square, so no move is made and the game stays ready for the
    // next press.
    Release(Point(2, 2));
    EXPECT_EQ(Balloon().GetLabel(), nullptr);
    EXPECT_EQ(Balloon().GetLayer()->getChildrenCount(), 0u);

    // Nothing held: no balloon.
    Press(Point(4, 4));
    EXPECT_EQ(Balloon().GetLabel(), nullptr);
}

// The piece under test always stands on (4, 4), so only its name varies in the expected text.
// Lower-case pieces are paired with turn 1, because a press picks up only a piece of the side to
// move. The two kings have different names, 玉 for the bottom player and 王 for the top one.
TEST_F(OverlayTest, BalloonPieceNames) {
    struct Case {
        const char* piece;
        int turn;
        const char* text; // held on (4, 4)
    };
    const Case cases[] = {
        {"K", 0, "(5五玉)"},    {"k", 1, "(5五王)"},  {"+L", 0, "(5五成香)"},
        {"+B", 0, "(5五馬)"},   {"+R", 0, "(5五竜)"}, {"+N", 0, "(5五成桂)"},
        {"+S", 0, "(5五成銀)"}, {"+p", 1, "(5五と)"}, {"G", 0, "(5五金)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All cases share one fixture, so the previous board is taken down before the next
        // position is set up.
        m_view->Finalize();
        std::string rows;
        // The text starts with the top row, hence y runs from 8 down to 0.
        for (int y = 8; y >= 0; --y) {
            for (int x = 0; x < 9; ++x) {
                std::string cell = ".";
                if (x == 4 && y == 4) {
                    cell = c.piece;
                } else if (x == 0 && y == 0 && c.piece[0] != 'K') {
                    // Each side gets exactly one king. The corner king is left out when the piece
                    // under test is that king: for "K" the square (0, 0) stays empty, while "+L"
                    // starts with a plus sign and keeps both corner kings.
                    cell = "K";
                } else if (x == 8 && y == 8 && c.piece[0] != 'k') {
                    cell = "k";
                }
                rows += cell + (x < 8 ? " " : "\n");
            }
        }
        StartPosition(BOARD_9, rows, "", "", c.turn);
        Press(Point(4, 4));
        EXPECT_EQ(BalloonText(), c.text);
    }
}

// On the top player's turns the balloon reads upside down below the bottom hand.
TEST_F(OverlayTest, BalloonTurnsForTheTopPlayer) {
    // One move is played first, which makes it the top player's turn.
    StartGame(BOARD_9, {"7g7f"});
    Press(Point(6, 6)); // 3c
    EXPECT_EQ(BalloonText(), "(3三歩)");
    // Mirrors the bottom player's height in the 960 high window: 960 - 915 = 45.
    EXPECT_EQ(Balloon().GetLabel()->getPosition(), Platform::Vec2(320, 45));
    EXPECT_FLOAT_EQ(Balloon().GetLabel()->getRotation(), 180.0f);
    // Only the text is turned; the balloon picture behind it keeps its orientation.
    EXPECT_FLOAT_EQ(Balloon().GetBalloon()->getRotation(), 0.0f);
}

// While a piece in hand is placed the balloon shows it too.
TEST_F(OverlayTest, BalloonForAPieceInHand) {
    // The bishops are exchanged on 2b: the bottom player takes one there and the silver from 3a
    // takes back. After four moves the bottom player is to move again with a bishop as the only
    // piece in hand.
    StartGame(BOARD_9, {"7g7f", "3c3d", "8h2b+", "3a2b"});
    const Platform::Vec2 bishop =
        m_view->GetPlayerView(0)->GetHaveKomaInfos()[0]->sprite->getPosition();
    TapAt(bishop);
    Press(Point(4, 4));
    EXPECT_EQ(BalloonText(), "(5五角)");
    MoveTo(Point(4, 2)); // own pawn there: no drop, no balloon
    EXPECT_EQ(Balloon().GetLabel(), nullptr);
}

// Ranks count from 1, so n is compared with entry n - 1. Zero and the wall type have no name and
// must give empty text.
TEST(DestinationViewTest, RankNames) {
    const char* const ranks[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(DestinationView::ToKanji(n), ranks[n - 1]);
    }
    EXPECT_EQ(DestinationView::ToKanji(0), "");
    EXPECT_EQ(DestinationView().ToKanjiKomaType(Wall), "");
}

// --- result display -----------------------------------------------------------------------

TEST_F(OverlayTest, ResultBannerNamesTheWinningSide) {
    struct Case {
        GameSettings::GameMode mode;
        GameSettings::Turn turn;
        Shogi::Result result;
        const char* banner; // "" for none
    };
    const Case cases[] = {
        // Against the CPU the result names the child, whoever moved first; a loss is calm.
        {GameSettings::VS_CPU, GameSettings::SENTE, Shogi::RESULT_1P_WIN, "win1p.png"},
        {GameSettings::VS_CPU, GameSettings::GOTE, Shogi::RESULT_1P_WIN, "win1p.png"},
        {GameSettings::VS_CPU, GameSettings::SENTE, Shogi::RESULT_2P_WIN, "lose1p.png"},
        {GameSettings::VS_CPU, GameSettings::GOTE, Shogi::RESULT_2P_WIN, "lose1p.png"},
        // Two players: the turn setting left over from the CPU panel does not count.
        {GameSettings::VS_2PLAYER, GameSettings::GOTE, Shogi::RESULT_2P_WIN, "gotewin.png"},
        {GameSettings::VS_2PLAYER, GameSettings::GOTE, Shogi::RESULT_1P_WIN, "sentewin.png"},
        {GameSettings::VS_CPU, GameSettings::SENTE, Shogi::RESULT_NONE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + std::to_string(c.turn) + std::to_string(c.result));
        m_view->Finalize();
        StartGame(BOARD_5, {}, c.mode, c.turn);
        // The result is set by hand, so no game has to be played to its end.
        m_shogi.result = c.result;
        m_view->ShowResult();
        EXPECT_TRUE(m_view->IsShowResult());
        EXPECT_EQ(PlayedEffects(), std::vector<std::string>{"sound/se/se_result.wav"});
        Platform::Node* container = m_view->GetResultView()->GetContainer();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getParent(), m_layer);
        EXPECT_EQ(container->getLocalZOrder(), 201);
        // Half of the 640 x 960 window in each direction.
        EXPECT_EQ(container->getPosition(), Platform::Vec2(320, 480));
        if (c.banner[0] == '\0') {
            // Without a winner the container and the sound still come, but nothing is put inside.
            // The remaining checks need a prompt and a banner, so the case ends here.
            EXPECT_EQ(container->getChildrenCount(), 0u);
            continue;
        }
        // The prompt waits a second, then pulses until the touch.
        Platform::Node* prompt = m_view->GetResultView()->GetPrompt();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(SceneQuery(prompt).byText("タップしてね").size(), 1u);
        EXPECT_FALSE(prompt->isVisible());
        Platform::Headless::step(0.9f);
        EXPECT_FALSE(prompt->isVisible());
        // 0.9 s and 20 frames of 1/60 s make about 1.23 s, just past the one-second wait, when the
        // pulse has already begun to enlarge the prompt.
        for (int frame = 0; frame < 20; ++frame) {
            Platform::Headless::step(1.0f / 60.0f);
        }
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_GT(prompt->getScale(), 1.0f);
        Platform::Headless::step(2.0f);
        EXPECT_TRUE(prompt->isVisible());
        {
            ASSERT_EQ(container->getChildrenCount(), 2u);
            auto* banner = dynamic_cast<Platform::Sprite*>(container->getChildren()[0]);
            ASSERT_NE(banner, nullptr);
            EXPECT_EQ(banner->getSpriteFrameName(), c.banner);
            EXPECT_FLOAT_EQ(banner->getScale(), 0.5f);
            EXPECT_EQ(banner->getLocalZOrder(), 101);
            // Relative to the container, so the banner sits at the centre of the window.
            EXPECT_EQ(banner->getPosition(), Platform::Vec2(0, 0));
        }
        m_view->HideResult();
        EXPECT_EQ(m_view->GetResultView()->GetContainer(), nullptr);
        EXPECT_TRUE(SceneQuery(m_layer).byPicture("sentewin.png").empty());
        EXPECT_TRUE(SceneQuery(m_layer).byPicture("gotewin.png").empty());
        EXPECT_TRUE(m_view->IsShowResult()); // stays set until the next game's display
    }
}

TEST_F(OverlayTest, HidingAResultNeverShownDoesNothing) {
    StartGame(BOARD_9);
    const size_t children = m_layer->getChildrenCount();
    m_view->HideResult();
    ResultView unused;
    // Initialized but never shown, so hide() meets a view that has no container yet. The child
    // count taken beforehand must not change.
    unused.Initialize(m_layer, Shogi::RESULT_1P_WIN, false, false);
    unused.hide();
    EXPECT_EQ(m_layer->getChildrenCount(), children);
    EXPECT_FALSE(m_view->IsShowResult());
    EXPECT_TRUE(PlayedEffects().empty());
}

// --- promotion question and continue panel ------------------------------------------------

TEST_F(OverlayTest, PromotionQuestionRecordsTheAnswerUntilClosed) {
    // The answer reads 0 while open, 1 for yes and 2 for no. Closing the question resets it to 0,
    // so a caller has to read the answer before hiding it.
    StartGame(BOARD_9);
    m_view->ShowCheckNari();
    Platform::Headless::step(0.0f);
    // The query searches the layer anew at each call, so the same object serves before and after
    // the panel is hidden.
    SceneQuery query(m_layer);
    ASSERT_EQ(query.shownByPicture("narimasuka.png").size(), 1u);
    EXPECT_EQ(m_view->GetCheckNariState(), 0);
    TestSupport::tapNode(query.findButton("images/game/dialog/nari_yes.png"));
    EXPECT_EQ(m_view->GetCheckNariState(), 1);
    m_view->HideCheckNari();
    EXPECT_EQ(m_view->GetCheckNariState(), 0);
    EXPECT_TRUE(query.shownByPicture("narimasuka.png").empty());
    m_view->ShowCheckNari();
    Platform::Headless::step(0.0f);
    TestSupport::tapNode(query.findButton("images/game/dialog/nari_no.png"));
    EXPECT_EQ(m_view->GetCheckNariState(), 2);
}

// Stands in for the game scene and notes each call by name, in order, so a test sees which button
// led where.
class NotedActions : public IGameSceneActions {
public:
    void BackTitle() override { calls.push_back("BackTitle"); }
    void KifuPlayer() override { calls.push_back("KifuPlayer"); }
    std::vector<std::string> calls;
};

TEST_F(OverlayTest, ContinuePanelCallsTheGameScene) {
    StartGame(BOARD_9);
    NotedActions actions;
    m_view->SetGameSceneActions(&actions);
    m_view->ShowContinue();
    Platform::Headless::step(0.0f);
    SceneQuery query(m_layer);
    Platform::MenuItem* kifu = query.findButton("images/game/continue/buttons/checkkifu1.png");
    ASSERT_NE(kifu, nullptr);
    EXPECT_TRUE(SceneQuery::isShownOnScreen(kifu));
    TestSupport::tapNode(kifu);
    TestSupport::tapNode(query.findButton("images/game/continue/buttons/game_backtitle1.png"));
    EXPECT_EQ(actions.calls, (std::vector<std::string>{"KifuPlayer", "BackTitle"}));
    m_view->HideContinue();
    // Hiding takes the button out of the search altogether, not just out of sight.
    EXPECT_EQ(query.findButton("images/game/continue/buttons/checkkifu1.png"), nullptr);
}

// --- menu bar -----------------------------------------------------------------------------

class MenuBarTest : public BoardScreen {
protected:
    // Builds the bar without starting a game. The mode goes into the shared settings as well as
    // into the two-player flag, so both agree. The last call empties the sound log, leaving only
    // sounds caused by the test.
    void Build(GameSettings::GameMode mode) {
        GameSettings::GetInstance().mode = mode;
        m_menu = std::make_unique<MenuView>(m_layer, &m_manager);
        m_menu->Initialize(mode == GameSettings::VS_2PLAYER);
        Platform::Headless::step(0.0f);
        PlayedEffects();
    }
    // Taps a menu button, 0 for the bottom one and 1 for the top one. It hides the board screen's
    // Press(Point) within this class.
    void Press(int index) { TestSupport::tapNode(m_menu->GetItem(index)); }
    // A button reacts only if both its menu and its item are enabled, so both are checked.
    bool Enabled(int index) {
        return m_menu->GetMenu(index)->isEnabled() && m_menu->GetItem(index)->isEnabled();
    }
    Platform::Color3B Colour(int index) { return m_menu->GetItem(index)->getColor(); }

    std::unique_ptr<MenuView> m_menu;
};

const Platform::Color3B kFull(255, 255, 255);
const Platform::Color3B kHalf(127, 127, 127);

TEST_F(MenuBarTest, AgainstTheCpuOnlyTheBottomButtonExists) {
    Build(GameSettings::VS_CPU);
    ASSERT_NE(m_menu->GetMenu(0), nullptr);
    EXPECT_EQ(m_menu->GetMenu(1), nullptr);
    EXPECT_EQ(SceneQuery(m_layer).buttonsByPicture("images/game/button/menu1.png").size(), 1u);
    EXPECT_EQ(m_menu->GetMenu(0)->getPosition(), Platform::Vec2(60, 78));
    EXPECT_EQ(m_menu->GetMenu(0)->getLocalZOrder(), 120);
    EXPECT_FLOAT_EQ(m_menu->GetItem(0)->getScale(), 0.25f);
    // With two players this call would disable button 0. Against the CPU neither it nor a call for
    // the absent button 1 may have an effect.
    m_menu->UpdateTurnFor2P(false);
    m_menu->SetEnable(1, false);
    EXPECT_TRUE(Enabled(0));

    Press(0);
    EXPECT_EQ(m_entered, std::vector<std::string>{"Menu 0"});
    EXPECT_EQ(PlayedEffects(), std::vector<std::string>{kTap});

    // During the CPU's turn: half brightness and no reaction.
    m_menu->SetEnable(false);
    EXPECT_EQ(Colour(0), kHalf);
    Press(0);
    // Still the single entry from the first press.
    EXPECT_EQ(m_entered.size(), 1u);
    EXPECT_TRUE(PlayedEffects().empty());
    m_menu->SetEnable(true);
    EXPECT_EQ(Colour(0), kFull);
}

TEST_F(MenuBarTest, TwoPlayersEachHaveAButtonEnabledOnTheirTurn) {
    Build(GameSettings::VS_2PLAYER);
    ASSERT_NE(m_menu->GetMenu(1), nullptr);
    // The bottom button's place turned about the window centre: 640 - 60 = 580 and 960 - 78 = 882.
    EXPECT_EQ(m_menu->GetMenu(1)->getPosition(), Platform::Vec2(580, 882));
    EXPECT_FLOAT_EQ(m_menu->GetItem(1)->getRotation(), 180.0f);
    EXPECT_FLOAT_EQ(m_menu->GetItem(1)->getScale(), 0.25f);

    // After the bottom player's move.
    m_menu->UpdateTurnFor2P(false);
    EXPECT_FALSE(Enabled(0));
    EXPECT_EQ(Colour(0), kHalf);
    EXPECT_TRUE(Enabled(1));
    EXPECT_EQ(Colour(1), kFull);
    // Both buttons are pressed, but only the enabled one may enter the menu state, which carries
    // its index.
    Press(0);
    Press(1);
    EXPECT_EQ(m_entered, std::vector<std::string>{"Menu 1"});

    // After the top player's move.
    m_menu->UpdateTurnFor2P(true);
    EXPECT_TRUE(Enabled(0));
    EXPECT_EQ(Colour(0), kFull);
    EXPECT_FALSE(Enabled(1));
    EXPECT_EQ(Colour(1), kHalf);
}

TEST_F(MenuBarTest, HidingTheBarHidesBothButtons) {
    Build(GameSettings::VS_2PLAYER);
    m_menu->setVisible(false);
    for (int index : {0, 1}) {
        EXPECT_FALSE(SceneQuery::isShownOnScreen(m_menu->GetItem(index)));
        // A hidden button must not react to a tap either.
        Press(index);
    }
    EXPECT_TRUE(m_entered.empty());
    m_menu->setVisible(true);
    EXPECT_TRUE(SceneQuery::isShownOnScreen(m_menu->GetItem(1)));

    // The bar is visible again at this point, so the empty search shows that the buttons were
    // removed and not merely hidden.
    m_menu->Finalize();
    EXPECT_TRUE(SceneQuery(m_layer).buttonsByPicture("images/game/button/menu1.png").empty());
}

} // namespace
