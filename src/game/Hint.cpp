/*
 * Carries a hint from the press of a button to a move marked on the board. OnPress only notes the
 * side in m_requested; the next Update in the InGame state starts the worker, and the frames after
 * it poll for the answer, which Show checks against the board model. MayAsk refuses a new press
 * while a request waits, a search runs or a move is shown, so there is one hint at a time. Dismiss
 * cancels whichever of these stages has been reached.
 */
#include "game/Hint.h"

#include "core/ShogiUtil.h"
#include "engine/SearchThreads.h"
#include "flow/GameStateEnum.h"
#include "flow/StateManager.h"
#include "game/KifuRecorder.h"
#include "platform/base/Log.h"
#include "platform/scene/Application.h"
#include "rules/AI.h"
#include "rules/Shogi.h"
#include "view/DestinationView.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

namespace {

const char* kTag = "Hint";

} // namespace

Hint::~Hint() {
    Finalize();
}

void Hint::Initialize(Platform::Node* scene, bool twoPlayers) {
    // A next game starts in place on the same object, so the old buttons and listener go before
    // new ones are made.
    Finalize();
    m_twoPlayers = twoPlayers;
    m_used = 0;
    m_view->SetHintsUsed(0);
    m_recorder->SetHintsUsed(0);
    m_hintView.Initialize(scene, m_view, twoPlayers, [this](int side) { OnPress(side); });
    m_lifecycleListener =
        Platform::Application::getInstance()->addLifecycleListener([this](bool background) {
            if (background) {
                Dismiss();
            }
        });
}

// May run twice, as when the destructor follows the end of a game: the id set back to 0 skips the
// second removal. The listener captures this object and must not outlive it.
void Hint::Finalize() {
    Dismiss();
    m_hintView.Finalize();
    if (m_lifecycleListener != 0) {
        Platform::Application::getInstance()->removeLifecycleListener(m_lifecycleListener);
        m_lifecycleListener = 0;
    }
}

bool Hint::MayAsk(int side) const {
    if (m_manager->GetState() != InGame || m_shogi->result != Shogi::RESULT_NONE ||
        m_worker.IsBusy() || m_requested >= 0 || m_hintView.IsMoveShown()) {
        return false;
    }
    if (!m_twoPlayers && side != 0) {
        return false;
    }
    // Both sides of the comparison are false for side 1 on the second player's turn, which makes
    // them equal and allows the press.
    return m_shogi->Is1PTurn() == (side == 0);
}

void Hint::OnPress(int side) {
    if (MayAsk(side)) {
        m_requested = side; // searched from the next frame, after the touch that pressed it
    }
}

void Hint::Dismiss() {
    m_requested = -1;
    // The sign is switched off only when a search of this object was running, so a touch with no
    // hint in progress leaves the sign alone.
    if (m_worker.IsBusy()) {
        m_worker.Cancel();
        m_view->ShowThinking(false);
    }
    if (m_hintView.IsMoveShown()) {
        m_hintView.HideMove();
        if (DestinationView* balloon = m_view->GetDestinationView()) {
            balloon->HideKomaPosBalloon();
        }
    }
    m_side = -1;
}

void Hint::Update(float dt) {
    const bool inGame = m_manager->GetState() == InGame;
    // m_ply is the ply the search began at; an answer for an earlier position must not be marked
    // on the present one.
    if (!inGame || m_shogi->turn != m_ply) {
        if (m_worker.IsBusy() || m_hintView.IsMoveShown()) {
            Dismiss();
        }
    }
    if (m_requested >= 0 && inGame) {
        m_side = m_requested;
        m_requested = -1;
        m_ply = m_shogi->turn;
        m_searched = 0.0f;
        StartSearch();
    }
    if (m_worker.IsBusy()) {
        m_searched += dt;
        // A virtual clock waits for the answer, so that a scripted run is the same every time.
        if (m_timing.waitInFrame) {
            m_worker.WaitForAnswer();
        }
        if (m_worker.IsAnswerReady()) {
            m_view->ShowThinking(false);
            // The comparison below is strict: with frames of 0.25 s the sign comes on in the
            // third, at 0.75 s, if no answer has arrived by then.
            Show(m_worker.Collect());
        } else if (m_searched > kSignAfterSec) {
            m_view->ShowThinking(true, m_side);
        }
    }
    // Done last, so that the buttons reflect a search started or a hint shown in this same frame.
    for (int side = 0; side < 2; ++side) {
        m_hintView.SetEnabled(side, MayAsk(side));
    }
}

void Hint::StartSearch() {
    ShogiEngine::GameSearch search;
    if (!AI::PrepareSearch(search)) {
        // No game to search: the answer is no move.
        m_worker.Start([](const std::atomic<bool>&) { return ShogiEngine::SearchOutcome(); });
        return;
    }
    ShogiEngine::SearchLimits limits;
    limits.depth = kDepth;
    limits.threads = ShogiEngine::SearchThreads::ForTheGame();
    m_worker.Start(search.Position(), search.SideToMove(), limits);
}

void Hint::Show(const ShogiEngine::SearchOutcome& outcome) {
    Point from;
    Point to;
    KomaType kind = None;
    const bool sente = m_shogi->IsSenteTurn();
    // A won position shows the king's capture when one stands, else the first move of the
    // forced win; a lost one shows nothing.
    const bool won = outcome.result == ShogiEngine::SideToMoveWins;
    const bool capture = won && m_shogi->FindKingCapture(from, to);
    // The winning move counts only when its destination is not 0, which stands for no move.
    const bool hasMove = outcome.found || (won && outcome.win.to != 0);
    if (!capture && !hasMove) {
        Platform::logf(kTag, "no move to suggest (%s)",
                       outcome.result == ShogiEngine::SideToMoveLoses ? "the side to move has lost"
                       : won ? "the search found the win but no move"
                             : "the search gave no move");
        return;
    }
    if (!capture) {
        const ShogiEngine::Te& te = outcome.found ? outcome.best : outcome.win;
        to = Point::FromEngineSquare(te.to);
        // A non-zero utu marks a drop: there is no square to leave, so the kind comes from the
        // engine's piece instead of the board.
        if (te.utu != 0) {
            from = Point::None();
            kind = ShogiUtil::ToShogiViewKomaType(te.koma);
            if (!m_shogi->CanPutHaveKoma(to, kind, sente)) {
                Platform::logf(kTag, "the engine's drop does not fit the board; no hint");
                return;
            }
        } else {
            from = Point::FromEngineSquare(te.from);
        }
    }
    // A king's capture found above passes through this check too; only drops skip it.
    if (!from.IsNone()) {
        if (!m_shogi->IsSelfKoma(from) || !m_shogi->CanMove(from, to)) {
            Platform::logf(kTag, "the engine's move does not fit the board; no hint");
            return;
        }
        kind = m_shogi->GetKomaType(from);
    }
    m_hintView.ShowMove(m_side, from, kind, to);
    if (DestinationView* balloon = m_view->GetDestinationView()) {
        balloon->ShowBalloon(to, kind, true);
    }
    // Reached only once a move is marked, so a search that ended in one of the returns above does
    // not count as a hint used.
    ++m_used;
    m_view->SetHintsUsed(m_used);
    m_recorder->SetHintsUsed(m_used);
}

} // namespace PirotanShogi
