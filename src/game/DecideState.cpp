#include "game/DecideState.h"

#include "flow/StateManager.h"
#include "rules/Shogi.h"
#include "view/MoveKomaController.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

void DecideState::OnEnter() {
    m_phase = NoQuestion;
    m_answer = 0;
    if (m_shogi->isCheckNari) {
        m_view->ShowCheckNari();
        m_phase = Asking;
    }
}

void DecideState::OnLeave() {
    if (m_phase == Asking) {
        // Left for the menu: the question closes unanswered and the pending move is dropped
        // with its selection, so the next question starts afresh.
        m_view->HideCheckNari();
        m_shogi->InitializeNari();
        if (MoveKomaController* controller = m_view->GetController()) {
            controller->CancelMoveKoma();
        }
        m_phase = Done;
    }
}

void DecideState::Update(float dt) {
    (void)dt;
    switch (m_phase) {
    case Asking: {
        const int answer = m_view->GetCheckNariState();
        if (answer == 1 || answer == 2) {
            const bool promote = answer == 1;
            // Validated when it was entered; the answer only chooses the promotion.
            m_shogi->MoveKoma(m_shogi->selectFrom, m_shogi->selectTo, promote, false);
            m_answer = promote ? 1 : 0;
            m_phase = Answered;
        }
        break;
    }
    case Answered:
        m_view->HideCheckNari();
        m_phase = Done;
        stateManager->ChangeState(GameStateEnum::MoveKoma, m_answer);
        break;
    case NoQuestion:
        m_phase = Done;
        break;
    case Done:
        break;
    }
}

} // namespace PirotanShogi
