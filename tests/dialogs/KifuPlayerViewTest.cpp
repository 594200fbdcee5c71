#include "dialogs/KifuPlayerView.h"

#include "flow/StateManager.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "rules/KifuPlayer.h"
#include "rules/Shogi.h"
#include "support/SceneQuery.h"
#include "support/board/BoardFromMoves.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace DialogsTest {
namespace {

using Platform::Vec2;
using Calls = std::vector<std::string>;
using PirotanShogi::KifuPlayerView;
const std::string kTap = "playEffect sound/se/se_tap_start.wav";

const char* const kNext = "images/game/KifuPlayer/next1.png";
const char* const kPrev = "images/game/KifuPlayer/prev1.png";
const char* const kBack = "images/game/KifuPlayer/back1.png";
const char* const kYes = "images/game/dialog/yes_button.png";
const char* const kNo = "images/game/dialog/no_button.png";

// On a 640 x 960 screen: the step buttons (120 x 54) 20 apart around (320, 33), 6 above the
// bottom edge, back at (60, 33).
const Vec2 kPrevAt(250.0f, 33.0f);
const Vec2 kNextAt(390.0f, 33.0f);
const Vec2 kBackAt(60.0f, 33.0f);

const Platform::Color3B kLit(255, 255, 255);
const Platform::Color3B kDim(153, 153, 153);

// As the replay state does it: a finished game's record handed to the controls on the game
// scene.
class Replay : public DialogTest {
protected:
    void Start(const std::vector<std::string>& moves) {
        ASSERT_TRUE(PirotanShogi::Testing::SetBoardFromMoves(
            shogi, PirotanShogi::Testing::GameSetup(), moves));
        game = FakeGameScene::create();
        m_scene->addChild(game);
        view = std::make_unique<KifuPlayerView>(game, stateManager, record, *game);
        record.Initialize(shogi, boardView);
        view->Initialize();
        Platform::Headless::step(0.0f);
        Sounds();
    }
    void Tap(const Vec2& point) {
        TapAt(point);
        view->Update(1.0f / 60.0f);
    }
    static bool Enabled(const char* button) { return ShownButton(button)->isEnabled(); }
    static Platform::Color3B Colour(const char* button) { return ShownButton(button)->getColor(); }

