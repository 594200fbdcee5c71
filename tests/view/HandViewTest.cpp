#include "tests/view/ViewTestSupport.h"

#include <algorithm>

#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/SceneQuery.h"
#include "support/board/BoardText.h"
#include "view/CheckSignView.h"
#include "view/MoveKomaController.h"
#include "view/PlayerView.h"
#include "view/ShogiViewHelper.h"

using namespace PirotanShogi;
using ViewTest::BoardScreen;

namespace {

// Kings only, so that the hands are the only pieces outside the board.
const char* const kKings = ". . . . k . . . .\n"
                           ". . . . . . . . .\n"
                           ". . . . . . . . .\n"
                           ". . . . . . . . .\n"
                           ". . . . . . . . .\n"
                           ". . . . . . . . .\n"
                           ". . . . . . . . .\n"
                           ". . . . . . . . .\n"
                           ". . . . K . . . .\n";

class HandViewTest : public BoardScreen {
protected:
    PlayerView& Hand(int index) { return *m_view->GetPlayerView(index); }
    Platform::Vec2 HandPiece(int index, size_t slot) {
        return Hand(index).GetHaveKomaInfos().at(slot)->sprite->getPosition();
    }
};

// Two players: the board stands at y = 480 on the 640 x 960 window: the bottom hand runs from
// x = 150 to the right at y = 110, the top hand from x = 490 to the left at y = 850, upside
// down.
TEST_F(HandViewTest, HandsShowTheKindsHeldInOrderWithTheirCounts) {
    StartPosition(BOARD_9, kKings, "RPP", "BGG");
    struct Expected {
        int index;
        size_t slot;
        const char* frame;
        const char* count;
        Platform::Vec2 position;
    };
    const Expected expected[] = {
        {0, 0, "sgl08.png", "2", {150, 110}},
        {0, 1, "sgl02.png", "1", {220, 110}},
        {1, 0, "sgl04.png", "2", {490, 850}},
        {1, 1, "sgl03.png", "1", {420, 850}},
    };
    for (int index : {0, 1}) {
        EXPECT_EQ(Hand(index).GetHaveKomaInfos().size(), 2u);
    }
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.frame);
        const auto& info = *Hand(e.index).GetHaveKomaInfos().at(e.slot);
        Platform::Sprite* sprite = info.sprite;
        EXPECT_EQ(sprite->getSpriteFrameName(), e.frame);
        EXPECT_EQ(sprite->getParent(), m_layer);
        EXPECT_EQ(sprite->getLocalZOrder(), 1);
        EXPECT_EQ(sprite->getPosition(), e.position);
        EXPECT_FLOAT_EQ(sprite->getScale(), 0.9f);
        EXPECT_FLOAT_EQ(sprite->getRotation(), e.index == 0 ? 0.0f : 180.0f);
        EXPECT_FALSE(info.koma.isSente);
        // The count: its badge over the piece's lower right corner (as the holder sees it),
        // its centre inside the piece, the badge reaching no neighbouring piece.
        ASSERT_EQ(sprite->getChildrenCount(), 1u);
        auto* badge = dynamic_cast<Platform::Sprite*>(sprite->getChildren()[0]);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->getSpriteFrameName(), std::string("hand_count_") + e.count + ".png");
        const Platform::Rect piece = TestSupport::SceneQuery::boxInScene(sprite);
        const Platform::Rect box = TestSupport::SceneQuery::boxInScene(badge);
        const Platform::Vec2 centre = TestSupport::SceneQuery::centreInScene(badge);
        EXPECT_TRUE(piece.containsPoint(centre));
        const float towardsRight = e.index == 0 ? 1.0f : -1.0f;
        EXPECT_GT((centre.x - e.position.x) * towardsRight, piece.size.width * 0.3f);
        EXPECT_LT((centre.y - e.position.y) * towardsRight, -piece.size.height * 0.3f);
        EXPECT_GE(box.size.width, 30.0f); // large enough to read at 480 x 800
        EXPECT_LT(box.getMaxX(), e.position.x + 70 - piece.size.width / 2);
        EXPECT_GT(box.getMinX(), e.position.x - 70 + piece.size.width / 2);
        // The touch rectangle covers the piece as drawn, rotated or not.
        EXPECT_TRUE(info.touchRect.containsPoint(e.position));
        EXPECT_NEAR(info.touchRect.size.width, sprite->getContentSize().width * 0.9f, 0.01f);
    }
}

