/*
 * Carries out what the game tests ask of a running game: it sets a game up or stores one to be
 * resumed, opens the scene, runs frames and plays by touch. A setup goes into the settings first,
 * and Reopen then builds the scene from them. Touches go through screen points worked out from the
 * views, so the game's own hit testing is exercised. The engine is one shared instance, used both
 * to store a game's moves and to choose the moves that are played.
 */
#include "GameTestSupport.h"
#include "support/SettingsSetup.h"

#include <sstream>

#include "engine/CShogiEngine.h"
#include "platform/audio/AudioEngine.h"
#include "platform/backend/headless/Headless.h"
#include "platform/backend/headless/RecordingAudioBackend.h"
#include "platform/scene/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "rules/Player.h"
#include "save/SaveDataManager.h"
#include "support/SceneQuery.h"
#include "support/board/BoardFromMoves.h"
#include "support/board/BoardMoves.h"
#include "view/PlayerView.h"
#include "view/ShogiView.h"
#include "view/ShogiViewHelper.h"

#include "core/ShogiUtil.h"

namespace GameTest {

using Platform::Headless::step;
using TestSupport::SceneQuery;

const GameChoice kTwoPlayers5x5{BOARD_5, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1};
// Six moves, three for each side, so the side that began is to move again.
const std::vector<std::string> kRookInHand = {"5d5c", "1b1c", "5c5b", "1c1d", "5b5a+", "1a1b"};

// Buttons are known by the path of their picture: Tap and IsShown search the scene for it, so
// these must match the paths the game loads.
const char* const kMenuButton = "images/game/button/menu1.png";
const char* const kGiveUpButton = "images/game/menu/button/touryo1.png";
const char* const kInterruptButton = "images/game/menu/button/tyudan1.png";
const char* const kRetractButton = "images/game/menu/button/matta1.png";
const char* const kSoundButton = "images/game/menu/button/sound1.png";
const char* const kCloseButton = "images/game/menu/button/uiclose.png";
const char* const kDoButton = "images/game/dialog/suru1.png";
const char* const kDontButton = "images/game/dialog/sinai1.png";
const char* const kYesButton = "images/game/dialog/yes_button.png";
const char* const kNoButton = "images/game/dialog/no_button.png";
const char* const kPromoteButton = "images/game/dialog/nari_yes.png";
const char* const kStayButton = "images/game/dialog/nari_no.png";
const char* const kCheckKifuButton = "images/game/continue/buttons/checkkifu1.png";
const char* const kBackTitleButton = "images/game/continue/buttons/game_backtitle1.png";
const char* const kNextButton = "images/game/KifuPlayer/next1.png";
const char* const kPrevButton = "images/game/KifuPlayer/prev1.png";
const char* const kKifuBackButton = "images/game/KifuPlayer/back1.png";

namespace {

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

// Must run before anything reads the settings for this game: StoreGame asks who moves first, and
// Reopen hands the settings to the scene.
void Apply(const GameChoice& choice) {
    PirotanShogi::Testing::ApplySetup(PirotanShogi::Testing::MakeSetup(
        choice.board, choice.mode, choice.turn, choice.level, choice.handicap));
}

} // namespace

// Splits at any run of whitespace, so a trailing space adds no empty move: "7i6h 6a5b " gives two
// entries, and an empty text gives none.
std::vector<std::string> SplitMoves(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// A stored game would be resumed by Reopen, so it is deleted before the new choice is applied.
void GameSceneTest::Open(const GameChoice& choice) {
    SaveDataManager::getInstance()->deleteSuspendGame();
    Apply(choice);
    Reopen();
}

// `m_timing` is read here, so a test sets it before the call. Pointers taken from the previous
// scene's views must not be used afterwards. The closing frame has no length: the scene gets its
// first step without game time passing.
void GameSceneTest::Reopen() {
    Platform::Scene* scene = GameScene::scene(TestSupport::SettingsSetup(), m_timing);
    ASSERT_NE(scene, nullptr);
    Platform::Director::getInstance()->runWithScene(scene);
    m_scene = GameScene::From(scene);
    ASSERT_NE(m_scene, nullptr);
    step(0.0f);
}

// Leaves a stored game for the next Reopen to resume. The engine's game is started anew before its
// history is set, as the shared engine may still hold an earlier test's moves.
void GameSceneTest::StoreGame(const GameChoice& choice, const std::vector<std::string>& moves) {
    Apply(choice);
    const bool cpuFirst = GameSettings::GetInstance().TopMovesFirst();
    TestSupport::NewEngineGame();
    Engine().moveHistory = moves;
    // The turn number starts at 1 when the top player begins, so it is even exactly when the
    // bottom player is to move: four moves give 4 if the bottom began, 5 if the top did.
    SaveDataManager::getInstance()->suspendGame(
        TestSupport::SettingsSetup(), (cpuFirst ? 1 : 0) + static_cast<int>(moves.size()));
    ASSERT_TRUE(SaveDataManager::getInstance()->existsSuspendGame());
}

// Stops at whichever state follows the start, which need not be the player's turn when the CPU
// begins.
void GameSceneTest::OpenAndStart(const GameChoice& choice) {
    Open(choice);
    ASSERT_TRUE(AdvanceUntil([&] { return State() != StartGame; }, 7.0f));
}

// The condition is tested before each frame, so one that already holds costs no time, and once
// more after the last frame, so a change made by that frame still counts.
bool GameSceneTest::AdvanceUntil(const std::function<bool()>& done, float maxSec) {
    for (float t = 0.0f; t <= maxSec; t += kFrame) {
        if (done()) {
            return true;
        }
        step(kFrame);
    }
    return done();
}

bool GameSceneTest::AdvanceUntilState(GameStateEnum state, float maxSec) {
    return AdvanceUntil([&] { return State() == state; }, maxSec);
}

void GameSceneTest::Advance(float seconds) {
    Platform::Headless::advance(seconds, kFrame);
}

Platform::Vec2 GameSceneTest::SquarePoint(const Point& square) const {
    // The touch windows: the board's centre at (W / 2, H / 2 + 60) against the CPU and at the
    // window's centre for two players, the squares at their
    // positions in the board picture (the picture's enlargement is not undone), each window
    // shifted by its column's correction.
    PirotanShogi::ShogiView& view = m_scene->GetShogiView();
    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    const Platform::Size picture = view.GetBoardSprite()->getContentSize();
    const Point inPicture = view.GetKomaPosition(square);
    const float x = visible.width / 2 - picture.width / 2 + static_cast<float>(inPicture.x) +
                    static_cast<float>(PirotanShogi::ShogiViewHelper::ColumnCorrection(square.x));
    // In a window 960 high the board's centre for touches is at 480 + 60 = 540 against the CPU and
    // at 480 for two players.
    const float offset = Board().Setup().TwoPlayers() ? 0.0f : 60.0f;
    const float y =
        visible.height / 2 + offset - picture.height / 2 + static_cast<float>(inPicture.y);
    const Platform::Vec2 point(x, y);
    const PirotanShogi::ShogiViewHelper helper(&Board(), view.GetBoardSprite(), &view);
    // The point is turned back into a square by the view's own helper. If the layout changes and
    // this sum does not, the test fails here, naming the square, rather than later on a move that
    // was never made.
    EXPECT_EQ(helper.GetGridPoint(point), square) << "square " << square.x << "," << square.y;
    return point;
}

void GameSceneTest::TapSquare(const Point& square) {
    Platform::Headless::tap(SquarePoint(square));
    step(kFrame);
}

void GameSceneTest::DragSquares(const Point& from, const Point& to) {
    Platform::Headless::drag(SquarePoint(from), SquarePoint(to), 6, kFrame);
    step(kFrame);
}

// TapSquare runs a frame after each tap, so the piece is picked up before the destination is
// touched.
void GameSceneTest::TapMove(const Point& from, const Point& to) {
    TapSquare(from);
    TapSquare(to);
}

// Gives (-1, -1) when the hand has no such piece; callers test x for that.
Platform::Vec2 GameSceneTest::HandPoint(int side, PirotanShogi::KomaType kind) const {
    PirotanShogi::PlayerView* hand = m_scene->GetShogiView().GetPlayerView(side);
    if (hand != nullptr) {
        for (const auto& info : hand->GetHaveKomaInfos()) {
            if (info->koma.type == kind) {
                return SceneQuery::centreInScene(info->sprite);
            }
        }
    }
    return Platform::Vec2(-1, -1);
}

// Several items can share a picture, so the first that a player could press is taken: enabled, in
// an enabled menu if its parent is one, and on screen. False means nothing was tapped and no frame
// was run.
bool GameSceneTest::Tap(const std::string& button) {
    for (Platform::MenuItem* item : SceneQuery().itemsByPicture(button)) {
        const auto* menu = dynamic_cast<const Platform::Menu*>(item->getParent());
        if (item->isEnabled() && (menu == nullptr || menu->isEnabled()) &&
            SceneQuery::isShownOnScreen(item)) {
            TestSupport::tapNode(item);
            step(kFrame);
            return true;
        }
    }
    return false;
}

bool GameSceneTest::IsShown(const std::string& picture) const {
    return !SceneQuery().shownByPicture(picture).empty();
}

// Counts effects and music alike since the last ClearSounds.
int GameSceneTest::CountPlayed(const std::string& file) const {
    int count = 0;
    for (const auto& call : Platform::AudioEngine::getInstance()->recording()->calls()) {
        if ((call.call == "playEffect" || call.call == "playBackgroundMusic") &&
            call.file == file) {
            ++count;
        }
    }
    return count;
}

void GameSceneTest::ClearSounds() {
    Platform::AudioEngine::getInstance()->recording()->clear();
}

namespace {

// A board move of the side to move: the last one that takes the king if there is one, else
// the first.
bool FindBoardMove(const PirotanShogi::Shogi& shogi, Point& from, Point& to) {
    bool found = false;
    for (const PirotanShogi::Testing::BoardMove& move :
         PirotanShogi::Testing::BoardMovesOf(shogi)) {
        if (!found || shogi.GetKomaType(move.second) == PirotanShogi::Ou) {
            from = move.first;
            to = move.second;
            found = true;
        }
    }
    return found;
}

} // namespace

// Plays for the side to move, at the level the engine is set to. CommandPosition comes first so
// that the search sees the game as it stands. False means that no board move was left to try;
// drops are not considered in that fallback.
bool GameSceneTest::PlayEngineMoveByTouch() {
    ShogiEngine::CShogiEngine& engine = Engine();
    if (!engine.CommandPosition() || !engine.CommandGo()) {
        // The engine sees no saving move: take the king if possible, else move anything.
        Point from;
        Point to;
        if (!FindBoardMove(Board(), from, to)) {
            return false;
        }
        TapMove(from, to);
        // The state changes before the promotion buttons are up, so they are waited for. Without
        // an engine move to follow, the piece stays unpromoted.
        if (State() == Decide) {
            EXPECT_TRUE(AdvanceUntil([&] { return IsShown(kPromoteButton); }, 1.0f));
            EXPECT_TRUE(Tap(kStayButton));
        }
        return true;
    }
    const ShogiEngine::Te te = engine.bestTe;
    const Point to = Point::FromEngineSquare(te.to);
    // A drop has no square to start from: the piece is tapped in the mover's hand, 0 being the
    // bottom player's and 1 the top's, and then the target square.
    if (te.utu != 0) {
        const PirotanShogi::KomaType kind = PirotanShogi::ShogiUtil::ToShogiViewKomaType(te.koma);
        const int side = Board().Is1PTurn() ? 0 : 1;
        const Platform::Vec2 hand = HandPoint(side, kind);
        EXPECT_NE(hand.x, -1.0f) << "no piece " << kind << " in hand";
        Platform::Headless::tap(hand);
        step(kFrame);
        TapSquare(to);
        return true;
    }
    TapMove(Point::FromEngineSquare(te.from), to);
    // Not every move raises the question; when it does, the answer follows the engine's move, so
    // that the board and the search agree on the piece.
    if (State() == Decide) {
        EXPECT_TRUE(AdvanceUntil([&] { return IsShown(kPromoteButton); }, 1.0f));
        EXPECT_TRUE(Tap(te.nari != 0 ? kPromoteButton : kStayButton));
    }
    return true;
}

} // namespace GameTest
