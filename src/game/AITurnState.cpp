#include "game/AITurnState.h"

#include "core/PieceCode.h"
#include "core/ShogiUtil.h"
#include "flow/StateManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Application.h"
#include "rules/AI.h"
#include "rules/Shogi.h"
#include "sound/SoundManager.h"
#include "view/MenuView.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

namespace {

const char* kTag = "AITurnState";

} // namespace

AITurnState::~AITurnState() {
    if (m_lifecycleListener != 0) {
        Platform::Application::getInstance()->removeLifecycleListener(m_lifecycleListener);
    }
}

void AITurnState::OnEnter() {
    m_waited = 0.0f;
    m_menu->SetEnable(false);
    Platform::Application* app = Platform::Application::getInstance();
    if (m_lifecycleListener == 0) {
        m_lifecycleListener =
            app->addLifecycleListener([this](bool background) { OnLifecycle(background); });
    }
    if (!app->isInBackground()) {
        StartSearch();
    }
}

void AITurnState::OnLeave() {
    if (m_lifecycleListener != 0) {
        Platform::Application::getInstance()->removeLifecycleListener(m_lifecycleListener);
        m_lifecycleListener = 0;
    }
    // A search still out belongs to a turn that is over: its answer must reach nothing.
    m_worker.Cancel();
    HideThinking();
    m_menu->SetEnable(true);
}

void AITurnState::StartSearch() {
    m_searchStart = Clock::now();
    m_cut = false;
    ShogiEngine::GameSearch search;
    m_searched = m_ai->PrepareSearch(search);
    if (m_searched) {
        m_worker.Start(m_ai->Job(search));
    } else {
        // No game to search: the turn answers no move at once.
        m_worker.Start([](const std::atomic<bool>&) { return ShogiEngine::SearchOutcome(); });
    }
}

void AITurnState::OnLifecycle(bool background) {
    if (background) {
        // The stored game is the game as it stands, the CPU to move; a search left running
        // would only spend the battery, and its answer would come to a game that may never
        // come back.
        if (m_worker.IsBusy()) {
            m_worker.Cancel();
            Platform::logf(kTag, "the app went to the background: the CPU's search is stopped");
        }
        HideThinking();
    } else if (!m_worker.IsBusy()) {
        StartSearch();
    }
}

void AITurnState::StopAtLimit() {
    const double limit = m_timing.limitSec;
    if (limit <= 0.0 || m_cut || !m_worker.IsBusy()) {
        return;
    }
    // A tenth of a second is kept for the answer to reach a frame.
    const auto deadline = m_searchStart + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(limit - 0.1));
    if (m_timing.waitInFrame && m_waited > kWaitSec) {
        if (m_worker.WaitForAnswer(deadline)) {
            return;
        }
    } else if (Clock::now() < deadline || m_worker.IsAnswerReady()) {
        return;
    }
    m_worker.Stop();
    m_cut = true;
}

void AITurnState::HideThinking() {
    m_view->ShowThinking(false);
}

void AITurnState::Update(float dt) {
    m_waited += dt;
    if (!m_worker.IsBusy()) {
        StartSearch(); // the turn began in the background
    }
    StopAtLimit();
    if (m_waited <= kWaitSec) {
        return;
    }
    if (!m_timing.waitInFrame && !m_worker.IsAnswerReady()) {
        m_view->ShowThinking(true);
        return;
    }
    HideThinking();
    Move();
}

void AITurnState::EndGame(ShogiEngine::SearchResult search) {
    const Shogi::Result decided = Shogi::ResultOfSearch(search, m_shogi->IsSenteTurn());
    if (decided != Shogi::RESULT_NONE) {
        m_shogi->result = decided;
    }
    stateManager->ChangeState(GameOver, 0);
}

bool AITurnState::TakeKing(ShogiEngine::SearchResult search) {
    Point from;
    Point to;
    if (search != ShogiEngine::SideToMoveWins || !m_shogi->FindKingCapture(from, to)) {
        return false;
    }
    const bool promote = !m_shogi->IsAlreadyNari(from) && m_shogi->CheckForceNari(from, to);
    return m_shogi->MoveKoma(from, to, promote, false);
}

bool AITurnState::Move() {
    std::vector<Point> moves;
    m_outcome = m_worker.Collect();
    const ShogiEngine::SearchOutcome& outcome = m_outcome;
    const bool found = m_searched && m_ai->TakeAnswer(outcome, moves);
    if (m_cut && outcome.stopped) {
        const double after = std::chrono::duration<double>(Clock::now() - m_searchStart).count();
        Platform::logf(kTag,
                       "the CPU's search was cut at the %.1f s limit: level %d, the move of "
                       "depth %d, played %.2f s after the search began",
                       m_timing.limitSec, m_ai->level, outcome.depthCompleted, after);
    }
    m_cut = false;
    if (!found) {
        // A CPU that can take the king now plays the capture like any move, so that the
        // player sees it; MoveKoma ends the game after the slide.
        if (TakeKing(outcome.result)) {
            stateManager->ChangeState(GameStateEnum::MoveKoma, 0);
        } else {
            EndGame(outcome.result);
        }
        return true;
    }
    if (!UpdateGame(outcome.best, moves)) {
        // Searching again would find the same move on every frame: end the game instead.
        const Point from = moves.size() > 0 ? moves[0] : Point::None();
        const Point to = moves.size() > 1 ? moves[1] : Point::None();
        Platform::logf(kTag,
                       "the CPU's move (%d, %d) -> (%d, %d) (engine piece %d) does not fit the "
                       "board; the game ends",
                       from.x, from.y, to.x, to.y, outcome.best.koma);
        EndGame(outcome.result);
        return false;
    }
    if (outcome.best.utu != 0) {
        stateManager->ChangeState(InGame, 0); // the drop is on the board already
    } else {
        // The slide, then the end of the turn (the game's end when the king was taken).
        stateManager->ChangeState(GameStateEnum::MoveKoma, 0);
    }
    return true;
}

bool AITurnState::UpdateGame(const ShogiEngine::Te& te, const std::vector<Point>& moves) {
    if (moves.size() < 2) {
        return false;
    }
    const Point from = moves[0];
    const Point to = moves[1];
    if (te.utu == 0) {
        bool promote = te.nari != 0;
        if (!m_shogi->IsAlreadyNari(from) && m_shogi->CheckForceNari(from, to)) {
            promote = true;
        }
        return m_shogi->MoveKoma(from, to, promote, false);
    }
    if (!PieceCode::IsDroppable(te.koma)) {
        return false;
    }
    const KomaType kind = ShogiUtil::ToShogiViewKomaType(te.koma);
    if (m_shogi->ExistsKoma(to)) {
        return false;
    }
    m_shogi->PutHaveKoma(to, kind);
    m_view->RedrawByMoveKoma(from, to);
    m_shogi->TurnEnd();
    m_view->RefreshHaveKoma();
    SoundManager::getInstance()->playSE(SoundManager::PUT_KOMA);
    return true;
}

} // namespace PirotanShogi
