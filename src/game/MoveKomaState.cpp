/*
 * Runs one move through four phases, so that the board model changes only after the slide has
 * ended. The slide's callback merely sets the phase; the next Update commits the move.
 */
#include "game/MoveKomaState.h"

#include "flow/StateManager.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"
#include "rules/Shogi.h"
#include "view/MenuView.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

void MoveKomaState::OnEnter() {
    m_menu->SetEnable(false);
    m_phase = Start;
    m_answeredYes = stateManager->GetParameter() == 1;
}

void MoveKomaState::OnLeave() {
    m_menu->SetEnable(true);
    // The ply counter still names the side that has just moved.
    m_menu->UpdateTurnFor2P(!m_shogi->IsPlayerTurn());
}

void MoveKomaState::Update(float dt) {
    (void)dt;
    switch (m_phase) {
    case Start:
        // Set before the call, because without a sprite PlayMoveAnimation moves straight on to
        // AnimationFinished, which a later assignment would overwrite.
        m_phase = Animating;
        PlayMoveAnimation();
        break;
    case Animating:
        break;
    case AnimationFinished: {
        m_phase = Done;
        m_shogi->Move();
        // Promotion follows the move, when the piece already stands on its destination; the
        // pending promotion is then reset.
        if (m_answeredYes) {
            m_shogi->Nari(m_shogi->nariPoint);
            m_shogi->InitializeNari();
        }
        // Copied before the end-of-turn rule runs, so the view is told this move's square whatever
        // that rule changes.
        const Point to = m_shogi->moveTo;
        m_shogi->ChangeStateAtEndOfTurn(*stateManager);
        m_view->OnMovedKoma(to);
        m_view->redraw();
        break;
    }
    case Done:
        break;
    }
}

void MoveKomaState::PlayMoveAnimation() {
    Platform::Sprite* sprite = m_view->GetKomaSprite(m_shogi->moveFrom);
    if (sprite == nullptr) {
        // Nothing to slide (the board was redrawn under the move): commit at once.
        m_phase = AnimationFinished;
        return;
    }
    m_view->ReorderMoveKomaSprite(sprite);
    const Platform::Vec2 target = m_view->ShogiPointToPoint(m_shogi->moveTo);
    sprite->runAction(
        Platform::Sequence::create(Platform::MoveTo::create(kSlideSec, target),
                                   Platform::CallFunc::create([this] { OnFinishAnimation(); })));
}

} // namespace PirotanShogi
