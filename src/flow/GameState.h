#pragma once

#include "platform/base/Geometry.h"

namespace PirotanShogi {

class StateManager;

// A touch in the game scene's coordinates: design units, y pointing up.
using TouchPoint = Platform::Vec2;

// One phase of a game (waiting for a move, the CPU's turn, the result ...). The manager calls
// OnLeave of the old state and OnEnter of the new one inside ChangeState; every frame it calls
// Update of the current state, and it forwards the board touches. Every hook does nothing by
// default.
class GameState {
public:
    GameState() = default;
    // `manager` owns this state and outlives it.
    explicit GameState(StateManager* manager) : stateManager(manager) {}
    virtual ~GameState() = default;

    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    virtual void OnEnter() {}
    virtual void OnLeave() {}
    // `dt`: the frame's elapsed time in seconds.
    virtual void Update(float dt) { (void)dt; }
    virtual void OnTouchEnded(TouchPoint& point) { (void)point; }
    virtual void OnTouchBegan(TouchPoint& point) { (void)point; }
    virtual void OnTouchMoved(TouchPoint& point) { (void)point; }
    virtual void Next() {}

protected:
    // The manager that owns this state; null for states that never change the state
    // themselves. Lives as long as the state.
    StateManager* stateManager = nullptr;
};

} // namespace PirotanShogi
