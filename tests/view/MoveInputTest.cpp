#include "tests/view/ViewTestSupport.h"

#include <map>

#include "engine/CShogiEngine.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "view/DestinationView.h"
#include "view/KomaView.h"
#include "view/MoveKomaController.h"
#include "view/PlayerView.h"

using namespace PirotanShogi;
using ViewTest::BoardScreen;

namespace {

constexpr const char* kPutKoma = "sound/se/se_put_koma.wav";

// A 9 x 9 position text from a few pieces (letters as in BoardText.h); kings at (0, 0) and
// (8, 8) unless given.
std::string Position(std::map<std::pair<int, int>, std::string> pieces) {
    pieces.emplace(std::make_pair(0, 0), "K");
    pieces.emplace(std::make_pair(8, 8), "k");
    std::string text;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            const auto found = pieces.find({x, y});
            text += found != pieces.end() ? found->second : ".";
            text += x < 8 ? " " : "\n";
        }
    }
    return text;
}

class MoveInputTest : public BoardScreen {
protected:
    MoveKomaController& Controller() { return *m_view->GetController(); }
    std::vector<Point> MarkedSquares() {
        std::vector<Point> squares;
        for (Platform::Sprite* mark : Controller().GetMovableMarks()) {
            for (int y = 0; y < 9; ++y) {
                for (int x = 0; x < 9; ++x) {
                    if (m_view->ShogiPointToPoint(Point(x, y)) == mark->getPosition()) {
                        squares.push_back(Point(x, y));
                    }
                }
            }
        }
        return squares;
    }
};

// Tap the pawn on 7g, then the marked square: the move is registered on the second release
// and the animation state begins; committing it redraws the board and hands over the turn.
TEST_F(MoveInputTest, TapAPieceThenItsMarkedSquare) {
    StartGame(BOARD_9);
    Tap(Point(2, 2));
    EXPECT_EQ(Controller().GetSelectedKomaPoint(), Point(2, 2));
    ASSERT_NE(Controller().GetCursor(), nullptr);
    EXPECT_EQ(Controller().GetCursor()->getPosition(), m_view->ShogiPointToPoint(Point(2, 2)));
    EXPECT_EQ(Controller().GetCursor()->getLocalZOrder(), 10);
    EXPECT_EQ(Controller().GetCursor()->getOpacity(), 128);
    EXPECT_EQ(MarkedSquares(), std::vector<Point>{Point(2, 3)});
    EXPECT_TRUE(m_entered.empty());

    Tap(Point(2, 3));
    EXPECT_EQ(m_entered, std::vector<std::string>{"MoveKoma 0"});
    EXPECT_EQ(m_shogi.moveFrom, Point(2, 2));
    EXPECT_EQ(m_shogi.moveTo, Point(2, 3));
    EXPECT_FALSE(m_shogi.isMoveNari);
    // The selection stays on screen through the animation.
    EXPECT_EQ(CountOnBoard("cursor.png"), 1u);
    EXPECT_EQ(CountOnBoard("mark_movable.png"), 1u);

    CommitMove();
    EXPECT_EQ(m_view->GetKomaSprite(Point(2, 2)), nullptr);
    ASSERT_NE(m_view->GetKomaSprite(Point(2, 3)), nullptr);
    EXPECT_EQ(m_view->GetKomaSprite(Point(2, 3))->getSpriteFrameName(), "sgl08.png");
    EXPECT_EQ(CountOnBoard("cursor.png"), 0u);
    EXPECT_EQ(CountOnBoard("mark_movable.png"), 0u);
    EXPECT_FALSE(Controller().HasSelectedKoma());
    ASSERT_NE(m_view->GetLastMoveMark(), nullptr);
    EXPECT_EQ(m_view->GetLastMoveMark()->getPosition(), m_view->ShogiPointToPoint(Point(2, 3)));
    EXPECT_EQ(m_shogi.turn, 1);
    EXPECT_EQ(PlayedEffects(), std::vector<std::string>{kPutKoma});
}

TEST_F(MoveInputTest, PressAndReleaseOnAMarkedSquareIsOneMove) {
    StartGame(BOARD_9);
    Press(Point(2, 2));
    Release(Point(2, 3));
    EXPECT_EQ(m_entered, std::vector<std::string>{"MoveKoma 0"});
    EXPECT_EQ(m_shogi.moveTo, Point(2, 3));
}

