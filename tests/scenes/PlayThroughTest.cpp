/*
 * Plays one-player games through the real game scene by tapping buttons and dragging a piece, and
 * judges the outcome by where the piece pictures stand and which title buttons are shown. Both
 * tests reach a running game through StartOnePlayerGame, make one move with
 * StepRightmostPieceForward and leave through the in-game menu with OpenMenuAndConfirm. The waits
 * between steps give animations and the CPU's reply time to finish, so they belong to the order of
 * calls. A fatal assertion in a helper returns from that helper alone, which is why the tests wrap
 * the helpers in ASSERT_NO_FATAL_FAILURE.
 */
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "game/GameScene.h"
#include "platform/scene/Director.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "save/SaveDataManager.h"
#include "scenes/ModeSelectScene.h"
#include "scenes/TitleScene.h"
#include "support/SceneQuery.h"
#include "tests/scenes/ScenesTestSupport.h"

namespace {

using PirotanShogi::GameSettings;
using ScenesTest::LaunchedGame;
using TestSupport::SceneQuery;

// A piece on screen: its picture and where it stands, rounded to whole units.
using Piece = std::tuple<std::string, int, int>;

// Every piece picture on screen (board and hands), in a stable order.
std::vector<Piece> PiecesOnScreen() {
    std::vector<Piece> pieces;
    for (Platform::Node* node : SceneQuery().all()) {
        auto* sprite = dynamic_cast<Platform::Sprite*>(node);
        // With start position 0, rfind can match at index 0 alone, so this is a prefix test: a
        // picture with "sgl" further inside its name is skipped.
        if (sprite == nullptr || !SceneQuery::isShownOnScreen(sprite) ||
            sprite->getSpriteFrameName().rfind("sgl", 0) != 0) {
            continue;
        }
        const Platform::Vec2 c = SceneQuery::centreInScene(sprite);
        // The cast cuts off the fraction, so adding 0.5 first rounds a coordinate of zero or more
        // to the nearest unit: 119.6 becomes 120, 119.4 becomes 119.
        pieces.emplace_back(sprite->getSpriteFrameName(), static_cast<int>(c.x + 0.5f),
                            static_cast<int>(c.y + 0.5f));
    }
    // Sorting by name, then x, then y makes two snapshots comparable with ==, whatever order the
    // nodes were walked in.
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

void Wait(float seconds) {
    Platform::Headless::advance(seconds);
}

// The bottom player's right-most piece of the back row steps one square forward.
void StepRightmostPieceForward() {
    std::vector<Piece> pieces = PiecesOnScreen();
    ASSERT_FALSE(pieces.empty());
    // The start values lie far outside the screen, so the first piece replaces both. The extremes
    // cover pieces in hand too, so they mark the back rows only while none lies beyond the board;
    // both tests call this on the opening position.
    int bottom = 100000, top = -100000;
    for (const Piece& p : pieces) {
        bottom = std::min(bottom, std::get<2>(p));
        top = std::max(top, std::get<2>(p));
    }
    int right = -100000;
    for (const Piece& p : pieces) {
        // Exact comparison works because the coordinates were rounded to integers when the pieces
        // were collected.
        if (std::get<2>(p) == bottom) {
            right = std::max(right, std::get<1>(p));
        }
    }
    // With back rows at y 300 and 600, for example, a square is 300 / 3 = 100 and the drag ends at
    // y 400.
    const float square = static_cast<float>(top - bottom) / 3; // 4 x 4: back rows 3 apart
    Platform::Headless::drag(Platform::Vec2(right, bottom), Platform::Vec2(right, bottom + square),
                             6, 1.0f / 60);
}

// Title, start, one player, OK with the defaults (4 x 4, level 1): the game is on screen and
// its start banner has gone.
void StartOnePlayerGame(LaunchedGame& game) {
    ASSERT_TRUE(game.TapButton("images/title/button/start1.png"));
    LaunchedGame::Settle();
    ASSERT_TRUE(game.TapButton("images/menu/button/hitori1.png"));
    // The board size matters to the rest of the test: StepRightmostPieceForward divides the
    // distance between the back rows by 3, which fits four rows only.
    EXPECT_EQ(GameSettings::GetInstance().boardType, BOARD_4);
    EXPECT_EQ(GameSettings::GetInstance().level, 1);
    ASSERT_TRUE(game.TapButton("images/menu/button/OK1.png"));
    LaunchedGame::Settle();
    ASSERT_NE(game.Shown<GameScene>(), nullptr);
    Wait(7.0f);
}

// Both ways out of a game end in the same confirm button, so only the menu button differs.
// TapButton finds nothing until a button is on screen, hence a wait after each of the first two
// taps.
void OpenMenuAndConfirm(LaunchedGame& game, const std::string& menuButton) {
    ASSERT_TRUE(game.TapButton("images/game/button/menu1.png"));
    Wait(1.5f);
    ASSERT_TRUE(game.TapButton(menuButton)) << menuButton;
    Wait(1.5f);
    ASSERT_TRUE(game.TapButton("images/game/dialog/suru1.png"));
}

TEST(PlayThrough, FromAFreshStoreToTheEndOfAGameAndBackToTheTitle) {
    LaunchedGame game;
    game.UseRealGame();
    ASSERT_NO_FATAL_FAILURE(StartOnePlayerGame(game));
    const std::vector<Piece> start = PiecesOnScreen();
    ASSERT_NO_FATAL_FAILURE(StepRightmostPieceForward());
    Wait(6.0f); // the CPU answers
    EXPECT_NE(PiecesOnScreen(), start);

    ASSERT_NO_FATAL_FAILURE(OpenMenuAndConfirm(game, "images/game/menu/button/touryo1.png"));
    Wait(12.0f);
    // The result display is left by a tap on the layer itself, not on a button.
    TestSupport::tapNode(game.shownLayer()); // the result display
    Wait(2.0f);
    ASSERT_TRUE(game.TapButton("images/game/continue/buttons/game_backtitle1.png"));
    LaunchedGame::Settle(3.0f);
    ASSERT_NE(game.Shown<TitleScene>(), nullptr);
    EXPECT_EQ(game.Button("images/title/button/continue1.png"), nullptr);
}

// An interrupted game survives a restart of the program and continues where it stood; a yes
// to the discard question removes it for good.
TEST(PlayThrough, InterruptRestartContinueThenDiscard) {
    LaunchedGame game;
    game.UseRealGame();
    ASSERT_NO_FATAL_FAILURE(StartOnePlayerGame(game));
    ASSERT_NO_FATAL_FAILURE(StepRightmostPieceForward());
    // The snapshot must show pieces at rest after the CPU's reply; one taken in mid-move would not
    // equal the position restored below.
    Wait(6.0f);
    const std::vector<Piece> position = PiecesOnScreen();
    ASSERT_NO_FATAL_FAILURE(OpenMenuAndConfirm(game, "images/game/menu/button/tyudan1.png"));
    LaunchedGame::Settle(4.0f);
    ASSERT_NE(game.Shown<TitleScene>(), nullptr);
    EXPECT_NE(game.Button("images/title/button/continue1.png"), nullptr);

    // Memory is reset here and only the store file remains, so the position compared below has to
    // come from stored data.
    game.Relaunch();
    ASSERT_TRUE(game.TapButton("images/title/button/continue1.png"));
    LaunchedGame::Settle();
    ASSERT_NE(game.Shown<GameScene>(), nullptr);
    Wait(7.0f);
    EXPECT_EQ(PiecesOnScreen(), position);

    // Interrupting a second time makes sure a game is stored, so that start asks the discard
    // question.
    ASSERT_NO_FATAL_FAILURE(OpenMenuAndConfirm(game, "images/game/menu/button/tyudan1.png"));
    LaunchedGame::Settle(4.0f);
    ASSERT_TRUE(game.TapButton("images/title/button/start1.png"));
    ASSERT_TRUE(game.TapButton("images/game/dialog/suru1.png"));
    LaunchedGame::Settle();
    ASSERT_NE(game.Shown<ModeSelectScene>(), nullptr);
    ASSERT_TRUE(game.TapButton("images/menu/button/back1.png"));
    LaunchedGame::Settle();
    ASSERT_NE(game.Shown<TitleScene>(), nullptr);
    EXPECT_EQ(game.Button("images/title/button/continue1.png"), nullptr);
    // Reading the store afresh shows that the discard was written there and not just kept in
    // memory.
    game.Relaunch();
    EXPECT_EQ(game.Button("images/title/button/continue1.png"), nullptr);
}

} // namespace
