#pragma once

#include "flow/GameState.h"
#include "framework/Timer.h"
#include "platform/scene/Node.h"

class GameScene;

namespace Platform {
class Sprite;
}

namespace PirotanShogi {

class Shogi;

// The start banner: 1 s after entry "start.png" (or "taikyokusaikai.png" for a resumed game,
// parameter 1) fades in over 2 s with the clappers, stays 2 s and fades out over 1 s; then the
// first turn begins, the CPU's when it moves first. Play begins 6 s after entry. A node only
// to run the banner's callbacks; it is never added to the scene.
class StartGameState : public GameState, public Platform::Node {
public:
    enum ChildState : int {
        Waiting = 0,
        BannerShown = 1,
        BannerFinished = 2,
        Done = 3,
    };

    static constexpr float kBannerDelaySec = 1.0f;
    static constexpr float kFadeInSec = 2.0f;
    static constexpr float kHoldSec = 2.0f;
    static constexpr float kFadeOutSec = 1.0f;

    StartGameState(StateManager* manager, GameScene* scene, Shogi* shogi)
        : GameState(manager), m_scene(scene), m_shogi(shogi) {}

    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;

    void CreateStartSprite();
    void OnSECallback();
    void OnFinishAnimation() { m_phase = BannerFinished; }

    ChildState GetChildState() const { return m_phase; }

private:
    void RemoveBanner();

    GameScene* m_scene; // owns this state
    Shogi* m_shogi;     // owned by the game scene
    ChildState m_phase = Waiting;
    PiroFramework::Timer m_timer;
    Platform::Sprite* m_banner = nullptr; // child of the game scene while shown
};

} // namespace PirotanShogi