// Every count a hand can hold has its badge; a count beyond the pictures is still shown, as
// dark text on the light mat, and said in the log.
TEST_F(HandViewTest, CountsBeyondTheBadgePicturesAreShownAsText) {
    StartPosition(BOARD_9, kKings, "", ""); // the pictures of the game screen loaded
    for (int count : {1, 9, 18}) {
        Platform::Sprite* piece = Platform::Sprite::createWithSpriteFrameName("sgl08.png");
        ASSERT_NE(piece, nullptr);
        PlayerView::AddCountBadge(piece, count);
        auto* badge = dynamic_cast<Platform::Sprite*>(piece->getChildren().at(0));
        ASSERT_NE(badge, nullptr) << count;
        EXPECT_EQ(badge->getSpriteFrameName(), "hand_count_" + std::to_string(count) + ".png");
    }
    TestSupport::LogCapture logs;
    Platform::Sprite* piece = Platform::Sprite::createWithSpriteFrameName("sgl08.png");
    PlayerView::AddCountBadge(piece, 19);
    auto* label = dynamic_cast<Platform::Label*>(piece->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "19");
    const Platform::Color3B colour = label->getColor();
    EXPECT_LT(colour.r + colour.g + colour.b, 3 * 128);
    EXPECT_EQ(logs.count("no badge picture for 19"), 1u);
}

TEST_F(HandViewTest, TurnIndicatorsFollowTheModeAndTheSideToMove) {
    struct Case {
        GameSettings::GameMode mode;
        GameSettings::Turn turn;
        const char* bottom;
        const char* top;
    };
    const Case cases[] = {
        {GameSettings::VS_CPU, GameSettings::SENTE, "sente.png", "gote.png"},
        {GameSettings::VS_CPU, GameSettings::GOTE, "gote.png", "sente.png"},
        {GameSettings::VS_2PLAYER, GameSettings::SENTE, "sente.png", "gote.png"},
        {GameSettings::VS_2PLAYER, GameSettings::GOTE, "sente.png", "gote.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bottom) + (c.mode == GameSettings::VS_CPU ? " cpu" : " 2p"));
        m_view->Finalize();
        StartGame(BOARD_9, {}, c.mode, c.turn);
        ASSERT_EQ(Hand(0).GetIndicators().size(), 1u);
        ASSERT_EQ(Hand(1).GetIndicators().size(), 1u);
        Platform::Sprite* bottom = Hand(0).GetIndicators()[0];
        Platform::Sprite* top = Hand(1).GetIndicators()[0];
        EXPECT_EQ(bottom->getSpriteFrameName(), c.bottom);
        EXPECT_EQ(top->getSpriteFrameName(), c.top);
        // Nearest the board in each player's button stack.
        EXPECT_EQ(bottom->getPosition(), Platform::Vec2(60, 124));
        // Against the CPU its label stands by its hand and faces the child.
        const bool cpu = c.mode == GameSettings::VS_CPU;
        EXPECT_EQ(top->getPosition(), cpu ? Platform::Vec2(586, 900) : Platform::Vec2(580, 836));
        EXPECT_FLOAT_EQ(top->getRotation(), cpu ? 0.0f : 180.0f);
        EXPECT_FLOAT_EQ(bottom->getScale(), 0.25f);
        EXPECT_EQ(Hand(0).GetLayer()->getLocalZOrder(), 110);
    }
}

// The indicator of the player not to move is at 70 percent; a move hands the darkening over,
// and redrawing never leaves a second indicator behind.
TEST_F(HandViewTest, IndicatorOfThePlayerNotToMoveIsDarkened) {
    StartGame(BOARD_9);
    const Platform::Color3B full(255, 255, 255);
    const Platform::Color3B dark(178, 178, 178);
    EXPECT_EQ(Hand(0).GetIndicators()[0]->getColor(), full);
    EXPECT_EQ(Hand(1).GetIndicators()[0]->getColor(), dark);
    Tap(Point(2, 2));
    Tap(Point(2, 3));
    CommitMove();
    EXPECT_EQ(Hand(0).GetIndicators()[0]->getColor(), dark);
    EXPECT_EQ(Hand(1).GetIndicators()[0]->getColor(), full);
    for (int i = 0; i < 5; ++i) {
        m_view->RefreshHaveKoma();
        m_view->redraw();
    }
    TestSupport::SceneQuery query(m_layer);
    EXPECT_EQ(query.byPicture("sente.png").size(), 1u);
    EXPECT_EQ(query.byPicture("gote.png").size(), 1u);
}

TEST_F(HandViewTest, ChoosingAndDroppingAPieceInHand) {
    StartPosition(BOARD_9, kKings, "PR", "G");
    MoveKomaController& controller = *m_view->GetController();
    // Choose the pawn: a hand cursor over it.
    TapAt(HandPiece(0, 0));
    ASSERT_NE(Hand(0).GetCursor(), nullptr);
    EXPECT_EQ(Hand(0).GetCursor()->getPosition(), HandPiece(0, 0));
    EXPECT_EQ(Hand(0).GetCursor()->getLocalZOrder(), 100);
    EXPECT_EQ(Hand(0).GetCursor()->getOpacity(), 128);
    EXPECT_EQ(controller.GetSelectedHaveKoma().type, Fu);
    // The rook instead, then the pawn again: each touch chooses the piece touched.
    TapAt(HandPiece(0, 1));
    EXPECT_EQ(controller.GetSelectedHaveKoma().type, Hisya);
    TapAt(HandPiece(0, 0));
    EXPECT_EQ(controller.GetSelectedHaveKoma().type, Fu);
    EXPECT_EQ(TestSupport::SceneQuery(m_layer).byPicture("cursor.png").size(), 1u);
    // The chosen piece once more: the choice goes.
    TapAt(HandPiece(0, 0));
    EXPECT_FALSE(controller.HasSelectedHaveKoma());
    EXPECT_EQ(Hand(0).GetCursor(), nullptr);
    // Beside every piece in hand: the choice goes too.
    TapAt(HandPiece(0, 1));
    TapAt(Platform::Vec2(600, 100));
    EXPECT_FALSE(controller.HasSelectedHaveKoma());
    EXPECT_EQ(Hand(0).GetCursor(), nullptr);
    // The other player's hand does not answer on the bottom player's turn, and the touch
    // drops the current choice.
    TapAt(HandPiece(0, 0));
    TapAt(HandPiece(1, 0));
    EXPECT_FALSE(controller.HasSelectedHaveKoma());
    EXPECT_EQ(Hand(1).GetCursor(), nullptr);
    EXPECT_EQ(Hand(0).GetCursor(), nullptr);
}

// On the top player's turn the upside-down hand answers its own touches.
TEST_F(HandViewTest, TopPlayerChoosesFromTheTopHand) {
    StartPosition(BOARD_9, kKings, "P", "GB", 1);
    TapAt(HandPiece(1, 1));
    EXPECT_EQ(m_view->GetController()->GetSelectedHaveKoma().type, Kaku);
    ASSERT_NE(Hand(1).GetCursor(), nullptr);
    Tap(Point(3, 3));
    EXPECT_EQ(m_shogi.GetKoma(Point(3, 3)).type, Kaku);
    EXPECT_FALSE(m_shogi.GetKoma(Point(3, 3)).isSente);
    EXPECT_FLOAT_EQ(m_view->GetKomaSprite(Point(3, 3))->getRotation(), 180.0f);
    ASSERT_EQ(Hand(1).GetHaveKomaInfos().size(), 1u);
    EXPECT_EQ(Hand(1).GetHaveKomaInfos()[0]->sprite->getPosition(), Platform::Vec2(490, 850));
}

} // namespace

