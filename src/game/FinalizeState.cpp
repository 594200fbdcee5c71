/*
 * Entering this state at once restarts the game in the same scene.
 */
#include "game/FinalizeState.h"

#include "game/GameScene.h"

namespace PirotanShogi {

void FinalizeState::OnEnter() {
    m_scene->FinalizeGame();
}

} // namespace PirotanShogi
