#include "GameTestSupport.h"

#include <string>

#include "engine/CShogiEngine.h"
#include "flow/StateManager.h"
#include "platform/backend/headless/Headless.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Node.h"
#include "rules/EngineBoard.h"
#include "rules/Shogi.h"
#include "rules/UsiMove.h"
#include "save/SaveDataManager.h"
#include "support/SceneQuery.h"
#include "support/board/BoardText.h"
#include "view/MenuView.h"
#include "view/ShogiView.h"

namespace GameTest {
namespace {

using PirotanShogi::Testing::BoardToText;
using Platform::Headless::step;

constexpr int kMaxPlies = 400;

class PlayThroughTest : public GameSceneTest {
protected:
    bool Over() const { return State() == GameOver; }
    // Waits for the player's turn (or the end) after a move by touch.
    void WaitForPlayer() {
        ASSERT_TRUE(AdvanceUntil([&] { return State() == InGame || Over(); }, 8.0f))
            << "stuck in state " << State();
    }
};

// A whole game against the CPU on 4 x 4, every move made by touches, to the result and the
// continue panel.
TEST_F(PlayThroughTest, WholeGameAgainstTheCpuOn4x4) {
    OpenAndStart({BOARD_4, GameSettings::VS_CPU, GameSettings::SENTE, 2});
    for (int ply = 0; !Over() && ply < kMaxPlies; ply += 2) {
        ASSERT_EQ(State(), InGame);
        ASSERT_TRUE(Board().Is1PTurn());
        const int turn = Board().turn;
        ASSERT_TRUE(PlayEngineMoveByTouch()) << "ply " << turn;
        WaitForPlayer();
        ASSERT_TRUE(Over() || Board().turn == turn + 2) << "ply " << turn;
    }
    ASSERT_TRUE(Over()) << "no result after " << kMaxPlies << " plies";
    EXPECT_NE(Board().result, PirotanShogi::Shogi::RESULT_NONE);
    EXPECT_FALSE(SaveDataManager::getInstance()->existsSuspendGame());
    const char* banner =
        Board().result == PirotanShogi::Shogi::RESULT_1P_WIN ? "win1p.png" : "lose1p.png";
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown(banner); }, 7.5f));
    Platform::Headless::tap(Platform::Vec2(320, 480));
    step(kFrame);
    EXPECT_TRUE(IsShown(kCheckKifuButton));
}

// Two players on 5 x 5 take turns on one screen; only the mover's menu button works, and the
// top player's button opens the menu turned towards that player.
TEST_F(PlayThroughTest, TwoPlayersOn5x5WithTheTopPlayersMenu) {
    OpenAndStart({BOARD_5, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1});
    const MenuView& menu = Scene().GetMenuView();
    ASSERT_NE(menu.GetItem(1), nullptr);
    EXPECT_EQ(menu.GetItem(1)->getRotation(), 180.0f);
    for (int ply = 0; ply < 7; ++ply) {
        ASSERT_EQ(State(), InGame);
        ASSERT_EQ(Board().turn, ply);
        const int mover = ply % 2;
        EXPECT_TRUE(menu.GetItem(mover)->isEnabled()) << "ply " << ply;
        EXPECT_FALSE(menu.GetItem(1 - mover)->isEnabled()) << "ply " << ply;
        ASSERT_TRUE(PlayEngineMoveByTouch());
        ASSERT_TRUE(AdvanceUntil([&] { return State() == InGame || Over(); }, 1.0f));
        ASSERT_FALSE(Over());
    }
    ASSERT_TRUE(Board().Is2PTurn());
    TestSupport::tapNode(menu.GetItem(1));
    step(kFrame);
    ASSERT_EQ(State(), Menu);
    EXPECT_EQ(Scene().GetStateManager().GetParameter(), 1);
    bool turned = false;
    for (Platform::Node* node : TestSupport::SceneQuery().all()) {
        turned = turned || (node->getParent() == &Scene() && node->getRotation() == 180.0f &&
                            node->getLocalZOrder() == 30);
    }
    EXPECT_TRUE(turned) << "the menu window faces the top player";
    ASSERT_TRUE(Tap(kGiveUpButton));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
    ASSERT_TRUE(Tap(kDoButton));
    EXPECT_EQ(Board().result, PirotanShogi::Shogi::RESULT_1P_WIN);
    EXPECT_TRUE(AdvanceUntil([&] { return IsShown("sentewin.png"); }, 7.5f));
}

