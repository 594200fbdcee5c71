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
class ShogiView;

// The end of a game: the stored game is deleted at once, the banner "taikyokusyuryo.png"
// fades in and out over 5 s with the clappers, 2 s later the result is shown, and the first
// touch after that replaces it with the continue panel. A node only to run the banner's
// callback; it is never added to the scene.
class GameOverState : public GameState, public Platform::Node {
public:
    enum ChildState : int {
        Start = 0,
        BannerShown = 1,
        BannerFinished = 2,
        WaitingForResult = 3,
        ResultShown = 5,
        ContinueShown = 6,
    };

    static constexpr float kResultWaitSec = 2.0f;

    GameOverState(StateManager* manager, Shogi* shogi, ShogiView* view, GameScene* scene)
        : GameState(manager), m_shogi(shogi), m_view(view), m_scene(scene) {}

    void OnEnter() override;
    void Update(float dt) override;
    void OnTouchEnded(TouchPoint& point) override;

    void CreateStartSprite();
    void OnFinishAnimation() { m_phase = BannerFinished; }

    ChildState GetChildState() const { return m_phase; }

private:
    Shogi* m_shogi;     // owned by the game scene
    ShogiView* m_view;  // owned by the game scene
    GameScene* m_scene; // owns this state
    ChildState m_phase = Start;
    PiroFramework::Timer m_timer;
    // Child of the game scene; stays there, transparent, until the scene ends.
    Platform::Sprite* m_banner = nullptr;
};

} // namespace PirotanShogi
