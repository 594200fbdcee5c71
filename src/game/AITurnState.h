#pragma once

#include <chrono>
#include <vector>

#include "core/Point.h"
#include "engine/SearchWorker.h"
#include "flow/GameState.h"
#include "game/CpuTurnTiming.h"

class MenuView;

namespace PirotanShogi {

class AI;
class Shogi;
class ShogiView;

// The CPU's turn: the search starts on the turn's worker as the turn begins, and the move is
// made at the first frame after both a pause of more than 3 s and the answer. A board move is
// slid by MoveKoma; a drop is put on the board at once and play goes back to InGame. A CPU
// that can take the king plays that capture as a board move, whose end ends the game; a CPU
// with no move, or a move the board model refuses, ends the game at once.
// While the app is in the background the search is stopped and thrown away; it starts again
// when the app comes back.
class AITurnState : public GameState {
public:
    static constexpr float kWaitSec = 3.0f;

    AITurnState(StateManager* manager, Shogi* shogi, AI* ai, ShogiView* view, MenuView* menu,
                const CpuTurnTiming& timing)
        : GameState(manager), m_shogi(shogi), m_ai(ai), m_view(view), m_menu(menu),
          m_timing(timing) {}
    ~AITurnState() override;

    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;

    // Takes the CPU's answer (waiting for it if it is not in) and acts on it; false when its
    // move could not be applied (the game has then been ended).
    bool Move();
    // Registers the CPU's move `te`, at `moves` (origin, destination; a drop has the origin
    // (-1, -1)), with the board model, and carries out a drop. False, with nothing changed,
    // when the board model cannot take it.
    bool UpdateGame(const ShogiEngine::Te& te, const std::vector<Point>& moves);

    float GetWaitedTime() const { return m_waited; }
    // The CPU's search is under way, or its answer not taken yet.
    bool IsThinking() const { return m_worker.IsBusy(); }
    // What the last answer taken found (its depth, whether it was cut).
    const ShogiEngine::SearchOutcome& LastOutcome() const { return m_outcome; }

private:
    using Clock = std::chrono::steady_clock;

    void EndGame(ShogiEngine::SearchResult search);
    void StartSearch();
    void OnLifecycle(bool background);
    // Stops the search once the limit is near; the move then comes from a completed depth.
    void StopAtLimit();
    void HideThinking();
    // When the search has found that the CPU takes the king and a capture stands on the board,
    // registers that capture with the board model; false otherwise.
    bool TakeKing(ShogiEngine::SearchResult search);

    // All owned by the game scene.
    Shogi* m_shogi;
    AI* m_ai;
    ShogiView* m_view;
    MenuView* m_menu;
    CpuTurnTiming m_timing;
    ShogiEngine::SearchWorker m_worker;
    // The search started had a game to search (the facade's game replayed).
    bool m_searched = false;
    ShogiEngine::SearchOutcome m_outcome;
    float m_waited = 0.0f;
    Clock::time_point m_searchStart;
    bool m_cut = false;
    int m_lifecycleListener = 0;
};

} // namespace PirotanShogi
