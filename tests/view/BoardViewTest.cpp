#include "tests/view/ViewTestSupport.h"

#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/SceneQuery.h"
#include "view/KomaView.h"
#include "view/PlayerView.h"
#include "view/ShogiViewHelper.h"

using namespace PirotanShogi;
using ViewTest::BoardScreen;

namespace {

class BoardViewTest : public BoardScreen {};

// The generated board pictures: 9 x 9 580 x 616, 4 x 4 572 x 572, 5 x 5 590 x 590,
// 5 x 6 506 x 598. Expected centres are worked out by hand from those sizes.
TEST_F(BoardViewTest, EachBoardTypeUsesItsPicturePitchAndSquareCentres) {
    struct Case {
        BoardType type;
        const char* picture;
        int gridWidth, gridHeight;
        float pieceScale;
        Point first, last;     // two corners of the playing area
        Point firstAt, lastAt; // their centres inside the board sprite
    };
    const Case cases[] = {
        {BOARD_9, "shogi_board.png", 60, 64, 1.0f, {0, 0}, {8, 8}, {50, 52}, {530, 564}},
        {BOARD_4, "4_4.png", 133, 133, 2.0f, {5, 5}, {8, 8}, {87, 86}, {486, 485}},
        {BOARD_5, "5_5.png", 110, 110, 1.74f, {4, 4}, {8, 8}, {75, 73}, {515, 513}},
        {BOARD_56, "5_6.png", 93, 93, 1.5f, {4, 3}, {8, 8}, {67, 66}, {439, 531}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        m_view->Finalize();
        StartGame(c.type);
        EXPECT_EQ(GetBoardFileName(c.type), c.picture);
        ASSERT_NE(m_view->GetBoardSprite(), nullptr);
        EXPECT_EQ(m_view->GetBoardSprite()->getSpriteFrameName(), c.picture);
        EXPECT_EQ(ShogiView::GRID_WIDTH, c.gridWidth);
        EXPECT_EQ(ShogiView::GRID_HEIGHT, c.gridHeight);
        EXPECT_FLOAT_EQ(KomaView::GetScale(m_shogi.Setup().boardType), c.pieceScale);
        EXPECT_EQ(m_view->GetKomaPosition(c.first), c.firstAt);
        EXPECT_EQ(m_view->GetKomaPosition(c.last), c.lastAt);
        // Two players: the board stands at the window centre, enlarged by 1.05.
        EXPECT_EQ(m_view->GetBoardPosition(), Platform::Vec2(320, 480));
        EXPECT_FLOAT_EQ(m_view->GetBoardSprite()->getScale(), 1.05f);
        EXPECT_EQ(m_view->GetBoardLayer()->getLocalZOrder(), 2);
    }
    EXPECT_EQ(GetBoardFileName(static_cast<BoardType>(7)), "");
}

// Every piece of the model, and nothing else, is drawn on its square: tagged x * 100 + y,
// z-order 11, the board's piece scale, the top side's pieces upside down one unit higher.
TEST_F(BoardViewTest, StartPositionsDrawEveryPieceOnItsSquare) {
    for (BoardType type : {BOARD_9, BOARD_4, BOARD_5, BOARD_56}) {
        SCOPED_TRACE(type);
        m_view->Finalize();
        StartGame(type);
        size_t pieces = 0;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const Point square(x, y);
                const Koma koma = m_shogi.GetKoma(square);
                Platform::Sprite* sprite = m_view->GetKomaSprite(square);
                if (koma.type == None || koma.type == Wall) {
                    EXPECT_EQ(sprite, nullptr) << x << "," << y;
                    continue;
                }
                ++pieces;
                ASSERT_NE(sprite, nullptr) << x << "," << y;
                EXPECT_EQ(sprite->getSpriteFrameName(), KomaView::GetSpriteFrameName(koma));
                EXPECT_EQ(sprite->getTag(), x * 100 + y);
                EXPECT_EQ(sprite->getLocalZOrder(), 11);
                EXPECT_FLOAT_EQ(sprite->getScale(), KomaView::GetScale(m_shogi.Setup().boardType));
                const Point centre = m_view->GetKomaPosition(square);
                EXPECT_FLOAT_EQ(sprite->getPositionX(), centre.x);
                EXPECT_FLOAT_EQ(sprite->getPositionY(), centre.y + (koma.isSente ? 1 : 2));
                EXPECT_FLOAT_EQ(sprite->getRotation(), koma.isSente ? 0.0f : 180.0f);
            }
        }
        // Pieces, and no marks yet: a fresh game has no last move.
        EXPECT_EQ(m_view->GetBoardSprite()->getChildrenCount(), pieces);
        EXPECT_EQ(m_view->GetLastMoveMark(), nullptr);
    }
}

