#pragma once

#include "engine/SearchWorker.h"
#include "game/CpuTurnTiming.h"
#include "view/HintView.h"

namespace Platform {
class Node;
}

namespace PirotanShogi {

class KifuRecorder;
class Shogi;
class ShogiView;
class StateManager;

// A hint for the player to move. A press of that player's button searches the position for
// the side to move at level 4, on a worker of its own (the thinking sign shows if it takes a
// while), then marks the move on the board (the piece, or the piece in hand, and its
// destination, pulsing) and names it in the balloon. A move the board model would not allow
// is never shown. Any touch, a change of state and the app going to the background take the
// hint (or its search) away; the record, the stored game and the CPU's play are untouched,
// but the count of hints shown goes to the result and the record's header.
class Hint {
public:
    static constexpr int kDepth = 4;
    // Seconds of searching before the thinking sign shows.
    static constexpr float kSignAfterSec = 0.5f;

    // `timing` says whether a frame waits for the answer (a virtual clock).
    Hint(Shogi& shogi, ShogiView& view, StateManager& manager, KifuRecorder& recorder,
         const CpuTurnTiming& timing)
        : m_shogi(&shogi), m_view(&view), m_manager(&manager), m_recorder(&recorder),
          m_timing(timing) {}
    ~Hint();
    Hint(const Hint&) = delete;
    Hint& operator=(const Hint&) = delete;

    // Per game: the buttons on `scene` (the top player's too in a two-player game), the count
    // back to 0.
    void Initialize(Platform::Node* scene, bool twoPlayers);
    // Every frame: the buttons' state, the answer of a search, a state left.
    void Update(float dt);
    // Takes a hint shown, or its search, away.
    void Dismiss();
    void Finalize();

    int Used() const { return m_used; }
    bool IsSearching() const { return m_worker.IsBusy(); }
    HintView& GetView() { return m_hintView; }

private:
    void OnPress(int side);
    // Whether side (0 bottom, 1 top) may ask for a hint now.
    bool MayAsk(int side) const;
    void Show(const ShogiEngine::SearchOutcome& outcome);
    // Starts the search for the side to move on the worker.
    void StartSearch();

    Shogi* m_shogi;
    ShogiView* m_view;
    StateManager* m_manager;
    KifuRecorder* m_recorder;
    CpuTurnTiming m_timing;
    ShogiEngine::SearchWorker m_worker;
    HintView m_hintView;
    bool m_twoPlayers = false;
    int m_requested = -1; // the side whose press waits for the next frame
    int m_side = -1;      // the side the search or the hint shown is for
    int m_ply = -1;       // the ply it was asked at
    float m_searched = 0.0f;
    int m_used = 0;
    int m_lifecycleListener = 0;
};

} // namespace PirotanShogi
