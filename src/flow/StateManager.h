#pragma once

#include <map>
#include <memory>
#include <vector>

#include "flow/GameState.h"
#include "flow/GameStateEnum.h"
#include "rules/ITurnFlow.h"

namespace PirotanShogi {

// Runs a game as a state machine. The registered states are owned here; the current one gets
// every frame's update and the board touches. ChangeState completes its bookkeeping before
// the new state's OnEnter runs, so OnEnter (or any hook) may itself change the state again.
// It is also the board model's view of the flow at the end of a turn (ITurnFlow).
class StateManager : public ITurnFlow {
public:
    StateManager() = default;
    ~StateManager() override;

    // States keep a pointer to their manager.
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    // Both delete every registered state and empty the registry; the current and previous
    // values, the parameter and the history stay.
    void Initialize();
    void Finalize();

    // Registers and adopts `state`. A value already registered keeps its first state: the new
    // one is destroyed and false is returned.
    bool AddState(GameStateEnum value, std::unique_ptr<GameState> state);

    // Makes `value` current: OnLeave of the old state, then the bookkeeping, then OnEnter of
    // the new one. Changing to the current value leaves and re-enters it. Returns true.
    bool ChangeState(GameStateEnum value, int parameter);

    // The end-of-turn targets, each a change with parameter 0.
    void GoToGameOver() override { ChangeState(GameOver, 0); }
    void GoToInGame() override { ChangeState(InGame, 0); }
    void GoToAITurn() override { ChangeState(AITurn, 0); }

    void Update(float dt);
    void OnTouchBegan(TouchPoint point);
    void OnTouchMoved(TouchPoint point);
    void OnTouchEnded(TouchPoint point);
    void Next();

    GameStateEnum GetState() const { return m_current; }
    GameStateEnum GetBeforeState() const { return m_before; }
    void SetBeforeState(GameStateEnum value) { m_before = value; }
    // Overwrites the current value without calling any hook.
    void SetCurrentState(GameStateEnum value) { m_current = value; }
    // The current state object; null when the registry is empty or the value is not registered.
    GameState* GetCurrentState() const;
    // The parameter of the last ChangeState, read by the state it entered.
    int GetParameter() const { return m_parameter; }
    // Never more than one entry: the current value.
    const std::vector<GameStateEnum>& GetHistory() const { return m_history; }

    // The state registered for `value`; null when none is.
    GameState* Find(GameStateEnum value) const;

private:
    std::map<GameStateEnum, std::unique_ptr<GameState>> m_registry;
    std::vector<GameStateEnum> m_history;
    GameStateEnum m_current = kNoGameState;
    GameStateEnum m_before = kNoGameState;
    int m_parameter = 0;
};

} // namespace PirotanShogi