TEST_F(BoardViewTest, KingsAndPiecesUseTheirFrames) {
    EXPECT_EQ(KomaView::GetSpriteFrameName(Koma(Ou, true)), "sgl11.png");
    EXPECT_EQ(KomaView::GetSpriteFrameName(Koma(Ou, false)), "sgl01.png");
    EXPECT_EQ(KomaView::CreateSprite(Koma(Wall, false), BOARD_9), nullptr);
}

// Scene points worked out from the 9 x 9 picture (580 x 616) on the 640 x 960 window: a point
// (lx, ly) of the unscaled board picture is touched at (lx + 30, ly + 232) against the CPU,
// where the board stands 60 above the centre; for two players it stands at the centre.
TEST_F(BoardViewTest, TouchWindowsOfTheFullBoard) {
    StartGame(BOARD_9, {}, GameSettings::VS_CPU);
    struct Case {
        int lx, ly;
        Point expected;
    };
    const Case cases[] = {
        {290, 308, {4, 4}},   // the picture's centre: the window centre raised by 60
        {288, 277, {4, 4}},   // just inside row 4 (276 < ly)
        {288, 276, {-1, -1}}, // row 3 ends at 275 and row 4 starts at 277
        {288, 341, {4, 5}},   {259, 308, {4, 4}}, // column 4: 289 +- 31
        {258, 308, {-1, -1}},                     // between columns 3 and 4
        {-4, 308, {0, 4}},                        // the wide edge column: 35 +- 40
        {-5, 308, {-1, -1}},  {506, 308, {7, 4}}, // columns 7 and 8 overlap: the lower column wins
        {583, 308, {8, 4}},   {584, 308, {-1, -1}}, {288, 21, {4, 0}},
        {288, 595, {4, 8}},   {288, 596, {-1, -1}},
    };
    const ShogiViewHelper helper(&m_shogi, m_view->GetBoardSprite(), m_view.get());
    for (const Case& c : cases) {
        const Platform::Vec2 point(static_cast<float>(c.lx + 30), static_cast<float>(c.ly + 232));
        EXPECT_EQ(helper.GetGridPoint(point), c.expected) << c.lx << "," << c.ly;
    }
    EXPECT_EQ(helper.GetGridPoint(Platform::Vec2(320, 540)), Point(4, 4));
    EXPECT_EQ(ShogiViewHelper::GetBoardOffsetPosition(false), Platform::Vec2(0, 60));

    m_view->Finalize();
    StartGame(BOARD_9);
    const ShogiViewHelper twoPlayers(&m_shogi, m_view->GetBoardSprite(), m_view.get());
    EXPECT_EQ(ShogiViewHelper::GetBoardOffsetPosition(true), Platform::Vec2(0, 0));
    for (const Case& c : cases) {
        const Platform::Vec2 point(static_cast<float>(c.lx + 30), static_cast<float>(c.ly + 172));
        EXPECT_EQ(twoPlayers.GetGridPoint(point), c.expected) << c.lx << "," << c.ly;
    }
}

// On every board a touch on a piece as the player sees it finds the piece's square.
TEST_F(BoardViewTest, TouchingADrawnSquareFindsIt) {
    for (BoardType type : {BOARD_9, BOARD_4, BOARD_5, BOARD_56}) {
        SCOPED_TRACE(type);
        m_view->Finalize();
        StartGame(type);
        const ShogiViewHelper helper(&m_shogi, m_view->GetBoardSprite(), m_view.get());
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                if (m_shogi.GetKomaType(Point(x, y)) != Wall) {
                    EXPECT_EQ(helper.GetGridPoint(SquareOnScreen(Point(x, y))), Point(x, y))
                        << x << "," << y;
                }
            }
        }
    }
}

TEST_F(BoardViewTest, NoBoardMeansNoSquare) {
    const ShogiViewHelper helper(&m_shogi, nullptr, m_view.get());
    EXPECT_EQ(helper.GetGridPoint(Platform::Vec2(320, 540)), Point::None());
}

