/*
 * Drives the mode select scene of a launched headless game the way a player would: buttons are
 * found by their picture and settings arrows by the height of their row, then tapped. After the
 * taps the tests compare two things, the frame names of the value sprites on screen and the shared
 * GameSettings instance that the panel writes to. The fixture starts at the title and taps through
 * to the scene, so its tests begin with the mode buttons showing. The scale test stands apart from
 * the fixture because it launches a new game for each frame size.
 */
#include <string>
#include <vector>

#include <functional>

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "platform/scene/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "scenes/ModeSelectScene.h"
#include "scenes/TitleScene.h"
#include "support/SceneQuery.h"
#include "tests/scenes/ScenesTestSupport.h"

namespace {

using PirotanShogi::GameSettings;
using ScenesTest::LaunchedGame;
using TestSupport::SceneQuery;

// A button is identified by its normal picture, so these paths are the keys that Button and
// TapButton search with. A renamed image shows up here as a button that is not found.
const char* kOnePlayer = "images/menu/button/hitori1.png";
const char* kTwoPlayers = "images/menu/button/hutari1.png";
const char* kBack = "images/menu/button/back1.png";
const char* kOK = "images/menu/button/OK1.png";

// The arrows of a settings row, left then right, found by the row's height.
std::vector<Platform::MenuItemImage*> Arrows(float rowY) {
    std::vector<Platform::MenuItemImage*> arrows;
    // Going through the pictures in the outer loop fixes the order of the result: index 0 is the
    // left arrow and index 1 the right one, whatever order the scene query returns its items in.
    // Press indexes the vector on that basis.
    for (const char* name :
         {"images/menu/button/left_button.png", "images/menu/button/right_button.png"}) {
        for (Platform::MenuItemImage* item : SceneQuery().buttonsByPicture(name)) {
            // The rows in these tests stand 70 units apart, so a tolerance of less than 1 absorbs
            // rounding without reaching a neighbouring row. A height with no row gives an empty
            // vector, which the tests use to show that a row is gone.
            if (std::abs(SceneQuery::centreInScene(item).y - rowY) < 1) {
                arrows.push_back(item);
            }
        }
    }
    return arrows;
}

// Opens the scene from the title for each test. A gtest ASSERT cannot be used in a constructor, so
// a failed start leaves the scene pointer null and the tests assert on it before anything else.
class ModeSelect : public ::testing::Test {
protected:
    ModeSelect() {
        EXPECT_TRUE(game.TapButton("images/title/button/start1.png"));
        LaunchedGame::Settle();
        scene = game.Shown<ModeSelectScene>();
    }
    // Row positions are offsets from the middle of the visible height, with y growing upwards: on
    // a height of 960, RowY(250) would be 730.
    float RowY(float y) const {
        return Platform::Director::getInstance()->getVisibleSize().height / 2 + y;
    }
    // Gives the frame name of a row's value picture. An empty string stands for both a missing
    // sprite and one that is not shown, so comparing with "" checks that the row is hidden.
    std::string Value(SettingMenu::SettingItem item) const {
        Platform::Sprite* sprite = scene->GetSettingMenu().GetValueSprite(item);
        return sprite != nullptr && SceneQuery::isShownOnScreen(sprite)
                   ? sprite->getSpriteFrameName()
                   : "";
    }
    // Taps one arrow several times with a frame after each tap. The arrows are looked up anew each
    // time, so no item pointer is kept across a change of the panel. The row height is fixed for
    // the whole call, so a row that moves when its value changes has to be pressed once per call.
    // With times at 0 nothing is checked or tapped. A failed ASSERT leaves this helper but not the
    // calling test.
    void Press(float rowY, int arrow, int times) {
        for (int i = 0; i < times; ++i) {
            std::vector<Platform::MenuItemImage*> arrows = Arrows(rowY);
            ASSERT_EQ(arrows.size(), 2u);
            TestSupport::tapNode(arrows[arrow]);
            Platform::Headless::step(1.0f / 60);
        }
    }

