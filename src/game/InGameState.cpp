#include "game/InGameState.h"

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
}

} // namespace PirotanShogi
