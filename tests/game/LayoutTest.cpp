#include "GameTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/KifuPlayerView.h"
#include "framework/MultiResolution.h"
#include "platform/backend/headless/Headless.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "support/GeneratedResources.h"
#include "support/SceneQuery.h"
#include "view/HintView.h"
#include "view/KomaView.h"
#include "view/MenuView.h"
#include "view/PlayerView.h"
#include "view/ShogiView.h"

// What covers what on the game screen, at the frames of the phones the game is played on:
// nothing the game puts over the board's surroundings covers a piece in hand, and it all
// lies inside the visible area.
namespace GameTest {
namespace {

using Platform::Rect;
using Platform::Vec2;
using TestSupport::SceneQuery;

struct Frame {
    int width;
    int height;
};
const Frame kFrames[] = {{480, 800}, {640, 960}, {1080, 1920}};

// A node's box in scene coordinates.
Rect BoxInScene(const Platform::Node* node) {
    const Platform::Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return Rect(x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

std::string Text(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.origin.x)) + ", " +
           std::to_string(static_cast<int>(r.origin.y)) + ", " +
           std::to_string(static_cast<int>(r.size.width)) + " x " +
           std::to_string(static_cast<int>(r.size.height)) + ")";
}

class LayoutTest : public GameSceneTest {
protected:
    // A fresh headless screen of that frame, laid out as the game lays it out.
    void UseFrame(const Frame& frame) {
        Platform::Headless::start(Platform::Headless::Options{frame.width, frame.height});
        TestSupport::useGeneratedResources();
        PiroFramework::MultiResolution::GetInstance()->SetResolution(
            Platform::Director::getInstance()->getSurface());
    }
    // The boxes of all seven places of both hands, as full hands would fill them: the size of
    // a piece in hand shown now, at each place.
    std::vector<Rect> HandPlaces() const {
        std::vector<Rect> places;
        for (int side = 0; side < 2; ++side) {
            const PirotanShogi::PlayerView* hand = Scene().GetShogiView().GetPlayerView(side);
            const Platform::Sprite* shown = nullptr;
            for (int s = 0; s < 2 && shown == nullptr; ++s) {
                const auto& infos = Scene().GetShogiView().GetPlayerView(s)->GetHaveKomaInfos();
                if (!infos.empty()) {
                    shown = infos.front()->sprite;
                }
            }
            EXPECT_NE(shown, nullptr) << "no piece in hand to measure";
            if (hand == nullptr || shown == nullptr) {
                continue;
            }
            const Rect box = BoxInScene(shown);
            for (int slot = 0; slot < 7; ++slot) {
                const Vec2 centre = hand->GetHaveKomaPosition(side, slot);
                places.emplace_back(centre.x - box.size.width / 2, centre.y - box.size.height / 2,
                                    box.size.width, box.size.height);
            }
        }
        return places;
    }
    void ExpectClearOfHandsAndInside(const Rect& box, const std::string& what) {
        SCOPED_TRACE(what + " " + Text(box));
        const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
        EXPECT_GE(box.origin.x, 0.0f);
        EXPECT_GE(box.origin.y, 0.0f);
        EXPECT_LE(box.origin.x + box.size.width, visible.width);
        EXPECT_LE(box.origin.y + box.size.height, visible.height);
        for (const Rect& place : HandPlaces()) {
            EXPECT_FALSE(Overlap(box, place)) << "covers the hand place " << Text(place);
        }
    }
    // A finished game of two players with pieces in both hands, on the replay.
    void OpenReplay(const GameChoice& choice, const std::vector<std::string>& moves) {
        StoreGame(choice, moves);
        Reopen();
        ASSERT_TRUE(AdvanceUntil([&] { return State() == InGame; }, 7.0f));
        ASSERT_TRUE(Tap(kMenuButton));
        ASSERT_TRUE(Tap(kGiveUpButton));
        ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
        ASSERT_TRUE(Tap(kDoButton));
        ASSERT_TRUE(AdvanceUntil([&] { return IsShown("gotewin.png"); }, 8.0f));
        Platform::Headless::tap(Vec2(320, 480));
        Platform::Headless::step(kFrame);
        ASSERT_TRUE(Tap(kCheckKifuButton));
        ASSERT_EQ(State(), GameStateEnum::KifuPlayer);
    }
};

struct Game {
    const char* name;
    GameChoice choice;
    std::vector<std::string> moves; // both hands hold a piece at the end
};
const Game kGames[] = {
    {"5x5",
     {BOARD_5, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1},
     {"2e5b", "1b1c", "5b4a", "1a2b"}},
    {"9x9",
     {BOARD_9, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1},
     {"7g7f", "3c3d", "8h2b+", "3a2b"}},
};

// The replay's buttons lie below the bottom hand, inside the window.
TEST_F(LayoutTest, TheReplaysButtonsCoverNoPieceInHand) {
    for (const Frame& frame : kFrames) {
        for (const Game& game : kGames) {
            SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height) + " " +
                         game.name);
            UseFrame(frame);
            ASSERT_NO_FATAL_FAILURE(OpenReplay(game.choice, game.moves));
            for (const char* button : {kPrevButton, kNextButton, kKifuBackButton}) {
                const std::vector<Platform::MenuItem*> items = SceneQuery().itemsByPicture(button);
                ASSERT_EQ(items.size(), 1u) << button;
                ExpectClearOfHandsAndInside(BoxInScene(items[0]), button);
            }
        }
    }
}

