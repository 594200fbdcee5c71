#include "GameTestSupport.h"

#include <string>
#include <vector>

#include "engine/CShogiEngine.h"
#include "platform/backend/headless/Headless.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "rules/Player.h"
#include "support/LogCapture.h"
#include "view/MenuView.h"
#include "view/ShogiView.h"

namespace GameTest {
namespace {

using PirotanShogi::KomaType;
using Platform::Headless::step;

const char* const kPutKoma = "sound/se/se_put_koma.wav";

std::vector<std::string>& History() {
    return ShogiEngine::CShogiEngine::GetInstance().moveHistory;
}

// 5 x 5 for two players. After these moves the bottom bishop stands on (4, 7), one diagonal
// step from the top bishop on (5, 8) in the bottom player's promotion row.
const std::vector<std::string> kBishopBeforeZone = {"2e5b", "1b1c"};
// The bottom pawn on (4, 7), under the top rook on (4, 8): the capture promotes by force.
const std::vector<std::string> kPawnBeforeLastRow = {"5d5c", "1b1c", "5c5b", "1c1d"};

class TurnLoopTest : public GameSceneTest {
protected:
    void Resume(const GameChoice& choice, const std::vector<std::string>& moves) {
        StoreGame(choice, moves);
        Reopen();
        ASSERT_TRUE(AdvanceUntil([&] { return State() != StartGame; }, 7.0f));
    }
};

// Promotion is optional: the question is asked, the answer decides the piece that arrives and
// the record, and the question is gone afterwards.
TEST_F(TurnLoopTest, PromotionQuestionAnsweredYesOrNo) {
    struct Case {
        const char* button;
        int parameter;
        KomaType arrives;
        const char* recorded;
    };
    const Case cases[] = {
        {kPromoteButton, 1, PirotanShogi::Uma, "5b4a+"},
        {kStayButton, 0, PirotanShogi::Kaku, "5b4a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Resume(kTwoPlayers5x5, kBishopBeforeZone);
        TapMove(Point(4, 7), Point(5, 8));
        ASSERT_EQ(State(), Decide);
        EXPECT_TRUE(IsShown("narimasuka.png"));
        step(kFrame);
        EXPECT_EQ(State(), Decide); // asked again every frame until answered
        ASSERT_TRUE(Tap(c.button));
        step(kFrame);
        EXPECT_EQ(State(), GameStateEnum::MoveKoma);
        EXPECT_EQ(Scene().GetStateManager().GetParameter(), c.parameter);
        EXPECT_FALSE(IsShown("narimasuka.png"));
        ASSERT_TRUE(AdvanceUntilState(InGame, 0.5f));
        EXPECT_EQ(Board().GetKomaType(Point(5, 8)), c.arrives);
        EXPECT_EQ(Board().GetKomaType(Point(4, 7)), PirotanShogi::None);
        EXPECT_EQ(History().back(), c.recorded);
        EXPECT_EQ(Board().turn, 3);
    }
}

// In a game of two players the question turns to face the top player when it is theirs, and
// its buttons answer where that player sees them.
TEST_F(TurnLoopTest, TheTopPlayersPromotionQuestionFacesThem) {
    Resume(kTwoPlayers5x5, {"5d5c", "4a1d", "5c5b"});
    TapMove(Point(8, 5), Point(7, 4)); // the top bishop takes the bottom one in its zone
    ASSERT_EQ(State(), Decide);
    Platform::Node* root = Scene().GetShogiView().GetNariDialog()->GetRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getRotation(), 180.0f);
    ASSERT_TRUE(Tap(kPromoteButton));
    step(kFrame);
    ASSERT_TRUE(AdvanceUntilState(InGame, 0.5f));
    EXPECT_EQ(History().back(), "1d2e+");
}

// A pawn reaching the last row promotes without a question.
TEST_F(TurnLoopTest, ForcedPromotionAsksNothing) {
    Resume(kTwoPlayers5x5, kPawnBeforeLastRow);
    TapMove(Point(4, 7), Point(4, 8));
    EXPECT_EQ(State(), GameStateEnum::MoveKoma);
    EXPECT_EQ(Scene().GetStateManager().GetParameter(), 0);
    EXPECT_FALSE(IsShown("narimasuka.png"));
    ASSERT_TRUE(AdvanceUntilState(InGame, 0.5f));
    EXPECT_EQ(Board().GetKomaType(Point(4, 8)), PirotanShogi::To);
    EXPECT_EQ(History().back(), "5b5a+");
    EXPECT_EQ(Board().GetPlayer(0).GetHaveKomaMap().at(PirotanShogi::Hisya), 1);
}

// A piece in hand dropped by two taps, and by a drag over the board that ends elsewhere (also
// one that begins beside the board).
TEST_F(TurnLoopTest, DropByTapAndByDrag) {
    struct Case {
        const char* name;
        bool drag;
        Point pressed; // (-1, -1): beside the board, where the scene still claims the touch
        Point dropped;
    };
    const Case cases[] = {
        {"tap", false, Point(5, 6), Point(5, 6)},
        {"drag", true, Point(5, 5), Point(6, 6)},
        {"drag from beside the board", true, Point(-1, -1), Point(5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resume(kTwoPlayers5x5, kRookInHand);
        const Platform::Vec2 hand = HandPoint(0, PirotanShogi::Hisya);
        ASSERT_NE(hand.x, -1.0f);
        Platform::Headless::tap(hand);
        step(kFrame);
        ClearSounds();
        if (c.drag && c.pressed.IsNone()) {
            const Platform::Vec2 to = SquarePoint(c.dropped);
            Platform::Headless::drag(Platform::Vec2(10, to.y), to, 6, kFrame);
            step(kFrame);
        } else if (c.drag) {
            DragSquares(c.pressed, c.dropped);
        } else {
            TapSquare(c.dropped);
        }
        EXPECT_EQ(State(), InGame);
        EXPECT_EQ(Board().GetKomaType(c.dropped), PirotanShogi::Hisya);
        if (c.drag && !c.pressed.IsNone()) {
            EXPECT_EQ(Board().GetKomaType(c.pressed), PirotanShogi::None);
        }
        EXPECT_EQ(Board().GetPlayer(0).GetHaveKomaMap().at(PirotanShogi::Hisya), 0);
        EXPECT_EQ(HandPoint(0, PirotanShogi::Hisya).x, -1.0f); // gone from the hand view
        EXPECT_EQ(History().back(), "R*" + c.dropped.ToUSIPositionString());
        EXPECT_EQ(Board().turn, 7);
        EXPECT_GE(CountPlayed(kPutKoma), 1);
        EXPECT_NE(Scene().GetShogiView().GetKomaSprite(c.dropped), nullptr);
        // The top player is to move: only that player's menu button works.
        EXPECT_TRUE(Scene().GetMenuView().GetItem(1)->isEnabled());
        EXPECT_FALSE(Scene().GetMenuView().GetItem(0)->isEnabled());
    }
}

// The CPU takes the king as it makes every move: the slide with its sound, the capturing
// piece on the king's square, then the end banner; the replay steps through the capture too.
TEST_F(TurnLoopTest, TheCpuTakingTheKingIsShownAndReplayed) {
    Resume({BOARD_4, GameSettings::VS_CPU, GameSettings::SENTE, 1}, {"4d4c", "2a2b", "4c4b"});
    ASSERT_EQ(State(), AITurn);
    ClearSounds();
    ASSERT_TRUE(AdvanceUntil([&] { return State() != AITurn; }, 3.2f));
    ASSERT_EQ(State(), GameStateEnum::MoveKoma);
    EXPECT_FALSE(IsShown("taikyokusyuryo.png"));
    ASSERT_TRUE(AdvanceUntilState(GameOver, 0.5f));
    EXPECT_EQ(Board().result, PirotanShogi::Shogi::RESULT_2P_WIN);
    EXPECT_EQ(History().back(), "4a4b");
    EXPECT_EQ(CountPlayed(kPutKoma), 1);
    Platform::Sprite* taker = Scene().GetShogiView().GetKomaSprite(Point(5, 7));
    ASSERT_NE(taker, nullptr);
    EXPECT_EQ(taker->getSpriteFrameName(), "sgl05.png"); // the CPU's silver, not the king
    EXPECT_EQ(taker->getRotation(), 180.0f);
    Advance(1.0f);
    EXPECT_TRUE(IsShown("taikyokusyuryo.png"));

    // The replay starts at the capture and steps back through every move of the record.
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown("lose1p.png"); }, 8.0f));
    Platform::Headless::tap(Platform::Vec2(320, 480));
    step(kFrame);
    ASSERT_TRUE(Tap(kCheckKifuButton));
    EXPECT_EQ(Board().GetKomaType(Point(5, 7)), PirotanShogi::Gin);
    ASSERT_TRUE(Tap(kPrevButton));
    EXPECT_EQ(Board().GetKomaType(Point(5, 7)), PirotanShogi::Ou); // the king before it
    int steps = 1;
    while (Tap(kPrevButton)) {
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    while (Tap(kNextButton)) {
        --steps;
    }
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(Board().GetKomaType(Point(5, 7)), PirotanShogi::Gin);
}

// A CPU move that the board model refuses ends the game once, with one log line, instead of
// a search on every frame.
TEST_F(TurnLoopTest, CpuMoveTheBoardRefusesEndsTheGameOnce) {
    OpenAndStart({BOARD_4, GameSettings::VS_CPU, GameSettings::GOTE, 1});
    ASSERT_EQ(State(), AITurn);
    // The board model loses the CPU's pieces; the engine still has them.
    for (int x = 5; x <= 8; ++x) {
        Board().SetKoma(Point(x, 8), PirotanShogi::Koma());
    }
    const size_t recorded = History().size();
    size_t lines = 0;
    {
        TestSupport::LogCapture log;
        Advance(4.0f);
        for (const std::string& line : log.lines()) {
            lines += line.rfind("AITurnState: ", 0) == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(State(), GameOver);
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(History().size(), recorded);
    EXPECT_EQ(Board().result, PirotanShogi::Shogi::RESULT_NONE);
}

} // namespace
} // namespace GameTest
