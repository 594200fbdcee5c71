#pragma once

#include "flow/GameState.h"

class GameScene;

namespace PirotanShogi {

// The last state of a game scene: fades to the title scene, which replaces and releases this
// scene.
class TitleBackState : public GameState {
public:
    TitleBackState(StateManager* manager, GameScene* scene) : GameState(manager), m_scene(scene) {}

    void OnEnter() override;

private:
    GameScene* m_scene; // owns this state
};

} // namespace PirotanShogi