// Each player's buttons stand in that player's corner in the same order as each sees them
// (the hint at the window's edge, the menu, the turn label nearest the board), at least 44
// pixels tall, inside the window, off the board's frame and clear of the hands.
TEST_F(LayoutTest, EachPlayersButtonStackIsTallInOrderAndClear) {
    const GameChoice choices[] = {
        {BOARD_5, GameSettings::VS_CPU, GameSettings::SENTE, 1},
        {BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 1},
        {BOARD_5, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1},
        {BOARD_56, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1},
        {BOARD_9, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1},
    };
    for (const Frame& frame : kFrames) {
        for (const GameChoice& choice : choices) {
            SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                         " board " + std::to_string(choice.board) + " players " +
                         std::to_string(choice.mode == GameSettings::VS_2PLAYER ? 2 : 1));
            UseFrame(frame);
            // Both hands hold a piece, so that the hand places can be measured.
            StoreGame(choice, choice.board == BOARD_9
                                  ? std::vector<std::string>{"7g7f", "3c3d", "8h2b+", "3a2b"}
                              : choice.board == BOARD_5
                                  ? std::vector<std::string>{"2e5b", "1b1c", "5b4a", "5a4a"}
                                  : std::vector<std::string>{"3d3c", "4c4d"});
            Reopen();
            ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
            const float pixelsPerUnit = static_cast<float>(frame.width) /
                                        Platform::Director::getInstance()->getVisibleSize().width;
            const Rect board = BoxInScene(Scene().GetShogiView().GetBoardSprite());
            const int sides = choice.mode == GameSettings::VS_2PLAYER ? 2 : 1;
            for (int side = 0; side < sides; ++side) {
                SCOPED_TRACE(side);
                const Platform::Node* hint = Scene().GetHint().GetView().GetButton(side);
                const Platform::Node* menu = Scene().GetMenuView().GetItem(side);
                ASSERT_EQ(Scene().GetShogiView().GetPlayerView(side)->GetIndicators().size(), 1u);
                const Platform::Node* label =
                    Scene().GetShogiView().GetPlayerView(side)->GetIndicators()[0];
                ASSERT_NE(hint, nullptr);
                ASSERT_NE(menu, nullptr);
                const Rect boxes[] = {BoxInScene(hint), BoxInScene(menu), BoxInScene(label)};
                const char* names[] = {"hint", "menu", "label"};
                for (int i = 0; i < 3; ++i) {
                    ExpectClearOfHandsAndInside(boxes[i], names[i]);
                    EXPECT_FALSE(Overlap(boxes[i], board)) << names[i] << " on the board's frame";
                    if (i < 2) {
                        EXPECT_GE(boxes[i].size.height * pixelsPerUnit, 44.0f) << names[i];
                    }
                }
                // From the window's edge towards the board, for either player.
                const float towardsBoard = side == 0 ? 1.0f : -1.0f;
                EXPECT_LT(boxes[0].getMidY() * towardsBoard, boxes[1].getMidY() * towardsBoard);
                EXPECT_LT(boxes[1].getMidY() * towardsBoard, boxes[2].getMidY() * towardsBoard);
            }
        }
    }
}

