#pragma once

#include <vector>

#include "core/Point.h"
#include "flow/GameState.h"

class MenuView;

namespace PirotanShogi {

class AI;
class Shogi;
class ShogiView;

// The CPU's turn: a pause of more than 3 s, then the CPU chooses its move and registers it.
// A board move is slid by MoveKoma; a drop is put on the board at once and play goes back to
// InGame. A CPU that can take the king plays that capture as a board move, whose end ends the
// game; a CPU with no move, or a move the board model refuses, ends the game at once.
class AITurnState : public GameState {
public:
    static constexpr float kWaitSec = 3.0f;

    AITurnState(StateManager* manager, Shogi* shogi, AI* ai, ShogiView* view, MenuView* menu)
        : GameState(manager), m_shogi(shogi), m_ai(ai), m_view(view), m_menu(menu) {}

    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;

    // Asks the CPU and acts on its answer; false when its move could not be applied (the game
    // has then been ended).
    bool Move();
    // Registers the CPU's move (origin, destination; a drop has the origin (-1, -1)) with the
    // board model, and carries out a drop. False, with nothing changed, when the board model
    // cannot take it.
    bool UpdateGame(const std::vector<Point>& moves);

    float GetWaitedTime() const { return m_waited; }

private:
    void EndGame();
    // When the search has found that the CPU takes the king and a capture stands on the board,
    // registers that capture with the board model; false otherwise.
    bool TakeKing();

    // All owned by the game scene.
    Shogi* m_shogi;
    AI* m_ai;
    ShogiView* m_view;
    MenuView* m_menu;
    float m_waited = 0.0f;
};

} // namespace PirotanShogi
