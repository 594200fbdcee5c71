#include "GameTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ShogiUtil.h"
#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "flow/StateManager.h"
#include "game/AITurnState.h"
#include "game/KifuRecorder.h"
#include "platform/backend/headless/Headless.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "rules/Shogi.h"
#include "support/LogCapture.h"
#include "support/SceneQuery.h"
#include "view/DestinationView.h"
#include "view/HintView.h"
#include "view/PlayerView.h"
#include "view/ShogiView.h"

namespace GameTest {
namespace {

namespace fs = std::filesystem;
using PirotanShogi::Hint;
using PirotanShogi::HintView;
using Platform::Headless::step;

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

class HintTest : public GameSceneTest {
protected:
    HintView& View() { return Scene().GetHint().GetView(); }

    bool Press(int side) {
        Platform::MenuItemImage* button = View().GetButton(side);
        if (button == nullptr || !View().IsEnabled(side)) {
            return false;
        }
        TestSupport::tapNode(button);
        step(kFrame);
        return AdvanceUntil([&] { return View().IsMoveShown(); }, 2.0f);
    }

    // The engine's level-4 move for the side to move, searched here.
    ShogiEngine::Te LevelFourMove() {
        const int depth = Engine().maxDepth;
        Engine().maxDepth = Hint::kDepth;
        EXPECT_TRUE(Engine().CommandPosition());
        EXPECT_TRUE(Engine().CommandGo());
        Engine().maxDepth = depth;
        return Engine().bestTe;
    }

    // The scene positions the marks should sit on for `te` of side `side`.
    std::vector<Platform::Vec2> ExpectedMarks(const ShogiEngine::Te& te, int side) {
        std::vector<Platform::Vec2> at;
        PirotanShogi::ShogiView& view = Scene().GetShogiView();
        auto onBoard = [&](const Point& square) {
            return view.GetBoardSprite()->convertToWorldSpace(view.ShogiPointToPoint(square));
        };
        if (te.utu != 0) {
            const PirotanShogi::KomaType kind =
                PirotanShogi::ShogiUtil::ToShogiViewKomaType(te.koma);
            for (const auto& info : view.GetPlayerView(side)->GetHaveKomaInfos()) {
                if (info->koma.type == kind) {
                    at.push_back(info->sprite->getPosition());
                }
            }
        } else {
            at.push_back(onBoard(Point::FromEngineSquare(te.from)));
        }
        at.push_back(onBoard(Point::FromEngineSquare(te.to)));
        return at;
    }

    std::vector<Platform::Vec2> ShownMarks() {
        std::vector<Platform::Vec2> at;
        for (Platform::Sprite* mark : View().GetMarks()) {
            EXPECT_TRUE(TestSupport::SceneQuery::isShownOnScreen(mark));
            at.push_back(mark->getParent()->convertToWorldSpace(mark->getPosition()));
        }
        return at;
    }

    void ExpectSameMarks(const std::vector<Platform::Vec2>& a,
                         const std::vector<Platform::Vec2>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 0.5f) << i;
            EXPECT_NEAR(a[i].y, b[i].y, 0.5f) << i;
        }
    }
};

