#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/Point.h"
#include "flow/GameStateEnum.h"
#include "game/AITurnState.h"
#include "game/GameScene.h"
#include "platform/base/Geometry.h"
#include "support/game/GameScreenTest.h"

namespace GameTest {

using PirotanShogi::GameSettings;
using PirotanShogi::Point;

// The choices of a game as the mode selection writes them.
struct GameChoice {
    BoardType board = BOARD_4;
    GameSettings::GameMode mode = GameSettings::VS_CPU;
    GameSettings::Turn turn = GameSettings::SENTE;
    int level = 1;
    int handicap = GameSettings::HIRATE;
};

// A game of two players on 5 x 5, and its position after the bottom player has taken the
// top rook: the bottom player to move with the rook in hand.
extern const GameChoice kTwoPlayers5x5;
extern const std::vector<std::string> kRookInHand;

// Button pictures of the game screen.
extern const char* const kMenuButton;
extern const char* const kGiveUpButton;
extern const char* const kInterruptButton;
extern const char* const kRetractButton;
extern const char* const kSoundButton;
extern const char* const kCloseButton;
extern const char* const kDoButton;   // "suru": the yes of the menu's questions
extern const char* const kDontButton; // "sinai"
extern const char* const kYesButton;  // the back-to-title questions
extern const char* const kNoButton;
extern const char* const kPromoteButton; // the promotion question: 「なる」
extern const char* const kStayButton;    // 「ならない」
extern const char* const kCheckKifuButton;
extern const char* const kBackTitleButton;
extern const char* const kNextButton;
extern const char* const kPrevButton;
extern const char* const kKifuBackButton;

// The words of a move list ("7g7f 3c3d").
std::vector<std::string> SplitMoves(const char* text);

// One frame of the game's clock.
constexpr float kFrame = 1.0f / 60.0f;

// A headless game screen: opens game scenes, touches the board at the points a player would
// touch and reads what is shown.
class GameSceneTest : public TestSupport::GameScreenTest {
protected:
    // How the CPU of the scenes opened from now on meets the clock.
    PirotanShogi::CpuTurnTiming m_timing;

    // Writes the settings and runs a fresh game scene with a new game (a stored game is
    // discarded first, as the title's question does).
    void Open(const GameChoice& choice = GameChoice());
    // Runs a fresh game scene with the settings as they are; it resumes a stored game.
    void Reopen();
    // Stores an unfinished game of `choice` with the given moves, as an interrupt would leave
    // it, so that the next scene resumes it.
    void StoreGame(const GameChoice& choice, const std::vector<std::string>& moves);
    // Opens the scene and waits through the start banner into the first turn.
    void OpenAndStart(const GameChoice& choice = GameChoice());

    GameScene& Scene() const { return *m_scene; }
    // The CPU's turn of the scene, with its worker.
    PirotanShogi::AITurnState& CpuTurn() const {
        return *static_cast<PirotanShogi::AITurnState*>(
            m_scene->GetStateManager().Find(GameStateEnum::AITurn));
    }
    PirotanShogi::Shogi& Board() const { return m_scene->GetShogi(); }
    GameStateEnum State() const { return m_scene->GetStateManager().GetState(); }

    // Steps frames of kFrame until `done` holds; false when `maxSec` passes first.
    bool AdvanceUntil(const std::function<bool()>& done, float maxSec);
    bool AdvanceUntilState(GameStateEnum state, float maxSec);
    // Frames of kFrame for `seconds`.
    void Advance(float seconds);

    // The scene point a player touches for a square, from the board's geometry.
    Platform::Vec2 SquarePoint(const Point& square) const;
    void TapSquare(const Point& square);
    // Press on one square, move over the board, release on the other.
    void DragSquares(const Point& from, const Point& to);
    // A board move by two taps, then the slide.
    void TapMove(const Point& from, const Point& to);
    // The centre of the hand piece of `kind` of a side (0 bottom, 1 top); (-1, -1) if absent.
    Platform::Vec2 HandPoint(int side, PirotanShogi::KomaType kind) const;
    // Taps the first shown, enabled button with that normal picture; false when there is none.
    bool Tap(const std::string& button);
    bool IsShown(const std::string& picture) const;
    // Whether an effect or music file was played since the last ClearSounds().
    int CountPlayed(const std::string& file) const;
    void ClearSounds();

    // The move the engine would make for the side to move, made by touches (promotion
    // questions answered as the engine wishes). False when the side has no move.
    bool PlayEngineMoveByTouch();

private:
    GameScene* m_scene = nullptr; // owned by the director while shown
};

} // namespace GameTest