// What a touch does to the selection, step by step.
TEST_F(MoveInputTest, SelectionRules) {
    StartGame(BOARD_9);
    // Releasing a selected piece on its own square keeps it selected.
    Tap(Point(2, 2));
    EXPECT_EQ(Controller().GetSelectedKomaPoint(), Point(2, 2));
    // Touching it again removes the selection.
    Tap(Point(2, 2));
    EXPECT_FALSE(Controller().HasSelectedKoma());
    EXPECT_EQ(CountOnBoard("cursor.png"), 0u);
    EXPECT_EQ(CountOnBoard("mark_movable.png"), 0u);
    // Another own piece while one is selected: nothing is selected; a second tap selects it.
    Tap(Point(2, 2));
    Tap(Point(3, 2));
    EXPECT_FALSE(Controller().HasSelectedKoma());
    Tap(Point(3, 2));
    EXPECT_EQ(Controller().GetSelectedKomaPoint(), Point(3, 2));
    Tap(Point(8, 8)); // off the marks: cleared
    // The opponent's pieces and empty squares select nothing.
    for (const Point& square : {Point(2, 6), Point(4, 4), Point(0, 8)}) {
        Tap(square);
        EXPECT_FALSE(Controller().HasSelectedKoma()) << square.x << "," << square.y;
    }
    // Off the board.
    Tap(Point(2, 2));
    TapAt(Platform::Vec2(5, 5));
    EXPECT_FALSE(Controller().HasSelectedKoma());
    EXPECT_TRUE(m_entered.empty());
}

// On the top player's turns empty and wall squares count as "own" to the rules; touching them
// still selects nothing.
TEST_F(MoveInputTest, TopPlayerTouchingEmptyOrWallSquaresSelectsNothing) {
    StartGame(BOARD_4, {"2d2c"});
    ASSERT_TRUE(m_shogi.Is2PTurn());
    // (6, 4) is a wall just below the 4 x 4 board, (6, 6) an empty square.
    for (const Point& square : {Point(6, 4), Point(6, 6), Point(1, 1)}) {
        Tap(square);
        EXPECT_FALSE(Controller().HasSelectedKoma()) << square.x << "," << square.y;
        EXPECT_EQ(CountOnBoard("cursor.png"), 0u);
    }
    Tap(Point(5, 8)); // the top player's silver
    EXPECT_EQ(Controller().GetSelectedKomaPoint(), Point(5, 8));
}

