#pragma once

#include "flow/GameState.h"

class GameScene;

namespace PirotanShogi {

class Shogi;

// Starts a game: resumes the stored game when there is a usable one, otherwise sets up a new
// game and stores it at once, so that it can be continued even before its first move. Setting
// up enters StartGame from inside OnEnter.
class InitState : public GameState {
public:
    enum ChildState : int {
        Resume = 0,
        NewGame = 1,
        StoreNewGame = 2,
    };

    InitState(GameScene* scene, Shogi* shogi) : m_scene(scene), m_shogi(shogi) {}

    void OnEnter() override;
    void ChangeState(ChildState phase);

    ChildState GetChildState() const { return m_phase; }

private:
    GameScene* m_scene; // owns this state
    Shogi* m_shogi;     // owned by the game scene
    ChildState m_phase = Resume;
};

} // namespace PirotanShogi