namespace {

// Where the board picture shows the centres of `squares`, as the marks stand.
std::vector<Platform::Vec2> Sorted(std::vector<Platform::Vec2> points) {
    std::sort(points.begin(), points.end(), [](const Platform::Vec2& a, const Platform::Vec2& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return points;
}

} // namespace

// A piece in hand, once touched, marks every square it may be dropped on: exactly the rules'
// drops, which leave out the files of the side's own pawns and the rows it could never leave.
TEST_F(HandViewTest, APieceInHandMarksEverySquareItMayBeDroppedOn) {
    struct Case {
        const char* name;
        BoardType board;
        const char* rows;
        const char* hand1P;
        const char* hand2P;
        int turn;
        size_t slot;
        size_t marks; // counted by hand
    };
    const char* const nine = ". . . . k . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . . . . . .\n"
                             "P . . . . . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . K . . . .\n";
    const char* const five = "# # # # k . . . .\n"
                             "# # # # . . . . .\n"
                             "# # # # . . . . .\n"
                             "# # # # . . . . .\n"
                             "# # # # . . . . K\n"
                             "# # # # # # # # #\n"
                             "# # # # # # # # #\n"
                             "# # # # # # # # #\n"
                             "# # # # # # # # #\n";
    const char* const four = "# # # # # k . . .\n"
                             "# # # # # . . . .\n"
                             "# # # # # . . . .\n"
                             "# # # # # . . . K\n"
                             "# # # # # # # # #\n"
                             "# # # # # # # # #\n"
                             "# # # # # # # # #\n"
                             "# # # # # # # # #\n"
                             "# # # # # # # # #\n";
    const Case kCases[] = {
        // 1P's pawn on file 9: the other 8 files, rows 2..9, less the king's square.
        {"pawn: second pawn and last row", BOARD_9, nine, "P", "", 0, 0, 8 * 8 - 1},
        // 2P's knight: rows 3..9 of its view (7 rows), less the king and the pawn.
        {"top player's knight: last two rows", BOARD_9, nine, "", "N", 1, 0, 7 * 9 - 2},
        // 1P's lance on 5x5: not the top row; 4 rows of 5 less 1P's king.
        {"lance on 5x5: last row", BOARD_5, five, "L", "", 0, 0, 4 * 5 - 1},
        // A gold goes on any empty square.
        {"gold on 4x4", BOARD_4, four, "G", "", 0, 0, 16 - 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StartPosition(c.board, c.rows, c.hand1P, c.hand2P, c.turn);
        const int side = c.turn % 2;
        TapAt(HandPiece(side, c.slot));
        MoveKomaController& controller = *m_view->GetController();
        ASSERT_TRUE(controller.HasSelectedHaveKoma());
        std::vector<Platform::Vec2> expected;
        const ShogiViewHelper helper(&m_shogi, m_view->GetBoardSprite(), m_view.get());
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                if (m_shogi.CanPutHaveKoma(Point(x, y), controller.GetSelectedHaveKoma().type,
                                           side == 0)) {
                    expected.push_back(helper.GetGridDrawPosition(Point(x, y)));
                }
            }
        }
        std::vector<Platform::Vec2> marked;
        for (Platform::Sprite* mark : controller.GetDropMarks()) {
            EXPECT_EQ(mark->getSpriteFrameName(), "mark_movable.png");
            marked.push_back(mark->getPosition());
        }
        EXPECT_EQ(marked.size(), c.marks);
        EXPECT_EQ(Sorted(marked), Sorted(expected));
        // Letting the piece go takes the marks away.
        TapAt(HandPiece(side, c.slot));
        EXPECT_TRUE(controller.GetDropMarks().empty());
    }
    // Dropping it does too.
    TapAt(HandPiece(0, 0));
    ASSERT_FALSE(m_view->GetController()->GetDropMarks().empty());
    Tap(Point(6, 6));
    EXPECT_EQ(m_shogi.GetKomaType(Point(6, 6)), Kin);
    EXPECT_TRUE(m_view->GetController()->GetDropMarks().empty());
    EXPECT_EQ(CountOnBoard("mark_movable.png"), 0u);
}

// 「おうて！」 shows by the king of the side to move while it is attacked, with a sound, facing
// that player; it goes once the king is safe.
TEST_F(HandViewTest, TheCheckSignShowsByTheAttackedKingAndGoes) {
    const char* const rows = ". . . . k . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . r . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . R . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . . . . . .\n"
                             ". . . . K . . . .\n";
    StartPosition(BOARD_9, rows, "", "", 0);
    EXPECT_FALSE(m_view->GetCheckSign()->IsShown()); // the bottom rook stands between
    PlayedEffects();
    // The top rook takes the bottom one: now the bottom king is attacked, upright.
    StartPosition(BOARD_9, rows, "", "", 1);
    Tap(Point(4, 5));
    Tap(Point(4, 3));
    CommitMove();
    ASSERT_TRUE(m_view->GetCheckSign()->IsShown());
    EXPECT_FLOAT_EQ(m_view->GetCheckSign()->GetSign()->getRotation(), 0.0f);
    EXPECT_FALSE(TestSupport::SceneQuery(m_layer).byText("おうて！").empty());
    const std::vector<std::string> effects = PlayedEffects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "sound/se/se_oute.wav"), effects.end());
    // The king steps aside: safe, the sign goes.
    Tap(Point(4, 0));
    Tap(Point(3, 0));
    CommitMove();
    EXPECT_FALSE(m_view->GetCheckSign()->IsShown());

    // The top king in check (the bottom silver took the pawn beside it, on 4x4): turned for
    // the top player of a two-player game, upright against the CPU (every sign faces the
    // child), and on the top side of the king.
    for (const auto& [mode, degrees] :
         {std::pair{GameSettings::VS_2PLAYER, 180.0f}, std::pair{GameSettings::VS_CPU, 0.0f}}) {
        SCOPED_TRACE(mode);
        m_view->Finalize();
        StartGame(BOARD_4, {"1d1c", "3a3b", "1c1b"}, mode);
        PlayedEffects();
        m_view->RefreshHaveKoma();
        const CheckSignView& sign = *m_view->GetCheckSign();
        ASSERT_TRUE(sign.IsShown());
        EXPECT_FLOAT_EQ(sign.GetSign()->getRotation(), degrees);
        EXPECT_GT(sign.GetSign()->getPosition().y, m_view->ShogiPointToPoint(Point(8, 8)).y);
        EXPECT_EQ(PlayedEffects(), std::vector<std::string>{"sound/se/se_oute.wav"});
    }
}
