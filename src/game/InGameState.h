#pragma once

#include "flow/GameState.h"

class MenuView;

namespace PirotanShogi {

class Shogi;
class ShogiView;

// Waits for the player's move: the board touches go to the board view, which drives the move
// input. The only state that uses board touches.
class InGameState : public GameState {
public:
    InGameState(StateManager* manager, ShogiView* view, Shogi* shogi, MenuView* menu)
        : GameState(manager), m_view(view), m_shogi(shogi), m_menu(menu) {}

    void OnTouchBegan(TouchPoint& point) override;
    void OnTouchMoved(TouchPoint& point) override;
    void OnTouchEnded(TouchPoint& point) override;

private:
    // All owned by the game scene, which outlives its states.
    ShogiView* m_view;
    Shogi* m_shogi;
    MenuView* m_menu;
};

} // namespace PirotanShogi
