/*
 * Swaps the menu bar for the replay controls on entry and back on leaving, and in between only
 * passes frame time to the controls.
 */
#include "game/KifuPlayerState.h"

#include "dialogs/KifuPlayerView.h"
#include "game/GameScene.h"
#include "rules/KifuPlayer.h"
#include "view/MenuView.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

void KifuPlayerState::OnEnter() {
    MenuView& menu = m_scene->GetMenuView();
    menu.SetEnable(false);
    menu.setVisible(false);
    // The record is set up on the model and view before the controls start.
    m_record->Initialize(*m_shogi, *m_view);
    m_controls->Initialize();
}

void KifuPlayerState::OnLeave() {
    MenuView& menu = m_scene->GetMenuView();
    menu.SetEnable(true);
    menu.setVisible(true);
    m_controls->Finalize();
}

void KifuPlayerState::Update(float dt) {
    m_controls->Update(dt);
}

} // namespace PirotanShogi