// Redrawing replaces sprites square by square without duplicates and without a log line for
// the empty squares.
TEST_F(BoardViewTest, RedrawFollowsTheModelQuietly) {
    StartGame(BOARD_9);
    std::vector<std::string> lines;
    const size_t before = m_view->GetBoardSprite()->getChildrenCount();
    {
        TestSupport::LogCapture log;
        m_shogi.SetKoma(Point(4, 4), Koma(Ryu, false));
        m_shogi.SetKoma(Point(0, 0), Koma());
        m_view->redraw();
        m_view->redraw();
        lines = log.lines();
    }
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(m_view->GetBoardSprite()->getChildrenCount(), before);
    EXPECT_EQ(m_view->GetKomaSprite(Point(0, 0)), nullptr);
    ASSERT_NE(m_view->GetKomaSprite(Point(4, 4)), nullptr);
    EXPECT_EQ(m_view->GetKomaSprite(Point(4, 4))->getSpriteFrameName(), "sgl22.png");
    EXPECT_FLOAT_EQ(m_view->GetKomaSprite(Point(4, 4))->getRotation(), 180.0f);
    for (int index : {0, 1}) {
        EXPECT_EQ(m_view->GetPlayerView(index)->GetIndicators().size(), 1u);
    }
}

TEST_F(BoardViewTest, LastMoveMarkFollowsTheLastMove) {
    for (BoardType type : {BOARD_9, BOARD_4}) {
        SCOPED_TRACE(type);
        m_view->Finalize();
        StartGame(type);
        const Point square = type == BOARD_9 ? Point(2, 3) : Point(6, 6);
        m_shogi.lastMovePoint = square;
        m_view->DrawLastMovePosition();
        m_view->DrawLastMovePosition();
        ASSERT_EQ(CountOnBoard("mark_last_move_position.png"), 1u);
        Platform::Sprite* mark = m_view->GetLastMoveMark();
        EXPECT_EQ(mark->getLocalZOrder(), 10);
        EXPECT_EQ(mark->getOpacity(), 128);
        EXPECT_EQ(mark->getPosition(), m_view->ShogiPointToPoint(square));
        const float scale = KomaView::GetScale(m_shogi.Setup().boardType);
        EXPECT_FLOAT_EQ(mark->getScaleX(), type == BOARD_4 ? scale * 1.08f : scale);
        EXPECT_FLOAT_EQ(mark->getScaleY(), scale);
        m_view->RemoveLastMovePosition();
        EXPECT_EQ(CountOnBoard("mark_last_move_position.png"), 0u);
    }
}

// A piece being moved is raised above the others inside the board.
TEST_F(BoardViewTest, MovingPieceIsRaised) {
    StartGame(BOARD_9);
    Platform::Sprite* pawn = m_view->GetKomaSprite(Point(2, 2));
    m_view->ReorderMoveKomaSprite(pawn);
    EXPECT_EQ(pawn->getLocalZOrder(), 100);
    EXPECT_EQ(m_view->GetBoardSprite()->getChildren().back(), pawn);
}

// Tearing a game down leaves nothing of it on the scene; a new game builds it again.
TEST_F(BoardViewTest, FinalizeRemovesTheBoardAndANewGameRebuildsIt) {
    StartGame(BOARD_9, {"7g7f", "3c3d", "8h2b+"});
    const size_t sceneChildren = m_layer->getChildrenCount();
    ASSERT_EQ(TestSupport::SceneQuery(m_layer).byPicture("sgl03.png").size(), 1u);
    m_view->Finalize();
    EXPECT_EQ(m_view->GetBoardSprite(), nullptr);
    EXPECT_EQ(m_view->GetController(), nullptr);
    TestSupport::SceneQuery query(m_layer);
    EXPECT_TRUE(query.byPicture("shogi_board.png").empty());
    EXPECT_TRUE(query.byPicture("sgl03.png").empty()); // the bishop in hand
    EXPECT_TRUE(query.byPicture("sente.png").empty());
    // The background stays with the scene.
    EXPECT_EQ(query.byPicture("game_back.png").size(), 1u);

    StartGame(BOARD_9, {"7g7f", "3c3d", "8h2b+"});
    EXPECT_EQ(m_layer->getChildrenCount(), sceneChildren);
    EXPECT_EQ(query.byPicture("shogi_board.png").size(), 1u);
    EXPECT_EQ(query.byPicture("game_back.png").size(), 1u);
}

} // namespace
