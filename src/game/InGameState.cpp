#include "game/InGameState.h"

#include "flow/StateManager.h"
#include "rules/Shogi.h"
#include "view/MenuView.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

void InGameState::OnTouchBegan(TouchPoint& point) {
    m_view->OnTouchBegan(point);
}

void InGameState::OnTouchMoved(TouchPoint& point) {
    m_view->OnTouchMoved(point);
}

void InGameState::OnTouchEnded(TouchPoint& point) {
    m_view->OnTouchEnded(point);
    // A drop ends the turn without leaving this state for long (the end-of-turn rule enters
    // it again before the ply counter moves on): hand the menu button to the side to move.
    if (stateManager->GetState() == InGame) {
        m_menu->UpdateTurnFor2P(m_shogi->IsPlayerTurn());
    }
}

} // namespace PirotanShogi