// The promotion question stands off the board, inside the window, for the bottom player and,
// turned, for the top one: the piece and its destination stay in view. Its buttons show what
// the piece becomes: promoted on 「なる」, as it is on 「ならない」.
TEST_F(LayoutTest, ThePromotionQuestionLeavesTheMoveInViewAndShowsBothPieces) {
    struct Case {
        const char* name;
        GameChoice choice;
        std::vector<std::string> moves;
        Point from;
        Point to;
    };
    const Case cases[] = {
        {"against the CPU",
         {BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 1},
         {"7g7f", "3c3d"},
         Point(1, 1),
         Point(7, 7)},
        {"the top player",
         {BOARD_9, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1},
         {"7g7f", "3c3d", "2g2f"},
         Point(7, 7),
         Point(1, 1)},
    };
    for (const Frame& frame : kFrames) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height) + " " +
                         c.name);
            UseFrame(frame);
            StoreGame(c.choice, c.moves);
            Reopen();
            ASSERT_TRUE(AdvanceUntilState(InGame, 7.0f));
            TapSquare(c.from);
            TapSquare(c.to);
            ASSERT_EQ(State(), Decide);
            ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kPromoteButton); }, 1.0f));
            const std::vector<Platform::Sprite*> windows =
                SceneQuery().shownByPicture("dialog.png");
            ASSERT_EQ(windows.size(), 1u);
            const Rect window = BoxInScene(windows[0]);
            const Rect board = BoxInScene(Scene().GetShogiView().GetBoardSprite());
            const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
            EXPECT_TRUE(window.origin.x >= 0 && window.origin.y >= 0 &&
                        window.origin.x + window.size.width <= visible.width &&
                        window.origin.y + window.size.height <= visible.height)
                << "outside the window " << Text(window);
            EXPECT_FALSE(Overlap(window, board)) << "covers the board " << Text(window);
            const int turn = c.choice.mode == GameSettings::VS_2PLAYER ? 180 : 0;
            EXPECT_EQ(static_cast<int>(windows[0]->getParent()->getRotation()), turn);
            const PirotanShogi::Koma piece = Board().GetKoma(c.from);
            PirotanShogi::Koma promoted = piece;
            promoted.Nari();
            const std::pair<const char*, PirotanShogi::Koma> buttons[] = {
                {kPromoteButton, promoted}, {kStayButton, piece}};
            for (const auto& [button, shown] : buttons) {
                const std::vector<Platform::MenuItem*> items = SceneQuery().itemsByPicture(button);
                ASSERT_EQ(items.size(), 1u) << button;
                bool found = false;
                for (Platform::Node* child : items[0]->getChildren()) {
                    const auto* sprite = dynamic_cast<Platform::Sprite*>(child);
                    found = found ||
                            (sprite != nullptr && sprite->getSpriteFrameName() ==
                                                      PirotanShogi::KomaView::GetSpriteFrameName(
                                                          PirotanShogi::Koma(shown.type, true)));
                }
                EXPECT_TRUE(found) << button;
            }
            ASSERT_TRUE(Tap(kPromoteButton));
        }
    }
}

// The replay names the move it shows, 「N手目」 and the move as the balloon names it, and
// the line clears the hands; the start position has no line.
TEST_F(LayoutTest, TheReplayNamesTheMoveShown) {
    for (const Frame& frame : kFrames) {
        SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height));
        UseFrame(frame);
        ASSERT_NO_FATAL_FAILURE(OpenReplay(kGames[1].choice, kGames[1].moves));
        const std::vector<Platform::Label*> last = SceneQuery().shownByText("4手目 2二銀");
        ASSERT_EQ(last.size(), 1u);
        ExpectClearOfHandsAndInside(BoxInScene(last[0]), "the move line");
        ASSERT_TRUE(Tap(kPrevButton));
        EXPECT_EQ(SceneQuery().shownByText("3手目 2二馬").size(), 1u);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(Tap(kPrevButton));
        }
        EXPECT_TRUE(SceneQuery().shownByText("1手目 7六歩").empty());
        EXPECT_EQ(Scene().GetKifuPlayerView().MoveLine(), "");
    }
}

// The balloon that names the square under the finger covers no piece in hand, for either
// player, and stays inside the window.
TEST_F(LayoutTest, TheBalloonCoversNoPieceInHand) {
    struct Turn {
        const char* name;
        std::vector<std::string> moves;
        Point piece;
        Point over;
    };
    const Turn turns[] = {
        {"the bottom player", {"7g7f", "3c3d", "8h2b+", "3a2b"}, Point(7, 2), Point(7, 3)},
        {"the top player", {"7g7f", "3c3d", "8h2b+", "3a2b", "2g2f"}, Point(5, 6), Point(5, 5)},
    };
    for (const Frame& frame : kFrames) {
        for (const Turn& turn : turns) {
            SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height) + " " +
                         turn.name);
            UseFrame(frame);
            StoreGame({BOARD_9, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1}, turn.moves);
            Reopen();
            ASSERT_TRUE(AdvanceUntil([&] { return State() == InGame; }, 7.0f));
            Platform::Headless::touchBegan(SquarePoint(turn.piece));
            Platform::Headless::touchMoved(SquarePoint(turn.over));
            Platform::Headless::step(kFrame);
            const std::vector<Platform::Sprite*> balloons =
                SceneQuery().shownByPicture("baloon_window.png");
            ASSERT_EQ(balloons.size(), 1u);
            ExpectClearOfHandsAndInside(BoxInScene(balloons[0]), "the balloon");
            Platform::Headless::touchEnded(SquarePoint(turn.over));
            Platform::Headless::step(kFrame);
        }
    }
}

} // namespace
} // namespace GameTest