// On the 9x9 start and on positions of whole games, the hint marks exactly the engine's
// level-4 move for the side to move (a drop from the hand included) and names it in the
// balloon; the game itself goes on untouched.
TEST_F(HintTest, MarksTheLevelFourMove) {
    const std::vector<ShogiEngine::BenchPosition>& bench = ShogiEngine::BenchPositions();
    struct Case {
        const char* name;
        std::vector<std::string> moves;
    };
    const Case cases[] = {
        {"start", {}},
        {"middlegame", SplitMoves(bench[2].moves)},
        {"endgame, a drop", SplitMoves(bench[4].moves)},
    };
    bool sawDrop = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameChoice choice{BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 2};
        if (c.moves.empty()) {
            OpenAndStart(choice);
        } else {
            StoreGame(choice, c.moves);
            Reopen();
            ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
        }
        ASSERT_EQ(State(), InGame);
        const std::vector<std::string> before = Engine().moveHistory;
        const ShogiEngine::Te te = LevelFourMove();
        sawDrop = sawDrop || te.utu != 0;
        ASSERT_TRUE(Press(0));
        ExpectSameMarks(ShownMarks(), ExpectedMarks(te, 0));
        const DestinationView* balloon = Scene().GetShogiView().GetDestinationView();
        ASSERT_NE(balloon->GetLabel(), nullptr);
        const Point to = Point::FromEngineSquare(te.to);
        EXPECT_EQ(balloon->GetLabel()->getString().find("(" + std::to_string(9 - to.x)), 0u)
            << balloon->GetLabel()->getString();
        EXPECT_EQ(Engine().moveHistory, before);
        EXPECT_EQ(Scene().GetHint().Used(), 1);
        // Nothing more while it is shown; a touch anywhere takes it away.
        EXPECT_FALSE(View().IsEnabled(0));
        Platform::Headless::tap(Platform::Vec2(600, 40));
        step(kFrame);
        EXPECT_FALSE(View().IsMoveShown());
        EXPECT_EQ(balloon->GetLabel(), nullptr);
        EXPECT_TRUE(View().IsEnabled(0));
    }
    EXPECT_TRUE(sawDrop);
}

// The button works only while its player may move: not in the CPU's turn, a slide, the
// promotion question, the menu, the start or end banners, the result or the replay. In a
// two-player game each player has one, the top one turned, enabled on that player's turn.
TEST_F(HintTest, TheButtonWorksOnlyWhenItsPlayerMayMove) {
    const GameChoice choice{BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 1};
    StoreGame(choice, {"7g7f", "3c3d"});
    Reopen();
    ASSERT_EQ(State(), StartGame);
    EXPECT_FALSE(View().IsEnabled(0));
    EXPECT_EQ(View().GetButton(1), nullptr);
    ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
    step(kFrame);
    EXPECT_TRUE(View().IsEnabled(0));
    // The menu.
    ASSERT_TRUE(Tap(kMenuButton));
    EXPECT_EQ(State(), GameStateEnum::Menu);
    EXPECT_FALSE(View().IsEnabled(0));
    ASSERT_TRUE(Tap(kCloseButton));
    ASSERT_TRUE(AdvanceUntilState(InGame, 1.0f));
    step(kFrame);
    EXPECT_TRUE(View().IsEnabled(0));
    // The bishop takes into the zone (8h2b): the question, the slide, the CPU's turn.
    TapSquare(Point(1, 1));
    TapSquare(Point(7, 7));
    step(kFrame);
    ASSERT_EQ(State(), Decide);
    EXPECT_FALSE(View().IsEnabled(0));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kPromoteButton); }, 1.0f));
    ASSERT_TRUE(Tap(kPromoteButton));
    ASSERT_TRUE(AdvanceUntilState(GameStateEnum::MoveKoma, 1.0f));
    EXPECT_FALSE(View().IsEnabled(0));
    ASSERT_TRUE(AdvanceUntilState(AITurn, 1.0f));
    step(kFrame);
    EXPECT_FALSE(View().IsEnabled(0));
    ASSERT_TRUE(AdvanceUntilState(InGame, 6.0f));
    step(kFrame);
    EXPECT_TRUE(View().IsEnabled(0));
    // The end: banners, result, continue panel, replay.
    ASSERT_TRUE(Tap(kMenuButton));
    ASSERT_TRUE(Tap(kGiveUpButton));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
    ASSERT_TRUE(Tap(kDoButton));
    for (int i = 0; i < 60 * 9; ++i) {
        step(kFrame);
        ASSERT_FALSE(View().IsEnabled(0)) << "frame " << i << " state " << State();
    }
    Platform::Headless::tap(Platform::Vec2(320, 480));
    step(kFrame);
    // The replay hides the button: its own buttons stand there.
    ASSERT_TRUE(Tap(kCheckKifuButton));
    step(kFrame);
    EXPECT_FALSE(View().IsEnabled(0));
    EXPECT_FALSE(TestSupport::SceneQuery::isShownOnScreen(View().GetButton(0)));

    Open({BOARD_5, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1});
    ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
    ASSERT_NE(View().GetButton(1), nullptr);
    EXPECT_EQ(View().GetButton(1)->getRotation(), 180.0f);
    EXPECT_TRUE(View().IsEnabled(0));
    EXPECT_FALSE(View().IsEnabled(1));
    ASSERT_TRUE(PlayEngineMoveByTouch());
    ASSERT_TRUE(AdvanceUntilState(InGame, 2.0f));
    step(kFrame);
    EXPECT_FALSE(View().IsEnabled(0));
    EXPECT_TRUE(View().IsEnabled(1));
    const ShogiEngine::Te te = LevelFourMove();
    ASSERT_TRUE(Press(1));
    ExpectSameMarks(ShownMarks(), ExpectedMarks(te, 1));
}