// Marks on the 4 x 4 board are 8 percent wider than high; the cursor is square.
TEST_F(MoveInputTest, MarksOfTheSmallestBoard) {
    StartGame(BOARD_4);
    Tap(Point(6, 5)); // the gold
    ASSERT_FALSE(Controller().GetMovableMarks().empty());
    for (Platform::Sprite* mark : Controller().GetMovableMarks()) {
        EXPECT_FLOAT_EQ(mark->getScaleX(), 2.16f);
        EXPECT_FLOAT_EQ(mark->getScaleY(), 2.0f);
        EXPECT_EQ(mark->getOpacity(), 128);
    }
    for (const Point& square : MarkedSquares()) {
        EXPECT_NE(m_shogi.GetKomaType(square), Wall);
    }
    EXPECT_FLOAT_EQ(Controller().GetCursor()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(Controller().GetCursor()->getScaleY(), 2.0f);
}

// The last-move mark gives way while a selection marks its square.
TEST_F(MoveInputTest, LastMoveMarkHidesUnderTheMarks) {
    StartGame(BOARD_9);
    m_shogi.lastMovePoint = Point(2, 3);
    m_view->DrawLastMovePosition();
    Tap(Point(2, 2));
    EXPECT_EQ(CountOnBoard("mark_last_move_position.png"), 0u);
    Tap(Point(2, 2));
    EXPECT_EQ(CountOnBoard("mark_last_move_position.png"), 1u);
    Tap(Point(3, 2)); // reaches (3, 3) only: the mark stays
    EXPECT_EQ(CountOnBoard("mark_last_move_position.png"), 1u);
}

TEST_F(MoveInputTest, PromotionQuestionOnlyWhenThereIsAChoice) {
    struct Case {
        const char* name;
        std::map<std::pair<int, int>, std::string> pieces;
        Point from, to;
        const char* state;
        bool asked;    // isCheckNari
        bool promoted; // the registered move promotes
    };
    const Case cases[] = {
        {"silver into the zone", {{{4, 5}, "S"}}, {4, 5}, {4, 6}, "Decide 0", true, false},
        {"silver out of the zone", {{{4, 6}, "S"}}, {4, 6}, {3, 5}, "Decide 0", true, false},
        {"pawn onto the last row", {{{4, 7}, "P"}}, {4, 7}, {4, 8}, "MoveKoma 0", true, true},
        {"knight two rows from the end", {{{4, 5}, "N"}}, {4, 5}, {3, 7}, "MoveKoma 0", true, true},
        {"king captured in the zone",
         {{{4, 7}, "P"}, {{4, 8}, "k"}, {{8, 8}, "."}},
         {4, 7},
         {4, 8},
         "MoveKoma 0",
         false,
         false},
        {"promoted piece", {{{4, 6}, "+P"}}, {4, 6}, {4, 7}, "MoveKoma 0", false, false},
        {"gold", {{{4, 5}, "G"}}, {4, 5}, {4, 6}, "MoveKoma 0", false, false},
        {"pawn below the zone", {{{4, 4}, "P"}}, {4, 4}, {4, 5}, "MoveKoma 0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_view->Finalize();
        m_entered.clear();
        StartPosition(BOARD_9, Position(c.pieces));
        Tap(c.from);
        Tap(c.to);
        EXPECT_EQ(m_entered, std::vector<std::string>{c.state});
        EXPECT_EQ(m_shogi.isCheckNari, c.asked);
        EXPECT_EQ(m_shogi.selectFrom, c.from);
        EXPECT_EQ(m_shogi.selectTo, c.to);
        if (c.asked) {
            EXPECT_EQ(m_shogi.nariPoint, c.to);
        }
        if (std::string(c.state) == "MoveKoma 0") {
            EXPECT_EQ(m_shogi.moveTo, c.to);
            EXPECT_EQ(m_shogi.isMoveNari, c.promoted);
        }
    }
}

// A piece in hand: chosen by touching it, refused on an illegal square without losing the
// choice, forgotten by a release there, dragged over the board, dropped.
TEST_F(MoveInputTest, DroppingAPieceFromTheHand) {
    StartPosition(BOARD_9, Position({{{4, 2}, "P"}}), "PP");
    PlayerView& hand = *m_view->GetPlayerView(0);
    ASSERT_EQ(hand.GetHaveKomaInfos().size(), 1u);
    const Platform::Vec2 pawnInHand = hand.GetHaveKomaInfos()[0]->sprite->getPosition();

    TapAt(pawnInHand);
    EXPECT_TRUE(Controller().HasSelectedHaveKoma());
    EXPECT_EQ(Controller().GetSelectedHaveKoma().type, Fu);
    ASSERT_NE(hand.GetCursor(), nullptr);
    EXPECT_EQ(hand.GetCursor()->getPosition(), pawnInHand);

    // Column 4 already holds an own pawn.
    Press(Point(4, 4));
    EXPECT_EQ(CountOnBoard("cursor.png"), 0u);
    EXPECT_TRUE(Controller().HasSelectedHaveKoma());
    Release(Point(4, 4));
    EXPECT_FALSE(Controller().HasSelectedHaveKoma());
    EXPECT_EQ(hand.GetCursor(), nullptr);

    TapAt(pawnInHand);
    Press(Point(3, 3));
    EXPECT_EQ(Controller().GetSelectedKomaPoint(), Point(3, 3));
    MoveTo(Point(4, 4)); // illegal: the cursor goes, the choice stays
    EXPECT_EQ(CountOnBoard("cursor.png"), 0u);
    EXPECT_TRUE(Controller().HasSelectedHaveKoma());
    MoveTo(Point(5, 4));
    ASSERT_EQ(CountOnBoard("cursor.png"), 1u);
    EXPECT_EQ(Controller().GetCursor()->getPosition(), m_view->ShogiPointToPoint(Point(5, 4)));
    PlayedEffects();
    const size_t historyBefore = ShogiEngine::CShogiEngine::GetInstance().moveHistory.size();
    Release(Point(5, 4));

    EXPECT_EQ(m_shogi.GetKoma(Point(5, 4)).type, Fu);
    EXPECT_TRUE(m_shogi.GetKoma(Point(5, 4)).isSente);
    ASSERT_NE(m_view->GetKomaSprite(Point(5, 4)), nullptr);
    EXPECT_EQ(m_shogi.GetPlayer(0).Count(Fu), 1);
    const auto& history = ShogiEngine::CShogiEngine::GetInstance().moveHistory;
    ASSERT_EQ(history.size(), historyBefore + 1);
    EXPECT_EQ(history.back(), "P*4e");
    EXPECT_EQ(m_entered, std::vector<std::string>{"InGame 0"});
    EXPECT_EQ(m_shogi.turn, 1);
    EXPECT_FALSE(Controller().HasSelectedHaveKoma());
    EXPECT_FALSE(Controller().HasSelectedKoma());
    EXPECT_EQ(CountOnBoard("cursor.png"), 0u);
    EXPECT_EQ(hand.GetCursor(), nullptr);
    EXPECT_EQ(m_view->GetLastMoveMark()->getPosition(), m_view->ShogiPointToPoint(Point(5, 4)));
    // Once by the drop, once by the end of the move.
    EXPECT_EQ(PlayedEffects(), (std::vector<std::string>{kPutKoma, kPutKoma}));
    EXPECT_EQ(m_view->GetDestinationView()->GetLabel(), nullptr);
}

} // namespace