    LaunchedGame game;
    // Points into the running scene and is not owned here. It is out of date once the scene is
    // left, so a test that returns for a second visit has to fetch it again.
    ModeSelectScene* scene = nullptr;
};

TEST_F(ModeSelect, SelectorsWrapAroundAndWriteTheSettings) {
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(game.TapButton(kOnePlayer));
    ASSERT_EQ(scene->GetState(), ModeSelectScene::Settings);
    const float turnRow = RowY(250), levelRow = RowY(180), boardRow = RowY(110);
    // These are the starting values that the first case for each row counts from; the launch
    // resets the settings and picks the 4x4 board.
    EXPECT_EQ(Value(SettingMenu::Turn), "teban_sente.png");
    EXPECT_EQ(Value(SettingMenu::Level), "tuyosa_level1.png");
    EXPECT_EQ(Value(SettingMenu::Board), "setting_ban_4.png");

    struct Case {
        const char* what;
        float row;
        int arrow; // 0 left, 1 right
        int times;
        SettingMenu::SettingItem item;
        std::string picture;
    };
    // The cases build on each other, so their order matters. The level goes 1, 0, 8, 6, 5, 8, 0,
    // 7, crossing the wrap between 0 and 8 in both directions. The board goes 4x4, 9x9, 4x4 and
    // then two steps on to 5x6. The turn flips three times and ends on gote.
    const Case cases[] = {
        {"level back from 1 to the first CPU", levelRow, 0, 1, SettingMenu::Level,
         "tuyosa_level0.png"},
        {"level back from the first CPU to 8", levelRow, 0, 1, SettingMenu::Level,
         "tuyosa_level8.png"},
        {"level back to 6", levelRow, 0, 2, SettingMenu::Level, "tuyosa_level6.png"},
        {"level back to 5", levelRow, 0, 1, SettingMenu::Level, "tuyosa_level5.png"},
        {"level on from 5 to 8", levelRow, 1, 3, SettingMenu::Level, "tuyosa_level8.png"},
        {"level on from 8 to the first CPU", levelRow, 1, 1, SettingMenu::Level,
         "tuyosa_level0.png"},
        {"level up to 7", levelRow, 1, 7, SettingMenu::Level, "tuyosa_level7.png"},
        {"board back from 4x4", boardRow, 0, 1, SettingMenu::Board, "setting_ban_9.png"},
        {"board on from 9x9", boardRow, 1, 1, SettingMenu::Board, "setting_ban_4.png"},
        {"board on to 5x6", boardRow, 1, 2, SettingMenu::Board, "setting_ban_6.png"},
        {"turn right toggles", turnRow, 1, 1, SettingMenu::Turn, "teban_gote.png"},
        {"turn left toggles", turnRow, 0, 1, SettingMenu::Turn, "teban_sente.png"},
        {"turn left toggles again", turnRow, 0, 1, SettingMenu::Turn, "teban_gote.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(c.row, c.arrow, c.times);
        EXPECT_EQ(Value(c.item), c.picture);
    }
    // The settings must hold what the last case of each row left behind. The handicap row was not
    // touched, so it still has its starting value.
    const GameSettings& settings = GameSettings::GetInstance();
    EXPECT_EQ(settings.mode, GameSettings::VS_CPU);
    EXPECT_EQ(settings.level, 7);
    EXPECT_EQ(settings.boardType, BOARD_56);
    EXPECT_EQ(settings.turn, GameSettings::GOTE);
    EXPECT_EQ(settings.handicap, GameSettings::HIRATE);

    // OK starts the game with these settings.
    ASSERT_TRUE(game.TapButton(kOK));
    LaunchedGame::Settle();
    // The launch replaces the game scene with an empty one that counts how often it is built, so 1
    // means that OK started a single game.
    EXPECT_EQ(game.gameScenesBuilt, 1);
}

TEST_F(ModeSelect, TwoPlayersHaveTheBoardAndHandicapRows) {
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(game.TapButton(kTwoPlayers));
    EXPECT_EQ(GameSettings::GetInstance().mode, GameSettings::VS_2PLAYER);
    EXPECT_EQ(Value(SettingMenu::Board), "setting_ban_4.png");
    EXPECT_EQ(Value(SettingMenu::Handicap), "handicap_0.png");
    // The turn and level rows are absent here. The board and handicap rows stand at 250 and 180,
    // the heights those two have in the one-player panel.
    EXPECT_EQ(Value(SettingMenu::Turn), "");
    EXPECT_EQ(Value(SettingMenu::Level), "");
    EXPECT_EQ(Arrows(RowY(250)).size(), 2u);
    EXPECT_EQ(Arrows(RowY(180)).size(), 2u);
    ASSERT_NE(game.Button(kOK), nullptr);
    EXPECT_EQ(SceneQuery::centreInScene(game.Button(kOK)).y, RowY(92));
    // Taken while the handicap row is showing, to compare with the panel once that row has gone.
    const float withHandicap = scene->GetSettingMenu().PanelBottom();
    // A handicap names its giver, the top player.
    Press(RowY(180), 1, 1);
    EXPECT_EQ(Value(SettingMenu::Handicap), "handicap_top_3.png");
    Press(RowY(180), 0, 1);
    // 5x6 offers no handicap: the row goes and OK moves up.
    Press(RowY(250), 1, 2);
    // Two presses to the right lead from 4x4 past 5x5 to 5x6.
    EXPECT_EQ(Value(SettingMenu::Board), "setting_ban_6.png");
    EXPECT_EQ(Value(SettingMenu::Handicap), "");
    EXPECT_TRUE(Arrows(RowY(180)).empty());
    ASSERT_NE(game.Button(kOK), nullptr);
    // One row step higher than before: 92 + 70 = 162.
    EXPECT_EQ(SceneQuery::centreInScene(game.Button(kOK)).y, RowY(162));
    // The dark panel ends below OK: shorter by the row that went.
    EXPECT_EQ(scene->GetSettingMenu().PanelBottom(), withHandicap + 70);
}

// The handicap row offers なし and the handicaps whose pieces stand on the board, wrapping
// round; while one is chosen the turn row is hidden and the rows below it move up into its
// place, a board that does not offer it brings it back to なし, and the start makes the giver
// (the CPU) move first.
TEST_F(ModeSelect, TheHandicapRowOffersWhatTheBoardHolds) {
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(game.TapButton(kOnePlayer));
    GameSettings& chosen = GameSettings::GetInstance();
    // The rows one step higher while the turn row is hidden.
    const auto up = [&] { return chosen.handicap == GameSettings::HIRATE ? 0.0f : 70.0f; };
    // Both row heights are worked out at each call, since the previous press may have changed the
    // handicap and moved the rows. Without a handicap the board row is at 110 and the handicap row
    // at 40; with one they are at 180 and 110.
    const auto boardRow = [&] { return RowY(110 + up()); };
    const auto handicapRow = [&] { return RowY(40 + up()); };
    // Its arrows stand in line with the other rows'.
    const std::vector<Platform::MenuItemImage*> levelArrows = Arrows(RowY(180));
    const std::vector<Platform::MenuItemImage*> handicapArrows = Arrows(handicapRow());
    ASSERT_EQ(levelArrows.size(), 2u);
    ASSERT_EQ(handicapArrows.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(SceneQuery::centreInScene(levelArrows[i]).x,
                  SceneQuery::centreInScene(handicapArrows[i]).x);
    }
    // The presses are counted from the board the previous case ended on, so the cases cannot be
    // reordered on their own. The offered values are listed in the order in which the right arrow
    // reaches them.
    struct Case {
        int boardPresses; // from the board before
        std::vector<int> offered;
    };
    const Case cases[] = {
        {0, {0, 3}},                         // 4x4: the rook
        {1, {0, 2, 3, 5}},                   // 5x5: bishop, rook, both
        {1, {}},                             // 5x6: none, no row
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, // 9x9: every one
    };
    GameSettings& settings = GameSettings::GetInstance();
    for (const Case& c : cases) {
        Press(boardRow(), 1, c.boardPresses);
        SCOPED_TRACE("board " + std::to_string(settings.boardType));
        // The case before ended without a handicap, so handicapRow() looks at 40, where the row
        // would stand if this board had one.
        if (c.offered.empty()) {
            EXPECT_EQ(Value(SettingMenu::Handicap), "");
            EXPECT_TRUE(Arrows(handicapRow()).empty());
            continue;
        }
        // The row starts on offered[0], so i starts at 1 and the modulo brings the last press back
        // round. For {0, 3} the presses are expected to give 3 and then 0.
        for (size_t i = 1; i <= c.offered.size(); ++i) {
            Press(handicapRow(), 1, 1);
            const int value = c.offered[i % c.offered.size()];
            EXPECT_EQ(settings.handicap, value);
            EXPECT_EQ(Value(SettingMenu::Handicap),
                      value == 0 ? "handicap_0.png"
                                 : "handicap_cpu_" + std::to_string(value) + ".png");
            EXPECT_EQ(Value(SettingMenu::Turn), value == 0 ? "teban_sente.png" : "");
        }
        // One step left from no handicap has to wrap to the last value offered, and the step right
        // after it returns to none. The next case therefore finds the board row at its lower
        // height again.
        Press(handicapRow(), 0, 1);
        EXPECT_EQ(settings.handicap, c.offered.back());
        Press(handicapRow(), 1, 1);
    }
    // 9x9 with 香落ち; the next board (4x4) has no lance: back to なし.
    Press(handicapRow(), 1, 1);
    EXPECT_EQ(settings.handicap, GameSettings::SENTE_KYO);
    // A handicap is chosen at this point, so boardRow() gives the raised height of 180 for this
    // press.
    Press(boardRow(), 1, 1);
    EXPECT_EQ(settings.boardType, BOARD_4);
    EXPECT_EQ(settings.handicap, GameSettings::HIRATE);
    EXPECT_EQ(Value(SettingMenu::Turn), "teban_sente.png");
    // 飛車落ち on 4x4, started: the CPU gives and moves first.
    Press(handicapRow(), 1, 1);
    // The 4x4 board offers just none and the rook, so a single press to the right is enough.
    ASSERT_EQ(settings.handicap, GameSettings::SENTE_HISYA);
    ASSERT_TRUE(game.TapButton(kOK));
    // The turn row still showed sente before the handicap was chosen, so this value comes from
    // starting the game and not from an arrow.
    EXPECT_EQ(settings.turn, GameSettings::GOTE);
    EXPECT_TRUE(settings.TopMovesFirst());
}

// The board picture keeps the size it opens with through a whole round of its arrows, and
// its caption stands clear above the start button, in both panels.
TEST_F(ModeSelect, TheBoardPictureKeepsOneSizeClearOfTheStartButton) {
    ASSERT_NE(scene, nullptr);
    struct Case {
        const char* mode;
        float boardRow;
    };
    const Case cases[] = {{kOnePlayer, 110}, {kTwoPlayers, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(game.TapButton(c.mode));
        // The sprite is asked for again at each use, so the loop does not depend on one sprite
        // object outliving a change of board.
        auto picture = [&] { return scene->GetSettingMenu().GetValueSprite(SettingMenu::Board); };
        ASSERT_NE(picture(), nullptr);
        const Platform::Size opened = SceneQuery::boxInScene(picture()).size;
        // Five checks cover the four boards and the return to the first one. The fifth press comes
        // after the last check and leaves the board one step on, so the second mode opens on 5x5
        // and takes its reference size from there.
        for (int press = 0; press <= 4; ++press) {
            SCOPED_TRACE(picture()->getSpriteFrameName());
            const Platform::Rect box = SceneQuery::boxInScene(picture());
            EXPECT_NEAR(box.size.width, opened.width, 0.01f);
            EXPECT_NEAR(box.size.height, opened.height, 0.01f);
            const Platform::Rect ok = SceneQuery::boxInScene(game.Button(kOK));
            // The distance from the top edge of the OK button to the bottom edge of the picture; a
            // negative value would mean that they overlap.
            EXPECT_GE(box.getMinY() - ok.getMaxY(), 12.0f);
            Press(RowY(c.boardRow), 1, 1);
        }
        ASSERT_TRUE(game.TapButton(kBack));
    }
}

// Back from the panel shows the modes, the choices kept; back from the modes is the title.
// A new visit resets everything but the board.
TEST_F(ModeSelect, ChoicesAreKeptWithinAVisitAndOnlyTheBoardAcrossVisits) {
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(game.TapButton(kOnePlayer));
    Press(RowY(250), 1, 1); // gote
    Press(RowY(180), 1, 2); // level 3
    // One step left from 4x4 wraps round to 9x9.
    Press(RowY(110), 0, 1); // 9 x 9
    ASSERT_TRUE(game.TapButton(kBack));
    EXPECT_EQ(scene->GetState(), ModeSelectScene::ModeButtons);
    EXPECT_NE(game.Button(kOnePlayer), nullptr);
    EXPECT_EQ(game.Button(kOK), nullptr);

    ASSERT_TRUE(game.TapButton(kOnePlayer));
    EXPECT_EQ(Value(SettingMenu::Turn), "teban_gote.png");
    EXPECT_EQ(Value(SettingMenu::Level), "tuyosa_level3.png");
    EXPECT_EQ(Value(SettingMenu::Board), "setting_ban_9.png");
    ASSERT_TRUE(game.TapButton(kBack));
    ASSERT_TRUE(game.TapButton(kTwoPlayers));
    EXPECT_EQ(Value(SettingMenu::Board), "setting_ban_9.png");
    EXPECT_EQ(GameSettings::GetInstance().level, 3); // untouched by the two-player panel

    // The first tap leaves the two-player panel for the mode buttons, and the second leaves the
    // scene for the title.
    ASSERT_TRUE(game.TapButton(kBack));
    ASSERT_TRUE(game.TapButton(kBack));
    LaunchedGame::Settle();
    ASSERT_NE(game.Shown<TitleScene>(), nullptr);
    ASSERT_TRUE(game.TapButton("images/title/button/start1.png"));
    LaunchedGame::Settle();
    // The second visit has its own scene, so the pointer from the first visit must be replaced
    // before it is used again.
    scene = game.Shown<ModeSelectScene>();
    ASSERT_NE(scene, nullptr);
    const GameSettings& settings = GameSettings::GetInstance();
    // Each value except the board differs from what the first visit left: two-player mode, level 3
    // and gote.
    EXPECT_EQ(settings.mode, GameSettings::VS_CPU);
    EXPECT_EQ(settings.level, 1);
    EXPECT_EQ(settings.turn, GameSettings::SENTE);
    EXPECT_EQ(settings.boardType, BOARD_9);
    ASSERT_TRUE(game.TapButton(kOnePlayer));
    EXPECT_EQ(Value(SettingMenu::Turn), "teban_sente.png");
    EXPECT_EQ(Value(SettingMenu::Level), "tuyosa_level1.png");
    EXPECT_EQ(Value(SettingMenu::Board), "setting_ban_9.png");
}

TEST(ModeSelectScale, ButtonScalePerFrame) {
    struct Case {
        int w, h;
        float scale;
    };
    // 640x960 and 640x961 mark an edge, where one more pixel of height changes the scale from 0.9
    // to 1.0. The shape alone does not decide it: 1080x1920 and 720x1280 have the same proportions
    // but different scales.
    const Case cases[] = {{1080, 1920, 0.9f}, {768, 1024, 0.9f}, {720, 1280, 1.0f},
                          {640, 960, 0.9f},   {640, 961, 1.0f},  {480, 800, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Declared inside the loop so that its destructor stops the headless platform before the
        // next size is launched.
        LaunchedGame game(c.w, c.h);
        ASSERT_TRUE(game.TapButton("images/title/button/start1.png"));
        LaunchedGame::Settle();
        for (const char* name : {kOnePlayer, kTwoPlayers, kBack}) {
            ASSERT_NE(game.Button(name), nullptr) << name;
            EXPECT_FLOAT_EQ(game.Button(name)->getScale(), c.scale) << name;
        }
    }
}

} // namespace