// The hints used reach the result ("ヒント 2かい") and the record's header; the record's
// moves are those played.
TEST_F(HintTest, TheCountReachesTheResultAndTheRecord) {
    OpenAndStart({BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 1});
    ASSERT_TRUE(Press(0));
    Platform::Headless::tap(Platform::Vec2(600, 40));
    step(kFrame);
    ASSERT_TRUE(Press(0));
    EXPECT_EQ(Scene().GetHint().Used(), 2);
    ASSERT_TRUE(Tap(kMenuButton));
    ASSERT_TRUE(Tap(kGiveUpButton));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
    ASSERT_TRUE(Tap(kDoButton));
    ASSERT_TRUE(AdvanceUntil(
        [&] { return !TestSupport::SceneQuery().shownByText("ヒント 2かい").empty(); }, 10.0f));
    const std::string folder = PirotanShogi::KifuRecorder::RecordFolder();
    auto record = [&] {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        return std::string();
    };
    ASSERT_TRUE(AdvanceUntil([&] { return !record().empty(); }, 4.0f));
    EXPECT_NE(record().find("#ヒント：2回\n手数----"), std::string::npos) << record();
    EXPECT_NE(record().find("   1 投了\n"), std::string::npos) << record();
}

// A won position where no capture of the king stands this move: the hint shows the first
// move of the forced win, and a child who taps the marks it shows wins the game.
TEST_F(HintTest, AWonPositionWithoutACaptureShowsTheWinningMove) {
    StoreGame({BOARD_5, GameSettings::VS_CPU, GameSettings::SENTE, 1},
              SplitMoves("2e4c 5a5d 4e5d P*5a 3e4d 5a5b 4d3e 5b5c 5d5c 1b1c"));
    Reopen();
    ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
    Point from;
    Point to;
    ASSERT_FALSE(Board().FindKingCapture(from, to));
    TestSupport::LogCapture log;
    for (int move = 0; move < 8 && Board().result == PirotanShogi::Shogi::RESULT_NONE; ++move) {
        SCOPED_TRACE(move);
        ASSERT_TRUE(Press(0));
        const std::vector<Platform::Vec2> marks = ShownMarks();
        ASSERT_EQ(marks.size(), 2u);
        for (const Platform::Vec2& at : marks) {
            Platform::Headless::tap(at);
            step(kFrame);
        }
        if (State() == Decide) {
            ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kPromoteButton); }, 1.0f));
            ASSERT_TRUE(Tap(kPromoteButton));
        }
        ASSERT_TRUE(AdvanceUntil([&] { return State() == InGame || State() == GameOver; }, 8.0f));
        step(kFrame);
    }
    EXPECT_EQ(Board().result, PirotanShogi::Shogi::RESULT_1P_WIN);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("no move to suggest"), std::string::npos) << line;
    }
}

// Leaving the game while a hint is searched stops that search; nothing is shown on return.
TEST_F(HintTest, LeavingTheGameStopsTheHintsSearch) {
    m_timing.waitInFrame = false;
    OpenAndStart({BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 1});
    TestSupport::tapNode(View().GetButton(0));
    step(kFrame);
    ASSERT_TRUE(Scene().GetHint().IsSearching());
    EXPECT_FALSE(View().IsEnabled(0));
    Platform::Headless::enterBackground();
    EXPECT_FALSE(Scene().GetHint().IsSearching());
    Platform::Headless::enterForeground();
    Advance(1.0f);
    EXPECT_FALSE(View().IsMoveShown());
    EXPECT_TRUE(View().IsEnabled(0));
    EXPECT_EQ(Scene().GetHint().Used(), 0);
}

} // namespace
} // namespace GameTest
