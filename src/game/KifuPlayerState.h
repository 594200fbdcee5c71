#pragma once

#include "flow/GameState.h"

class GameScene;

namespace PirotanShogi {

class KifuPlayer;
class KifuPlayerView;
class Shogi;
class ShogiView;

// The replay of the finished game's record with the replay controls; the menu bar is hidden
// meanwhile. Left only towards the title, through the controls' back button.
class KifuPlayerState : public GameState {
public:
    KifuPlayerState(StateManager* manager, GameScene* scene, KifuPlayer* record,
                    KifuPlayerView* controls, Shogi* shogi, ShogiView* view)
        : GameState(manager), m_scene(scene), m_record(record), m_controls(controls),
          m_shogi(shogi), m_view(view) {}

    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;

private:
    // All owned by the game scene.
    GameScene* m_scene;
    KifuPlayer* m_record;
    KifuPlayerView* m_controls;
    Shogi* m_shogi;
    ShogiView* m_view;
};

} // namespace PirotanShogi
