/*
 * Turns the choices made in the menu dialog into changes of the game's state. Entry opens the
 * dialog and disables the scene's menu view, each update polls the dialog, and leaving closes it
 * and enables the view again.
 */
#include "game/MenuState.h"

#include "flow/StateManager.h"
#include "game/GameScene.h"
#include "platform/scene/Node.h"
#include "rules/Shogi.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

void MenuState::OnEnter() {
    m_fromTopPlayer = stateManager->GetParameter() == 1;
    const bool canRetract = m_scene->CanRetract();
    m_dialog.Initialize(m_scene, canRetract, m_fromTopPlayer, m_shogi->Setup(), m_shogi->turn);
    m_scene->GetMenuView().SetEnable(false);
}

void MenuState::OnLeave() {
    m_dialog.Close();
    MenuView& menu = m_scene->GetMenuView();
    menu.SetEnable(true);
    menu.UpdateTurnFor2P(m_shogi->IsPlayerTurn());
    // The kana switch may have changed in the sound settings: the turn badges follow.
    m_scene->GetShogiView().RefreshHaveKoma();
}

void MenuState::Update(float dt) {
    (void)dt;
    m_dialog.Update();
    switch (m_dialog.GetState()) {
    case GameMenuDialog::GiveUpDecided:
        // The player who opened the menu gives up.
        m_shogi->result = m_fromTopPlayer ? Shogi::RESULT_1P_WIN : Shogi::RESULT_2P_WIN;
        // The result is stored before the change is requested: with entry parameter 1 it is
        // RESULT_1P_WIN, otherwise RESULT_2P_WIN.
        stateManager->ChangeState(GameOver, 0);
        break;
    case GameMenuDialog::RetractDecided:
        m_scene->Retract();
        stateManager->ChangeState(InGame, 0);
        break;
    case GameMenuDialog::InterruptDecided:
        // Unlike the other choices, this one requests no state itself and leaves the way out to
        // the scene.
        m_scene->BackTitle();
        break;
    case GameMenuDialog::Closed:
        stateManager->ChangeState(InGame, 0);
        break;
    default:
        break;
    }
}

} // namespace PirotanShogi
