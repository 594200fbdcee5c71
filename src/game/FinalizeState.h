#pragma once

#include "flow/GameState.h"

class GameScene;

namespace PirotanShogi {

// Tears the game down and starts the next one in place (no flow path leads here).
class FinalizeState : public GameState {
public:
    explicit FinalizeState(GameScene* scene) : m_scene(scene) {}

    void OnEnter() override;

private:
    GameScene* m_scene; // owns this state
};

} // namespace PirotanShogi
