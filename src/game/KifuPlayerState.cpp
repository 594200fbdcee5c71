/*
 * Swaps the menu bar and hint buttons for the replay controls on entering, and swaps them back on
 * leaving.
 */
#include "game/KifuPlayerState.h"

#include "dialogs/KifuPlayerView.h"
#include "game/GameScene.h"
#include "rules/KifuPlayer.h"
#include "view/HintView.h"
#include "view/MenuView.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

void KifuPlayerState::OnEnter() {
    MenuView& menu = m_scene->GetMenuView();
    menu.SetEnable(false);
    menu.setVisible(false);
    // The replay's own buttons take the hint's place.
    m_scene->GetHint().GetView().SetVisible(false);
    m_record->Initialize(*m_shogi, *m_view);
    m_controls->Initialize();
}

// Must mirror OnEnter: whatever is hidden or disabled there stays so for later states unless it is
// restored here.
void KifuPlayerState::OnLeave() {
    MenuView& menu = m_scene->GetMenuView();
    menu.SetEnable(true);
    menu.setVisible(true);
    m_scene->GetHint().GetView().SetVisible(true);
    m_controls->Finalize();
}

void KifuPlayerState::Update(float dt) {
    m_controls->Update(dt);
}

} // namespace PirotanShogi
