#pragma once

#include "flow/GameState.h"

namespace PirotanShogi {

class Shogi;
class ShogiView;

// Asks whether the moving piece shall promote and registers the move with the answer. The
// move input enters it only when promotion is optional, after writing the move and the
// promotion square into the board model.
class DecideState : public GameState {
public:
    enum ChildState : int {
        NoQuestion = 0,
        Asking = 1,
        Answered = 2,
        Done = 3,
    };

    DecideState(StateManager* manager, ShogiView* view, Shogi* shogi)
        : GameState(manager), m_view(view), m_shogi(shogi) {}

    void OnEnter() override;
    // Leaving for the menu while asking closes the question and drops the pending move and
    // its selection: the next question starts unanswered.
    void OnLeave() override;
    void Update(float dt) override;

    ChildState GetChildState() const { return m_phase; }

private:
    ShogiView* m_view; // owned by the game scene
    Shogi* m_shogi;    // owned by the game scene
    ChildState m_phase = NoQuestion;
    int m_answer = 0; // passed on to MoveKoma: 1 promote, 0 not
};

} // namespace PirotanShogi
