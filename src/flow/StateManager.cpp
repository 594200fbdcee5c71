#include "flow/StateManager.h"

#include <cassert>

namespace PirotanShogi {

StateManager::~StateManager() {
    Initialize();
}

void StateManager::Initialize() {
    m_registry.clear();
}

void StateManager::Finalize() {
    Initialize();
}

bool StateManager::AddState(GameStateEnum value, std::unique_ptr<GameState> state) {
    return m_registry.emplace(value, std::move(state)).second;
}

GameState* StateManager::Find(GameStateEnum value) const {
    auto it = m_registry.find(value);
    // The flow registers every value before its first change and passes no other.
    assert(it != m_registry.end() && "game state not registered");
    return it == m_registry.end() ? nullptr : it->second.get();
}

bool StateManager::ChangeState(GameStateEnum value, int parameter) {
    // The parameter is there for the state about to be entered.
    m_parameter = parameter;
    // Leave the current state (none before the first change).
    if (!m_history.empty()) {
        if (!m_registry.empty()) {
            if (GameState* old = Find(m_current)) {
                old->OnLeave();
            }
        }
        m_history.pop_back();
    }
    // Bookkeeping, complete before OnEnter so that OnEnter may change the state again.
    m_before = m_current;
    m_current = value;
    m_history.push_back(value);
    // Enter.
    if (m_registry.empty()) {
        return true;
    }
    if (GameState* entered = Find(value)) {
        entered->OnEnter();
    }
    return true;
}

GameState* StateManager::GetCurrentState() const {
    if (m_registry.empty()) {
        return nullptr;
    }
    auto it = m_registry.find(m_current);
    return it == m_registry.end() ? nullptr : it->second.get();
}

void StateManager::Update(float dt) {
    if (GameState* state = GetCurrentState()) {
        state->Update(dt);
    }
}

void StateManager::OnTouchBegan(TouchPoint point) {
    if (GameState* state = GetCurrentState()) {
        state->OnTouchBegan(point);
    }
}

void StateManager::OnTouchMoved(TouchPoint point) {
    if (GameState* state = GetCurrentState()) {
        state->OnTouchMoved(point);
    }
}

void StateManager::OnTouchEnded(TouchPoint point) {
    if (GameState* state = GetCurrentState()) {
        state->OnTouchEnded(point);
    }
}

void StateManager::Next() {
    if (GameState* state = GetCurrentState()) {
        state->Next();
    }
}

} // namespace PirotanShogi
