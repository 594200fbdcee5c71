#pragma once

#include "flow/GameState.h"
#include "platform/scene/Node.h"

class MenuView;

namespace PirotanShogi {

class Shogi;
class ShogiView;

// Slides the accepted move's piece to its destination in 0.3 s, then commits the move to the
// board model, picks the next state and redraws. Serves the player's moves (parameter 1 when
// the player chose to promote in the question) and the CPU's board moves. A node only to run
// the slide's callback; it is never added to the scene.
class MoveKomaState : public GameState, public Platform::Node {
public:
    enum ChildState : int {
        Start = 0,
        Animating = 1,
        AnimationFinished = 2,
        Done = 3,
    };

    static constexpr float kSlideSec = 0.3f;

    MoveKomaState(StateManager* manager, Shogi* shogi, ShogiView* view, MenuView* menu)
        : GameState(manager), m_shogi(shogi), m_view(view), m_menu(menu) {}

    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;

    void PlayMoveAnimation();
    void OnFinishAnimation() { m_phase = AnimationFinished; }

    ChildState GetChildState() const { return m_phase; }

private:
    // All owned by the game scene.
    Shogi* m_shogi;
    ShogiView* m_view;
    MenuView* m_menu;
    ChildState m_phase = Start;
    bool m_answeredYes = false; // entered with parameter 1
};

} // namespace PirotanShogi
