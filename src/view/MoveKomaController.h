#pragma once

#include <vector>

#include "core/Koma.h"
#include "core/Point.h"

namespace Platform {
class Sprite;
} // namespace Platform

namespace PirotanShogi {

class Shogi;
class ShogiView;
class StateManager;

// Turns touches on squares into moves. It keeps the selected board piece (or, while a piece in
// hand is placed, the square under the finger), draws the cursor and the marks of the reachable
// squares inside the board sprite, and on a release over a legal destination registers the
// move and starts the next state: the promotion question (Decide), the move animation
// (MoveKoma) or, for a drop, the end-of-turn rule.
class MoveKomaController {
public:
    MoveKomaController(Shogi* shogi, ShogiView* view, Platform::Sprite* boardSprite,
                       StateManager* manager);
    ~MoveKomaController();
    MoveKomaController(const MoveKomaController&) = delete;
    MoveKomaController& operator=(const MoveKomaController&) = delete;

    // A touch on a square ((-1, -1) off the board).
    bool OnTouchBegan(const Point& square);
    bool OnTouchMoved(const Point& square);
    // True when the release was used; false passes it on to the hand view.
    bool OnTouchEnded(const Point& square);

    // The hand view reports the chosen piece in hand: every square it may be dropped on is
    // marked as a board piece's destinations are, until it is put down or let go.
    void SelectedHaveKoma(const Koma& koma);
    void CancelHaveKoma();
    bool HasSelectedHaveKoma() const { return m_selectedHaveKoma.type != None; }
    Koma GetSelectedHaveKoma() const { return m_selectedHaveKoma; }

    Point GetSelectedKomaPoint() const { return m_selectedPoint; }
    bool HasSelectedKoma() const { return !m_selectedPoint.IsNone(); }
    bool CanTouchKoma(const Point& square) const;

    void DrawCursor(const Point& square);
    void RemoveCursor();
    void DrawMovablePositions();
    void DrawMovablePosition(const Point& square);
    void RemoveMovablePositions();
    bool IsIncludeLastPositionInMovablePositions() const;

    // Drops the board selection: cursor, marks, selected square; the board view redraws the
    // last-move mark and hides the balloon.
    void CancelMoveKoma();
    void PutHaveKoma(const Point& square);

    // The board sprite of a new board (the view rebuilds it per game).
    void SetBoardSprite(Platform::Sprite* boardSprite);

    Platform::Sprite* GetCursor() const { return m_cursor; }
    const std::vector<Platform::Sprite*>& GetMovableMarks() const { return m_marks; }
    const std::vector<Platform::Sprite*>& GetDropMarks() const { return m_dropMarks; }

private:
    void Clear();
    // A touch while a piece in hand is chosen: off the board all is let go (false), on a
    // square it may be put on the cursor shows there, elsewhere the cursor goes.
    bool TouchWithHaveKoma(const Point& square);
    bool CanPut(const Point& square) const;
    void DrawDropPositions();
    void RemoveDropPositions();

    Shogi* m_shogi;
    ShogiView* m_view;
    std::vector<Platform::Sprite*> m_marks;     // children of the board sprite
    std::vector<Platform::Sprite*> m_dropMarks; // children of the board sprite
    Platform::Sprite* m_boardSprite;
    Platform::Sprite* m_cursor = nullptr; // child of the board sprite
    Point m_selectedPoint;
    StateManager* m_manager;
    Koma m_selectedHaveKoma;
};

} // namespace PirotanShogi
