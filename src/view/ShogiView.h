#pragma once

#include "core/Koma.h"

#include <memory>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/Point.h"
#include "framework/BackGround.h"
#include "platform/base/Geometry.h"
#include "rules/IKifuView.h"

namespace Platform {
class MenuItemImage;
class Node;
class Sprite;
} // namespace Platform

class ContinueUI;
class DestinationView;
class NariYesNoDialog;
class ResultView;

namespace PirotanShogi {

struct BoardLook;
class IGameSceneActions;
class MoveKomaController;
class PlayerView;
class Shogi;
class StateManager;
class ThinkingView;
class CheckSignView;

// The sheet frame of the current board type's picture; "" outside the four boards.
std::string GetBoardFileName(BoardType type);

// The board on screen: the board picture with its pieces, the last-move mark, the touch-to-
// square mapping, and the views over the board it owns (the two hand views, the destination
// balloon, the result display, the continue panel and the promotion question) plus the move
// input controller. It reads the board model and never changes it, except that the end of a
// move advances the ply counter.
//
// Z-orders in the scene: background 0, hand pieces 1, board layer 2, hand cursor 100, hand
// view layers 110, balloon layer 125, result 201, continue panel 202. Inside the board sprite:
// marks, cursor and last-move mark 10, pieces 11, the piece being moved 100.
class ShogiView : public IKifuView {
public:
    // Square pitch of the board in play, set by CreateBoardSprite.
    static int GRID_WIDTH;
    static int GRID_HEIGHT;

    ShogiView(Shogi* shogi, StateManager* manager);
    ~ShogiView() override;
    ShogiView(const ShogiView&) = delete;
    ShogiView& operator=(const ShogiView&) = delete;

    // Once per game scene: loads the sprite sheets and draws the background.
    void InitializeScene(Platform::Node* scene);
    // Once per game: builds the board, the controller, the hand views and the balloon.
    void init(Platform::Node* scene);
    // Draws every square and both hands.
    void draw();
    // Tears the board down in place (the scene lives on).
    void Finalize();

    // --- drawing ----------------------------------------------------------------------
    void CreateBoardSprite();
    void DrawKoma(const Point& square);
    void redraw() override;
    // The hands, the turn badges and the check sign of the side to move.
    void RefreshHaveKoma();
    // Shows 「おうて！」 by the side to move's king while it is in check, hides it otherwise.
    void UpdateCheckSign();
    void RedrawByMoveKoma(const Point& from, const Point& to);
    // The end of every move on the board: sound, squares, last-move mark, selection, ply
    // counter (which stores the game), hands, balloon.
    void OnMovedKoma(const Point& to);
    void DrawLastMovePosition();
    void RemoveLastMovePosition() override;
    void CancelMoveKoma();
    // Lets go of everything the player has chosen: the board piece with its cursor and marks,
    // the piece in hand with its mark, and the balloon. A take-back and the end of a game
    // leave nothing chosen.
    void ClearSelection();

    Platform::Sprite* GetKomaSprite(const Point& square) const;
    static int GetKomaSpriteTag(const Point& square) { return square.x * 100 + square.y; }
    void ReorderMoveKomaSprite(Platform::Node* sprite);
    // The square's centre inside the board sprite, in whole units (x, y).
    Point GetKomaPosition(const Point& square) const;
    Platform::Vec2 ShogiPointToPoint(const Point& square) const;
    // The board sprite's position in the scene; (0, 0) before init.
    Platform::Vec2 GetBoardPosition() const;

    // --- touches (scene points in design units) ----------------------------------------
    void OnTouchBegan(const Platform::Vec2& point);
    void OnTouchMoved(const Platform::Vec2& point);
    void OnTouchEnded(const Platform::Vec2& point);

    // --- overlays ---------------------------------------------------------------------
    void ShowResult();
    // The hints used in this game, for the result display.
    void SetHintsUsed(int hints) { m_hintsUsed = hints; }
    bool IsShowResult() const;
    void HideResult();
    // What the continue panel's buttons call; without it the scene node itself must
    // implement IGameSceneActions.
    void SetGameSceneActions(IGameSceneActions* actions) { m_actions = actions; }
    void ShowContinue();
    void HideContinue();
    // The sign that the CPU is still thinking, by the hand row of `side` (1 top, the CPU's;
    // 0 bottom, for a hint); false removes it.
    void ShowThinking(bool show, int side = 1);
    void ShowCheckNari();
    void HideCheckNari();
    // The promotion question's answer: 0 none yet, 1 yes, 2 no.
    int GetCheckNariState() const;

    // --- parts ------------------------------------------------------------------------
    Shogi* GetShogi() const { return m_shogi; }
    Platform::Node* GetBoardLayer() const { return m_boardLayer; }
    Platform::Sprite* GetBoardSprite() const { return m_boardSprite; }
    Platform::Sprite* GetLastMoveMark() const { return m_lastMoveMark; }
    MoveKomaController* GetController() const { return m_controller; }
    // Hand view 0 (bottom) or 1 (top); null before init.
    PlayerView* GetPlayerView(int index) const;
    DestinationView* GetDestinationView() const { return m_destination.get(); }
    // The look of the game's board (its picture, pitch and piece scale); null before the
    // board is built.
    const BoardLook* Look() const { return m_look; }
    ResultView* GetResultView() const { return m_result.get(); }
    ThinkingView* GetThinkingView() const { return m_thinking.get(); }
    CheckSignView* GetCheckSign() const { return m_checkSign.get(); }
    NariYesNoDialog* GetNariDialog() const { return m_nari.get(); }

private:
    // Removes the child with the square's tag from the board sprite, if there is one.
    void RemoveKomaSprite(const Point& square);
    void RedrawSquare(const Point& square);
    void DestroyPlayerViews();
    // The balloon naming the touched square while a board piece is chosen; none otherwise.
    void ShowBalloonOfSelection(const Platform::Vec2& point);

    Platform::Node* m_scene = nullptr;         // the game scene's layer, not owned
    Platform::Node* m_boardLayer = nullptr;    // child of the scene
    Platform::Sprite* m_boardSprite = nullptr; // child of the board layer
    // The row of the board in play, taken once by CreateBoardSprite (a static table); none
    // before it.
    const BoardLook* m_look = nullptr;
    Platform::Sprite* m_lastMoveMark = nullptr; // child of the board sprite
    PiroFramework::BackGround m_background;
    MoveKomaController* m_controller = nullptr; // owned
    Shogi* m_shogi;
    StateManager* m_manager;
    std::vector<std::unique_ptr<PlayerView>> m_playerViews;
    std::unique_ptr<ResultView> m_result;
    std::unique_ptr<ContinueUI> m_continue;
    std::unique_ptr<NariYesNoDialog> m_nari;
    // Puts the picture of `piece` on a button of the promotion question.
    void PutPicture(Platform::MenuItemImage* button, Koma piece) const;
    std::unique_ptr<DestinationView> m_destination;
    std::unique_ptr<ThinkingView> m_thinking;
    std::unique_ptr<CheckSignView> m_checkSign;
    int m_hintsUsed = 0;
    IGameSceneActions* m_actions = nullptr; // the game scene, not owned
};

} // namespace PirotanShogi