    PirotanShogi::Shogi shogi;
    PirotanShogi::Testing::CountingKifuView boardView;
    PirotanShogi::KifuPlayer record;
    PirotanShogi::StateManager stateManager;
    FakeGameScene* game = nullptr; // owned by the scene
    std::unique_ptr<KifuPlayerView> view;
};

// The replay starts at the final position: next is always dimmed; previous only while the
// record's index is 0 or below.
TEST_F(Replay, StepButtonsStartFromTheRecord) {
    struct Case {
        std::vector<std::string> moves;
        bool prevActive;
    };
    const Case cases[] = {{{}, false}, {{"7g7f"}, false}, {{"7g7f", "3c3d"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves.size());
        Start(c.moves);
        EXPECT_TRUE(Near(CentreOf(kPrev), kPrevAt));
        EXPECT_TRUE(Near(CentreOf(kNext), kNextAt));
        EXPECT_TRUE(Near(CentreOf(kBack), kBackAt));
        EXPECT_EQ(view->GetRootNode()->getLocalZOrder(), 150);
        EXPECT_FALSE(Enabled(kNext));
        EXPECT_EQ(Colour(kNext), kDim);
        EXPECT_EQ(Enabled(kPrev), c.prevActive);
        EXPECT_EQ(Colour(kPrev), c.prevActive ? kLit : kDim);
        EXPECT_EQ(Colour(kBack), kLit);

        Tap(kNextAt); // a disabled button does not react
        EXPECT_TRUE(Sounds().empty());
        view->Finalize();
        Platform::Headless::step(0.0f);
        EXPECT_EQ(ShownButton(kNext), nullptr);
    }
}

// Previous stays active at index 0 (one more press shows the start position) and dims
// below it; each step re-opens the other direction.
TEST_F(Replay, SteppingDimsTheButtonsAtTheEnds) {
    Start({"7g7f", "3c3d"});
    const int lastTurn = shogi.turn;
    Tap(kPrevAt);
    EXPECT_EQ(record.currentIndex, 0);
    EXPECT_TRUE(Enabled(kPrev));
    EXPECT_TRUE(Enabled(kNext));
    EXPECT_EQ(Colour(kNext), kLit);

    Tap(kPrevAt);
    EXPECT_EQ(record.currentIndex, -1);
    EXPECT_EQ(shogi.turn, lastTurn - 2);
    EXPECT_FALSE(Enabled(kPrev));
    EXPECT_EQ(Colour(kPrev), kDim);

    Tap(kNextAt);
    EXPECT_EQ(record.currentIndex, 0);
    EXPECT_TRUE(Enabled(kPrev));
    EXPECT_EQ(Colour(kPrev), kLit);
    Tap(kNextAt);
    EXPECT_EQ(record.currentIndex, 1);
    EXPECT_FALSE(Enabled(kNext));
    EXPECT_EQ(Colour(kNext), kDim);
    EXPECT_EQ(shogi.turn, lastTurn);
    EXPECT_EQ(Sounds(), Calls(4, kTap));
}

// Back asks first; no brings every button back (a dimmed one then only plays its sound),
// yes leaves for the title once.
TEST_F(Replay, BackAsksBeforeLeavingForTheTitle) {
    Start({"7g7f", "3c3d"});
    Tap(kBackAt);
    EXPECT_EQ(view->state, KifuPlayerView::ConfirmBack);
    EXPECT_EQ(Sounds(), Calls({kTap}));
    Platform::Headless::advance(1.2f); // the question has popped in
    EXPECT_EQ(ShownCount("kakunin_title.png"), 1u);
    Platform::Node* question = TestSupport::SceneQuery().findByPicture("game_kakunin_ui.png");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getParent()->getParent(), game);
    for (const char* button : {kNext, kPrev, kBack}) {
        EXPECT_FALSE(Enabled(button)) << button;
    }

    Press(kNo);
    view->Update(0.0f);
    EXPECT_EQ(view->state, KifuPlayerView::Normal);
    EXPECT_EQ(ShownCount("kakunin_title.png"), 0u);
    for (const char* button : {kNext, kPrev, kBack}) {
        EXPECT_TRUE(Enabled(button)) << button;
    }
    Sounds();
    Tap(kNextAt);
    EXPECT_EQ(Sounds(), Calls({kTap}));
    EXPECT_EQ(record.currentIndex, 1);
    EXPECT_EQ(Colour(kNext), kDim);

    Tap(kBackAt);
    Platform::Headless::advance(1.2f);
    Press(kYes);
    EXPECT_EQ(game->backTitleCalls, 0); // the controls act in their update
    view->Update(0.0f);
    view->Update(0.0f);
    EXPECT_EQ(game->backTitleCalls, 1);
    EXPECT_EQ(view->state, KifuPlayerView::Leaving);
    EXPECT_EQ(ShownCount("kakunin_title.png"), 0u);
}

// Leaving the replay takes the controls and a question still shown off the scene.
TEST_F(Replay, FinalizeTakesEverythingOff) {
    Start({"7g7f"});
    Tap(kBackAt);
    view->Finalize();
    Platform::Headless::step(0.0f);
    EXPECT_EQ(ShownCount("game_kakunin_ui.png"), 0u);
    EXPECT_EQ(ShownButton(kBack), nullptr);

    view->Initialize(); // entering again starts afresh
    Platform::Headless::step(0.0f);
    EXPECT_EQ(view->state, KifuPlayerView::Normal);
    EXPECT_TRUE(Enabled(kBack));
}

} // namespace
} // namespace DialogsTest