// The CPU plays both sides through the scene's own states on every board, checked against
// the engine after every ply, to the result without getting stuck. The bottom side searches
// deeper, so that the game comes to an end.
TEST_F(PlayThroughTest, CpuAgainstCpuOnEveryBoard) {
    struct Case {
        BoardType board;
        int bottomLevel;
        int topLevel;
    };
    const Case cases[] = {{BOARD_4, 1, 1}, {BOARD_4, 3, 2},  {BOARD_5, 1, 1},
                          {BOARD_5, 3, 1}, {BOARD_56, 2, 1}, {BOARD_56, 3, 2},
                          {BOARD_9, 2, 1}, {BOARD_9, 3, 1},  {BOARD_9, 4, 2}};
    ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
    int drops = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("board ") + std::to_string(c.board) + " levels " +
                     std::to_string(c.bottomLevel) + "/" + std::to_string(c.topLevel));
        OpenAndStart({c.board, GameSettings::VS_CPU, GameSettings::SENTE, c.topLevel});
        int frames = 0;
        int lastTurn = Board().turn;
        while (!Over() && Board().turn < kMaxPlies) {
            // The CPU's search takes its depth as its turn begins: a turn that began at the
            // other side's depth begins again.
            const int depth = Board().Is1PTurn() ? c.bottomLevel : c.topLevel;
            if (Scene().GetAI().level != depth) {
                Scene().GetAI().Initialize(depth);
                if (State() == AITurn) {
                    Scene().GetStateManager().ChangeState(AITurn, 0);
                }
            }
            if (State() == InGame) {
                Scene().GetStateManager().ChangeState(AITurn, 0); // the CPU plays the bottom too
            }
            step(0.5f);
            ASSERT_LT(++frames, kMaxPlies * 12) << "stuck in state " << State();
            if (Board().turn != lastTurn && !Over()) {
                lastTurn = Board().turn;
                ASSERT_EQ(engine.moveHistory.size(), static_cast<size_t>(lastTurn));
                PirotanShogi::Shogi expected;
                expected.Initialize(PirotanShogi::GameSetup::FromSettings(
                                        PirotanShogi::GameSettings::GetInstance()),
                                    true);
                ASSERT_TRUE(engine.CommandPosition());
                PirotanShogi::FillFromEngine(expected,
                                             ShogiEngine::CShogiEngine::GetInstance().Position());
                ASSERT_EQ(BoardToText(Board()), BoardToText(expected)) << "ply " << lastTurn;
                const std::string& move = engine.moveHistory.back();
                if (move.find('*') != std::string::npos) {
                    ++drops; // drawn at once, without a slide
                    const Point to = *PirotanShogi::ParseUsiSquare(move.substr(2, 2));
                    EXPECT_NE(Scene().GetShogiView().GetKomaSprite(to), nullptr) << move;
                }
                for (int side = 0; side < 2; ++side) {
                    ASSERT_EQ(Board().GetPlayer(side).GetHaveKomaMap(),
                              expected.GetPlayer(side).GetHaveKomaMap())
                        << "hand " << side << " at ply " << lastTurn;
                }
            }
        }
        EXPECT_TRUE(Over()) << "no result after " << kMaxPlies << " plies";
    }
    EXPECT_GT(drops, 0) << "the games never took the drop path";
}

} // namespace
} // namespace GameTest
