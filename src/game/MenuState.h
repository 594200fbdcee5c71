#pragma once

#include "dialogs/GameMenuDialog.h"
#include "flow/GameState.h"

class GameScene;

namespace PirotanShogi {

class Shogi;

// The in-game menu: resign, interrupt, retract, sound settings, close. The window reports the
// player's decision through its state, read after every update. Entered with parameter 1 from
// the top player's button; the window is then turned for that player.
class MenuState : public GameState {
public:
    MenuState(StateManager* manager, GameScene* scene, Shogi* shogi)
        : GameState(manager), m_scene(scene), m_shogi(shogi) {}

    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;

private:
    GameScene* m_scene; // owns this state
    Shogi* m_shogi;     // owned by the game scene
    GameMenuDialog m_dialog;
    bool m_fromTopPlayer = false;
};

} // namespace PirotanShogi
