#include "game/AITurnState.h"

#include "core/PieceCode.h"
#include "core/ShogiUtil.h"
#include "engine/CShogiEngine.h"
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

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

} // namespace

CpuTurnTiming& AITurnState::Timing() {
    static CpuTurnTiming timing;
    return timing;
}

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
    m_ai->CancelThinking();
    HideThinking();
    m_menu->SetEnable(true);
}

void AITurnState::StartSearch() {
    m_searchStart = Clock::now();
    m_cut = false;
    m_ai->StartThinking();
}

void AITurnState::OnLifecycle(bool background) {
    if (background) {
        // The stored game is the game as it stands, the CPU to move; a search left running
        // would only spend the battery, and its answer would come to a game that may never
        // come back.
        if (m_ai->IsThinking()) {
            m_ai->CancelThinking();
            Platform::logf(kTag, "the app went to the background: the CPU's search is stopped");
        }
        HideThinking();
    } else if (!m_ai->IsThinking()) {
        StartSearch();
    }
}

void AITurnState::StopAtLimit() {
    const double limit = Timing().limitSec;
    if (limit <= 0.0 || m_cut || !m_ai->IsThinking()) {
        return;
    }
    // A tenth of a second is kept for the answer to reach a frame.
    const auto deadline = m_searchStart + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(limit - 0.1));
    if (Timing().waitInFrame && m_waited > kWaitSec) {
        if (m_ai->WaitForAnswer(deadline)) {
            return;
        }
    } else if (Clock::now() < deadline || m_ai->IsAnswerReady()) {
        return;
    }
    m_ai->StopSearch();
    m_cut = true;
}

void AITurnState::HideThinking() {
    m_view->ShowThinking(false);
}

void AITurnState::Update(float dt) {
    m_waited += dt;
    if (!m_ai->IsThinking()) {
        StartSearch(); // the turn began in the background
    }
    StopAtLimit();
    if (m_waited <= kWaitSec) {
        return;
    }
    if (!Timing().waitInFrame && !m_ai->IsAnswerReady()) {
        m_view->ShowThinking(true);
        return;
    }
    HideThinking();
    Move();
}

void AITurnState::EndGame() {
    const Shogi::Result decided = Shogi::ResultOfSearch(Engine().result, m_shogi->IsSenteTurn());
    if (decided != Shogi::RESULT_NONE) {
        m_shogi->result = decided;
    }
    stateManager->ChangeState(GameOver, 0);
}

bool AITurnState::TakeKing() {
    Point from;
    Point to;
    if (Engine().result != ShogiEngine::SideToMoveWins || !m_shogi->FindKingCapture(from, to)) {
        return false;
    }
    const bool promote = !m_shogi->IsAlreadyNari(from) && m_shogi->CheckForceNari(from, to);
    return m_shogi->MoveKoma(from, to, promote, false);
}

bool AITurnState::Move() {
    std::vector<Point> moves;
    const bool found = m_ai->TakeAnswer(moves);
    const ShogiEngine::SearchOutcome& outcome = m_ai->LastOutcome();
    if (m_cut && outcome.stopped) {
        const double after = std::chrono::duration<double>(Clock::now() - m_searchStart).count();
        Platform::logf(kTag,
                       "the CPU's search was cut at the %.1f s limit: level %d, the move of "
                       "depth %d, played %.2f s after the search began",
                       Timing().limitSec, Engine().level, outcome.depthCompleted, after);
    }
    m_cut = false;
    if (!found) {
        // A CPU that can take the king now plays the capture like any move, so that the
        // player sees it; MoveKoma ends the game after the slide.
        if (TakeKing()) {
            stateManager->ChangeState(GameStateEnum::MoveKoma, 0);
        } else {
            EndGame();
        }
        return true;
    }
    if (!UpdateGame(moves)) {
        // Searching again would find the same move on every frame: end the game instead.
        const Point from = moves.size() > 0 ? moves[0] : Point::None();
        const Point to = moves.size() > 1 ? moves[1] : Point::None();
        Platform::logf(kTag,
                       "the CPU's move (%d, %d) -> (%d, %d) (engine piece %d) does not fit the "
                       "board; the game ends",
                       from.x, from.y, to.x, to.y, Engine().bestTe.koma);
        EndGame();
        return false;
    }
    if (Engine().bestTe.utu != 0) {
        stateManager->ChangeState(InGame, 0); // the drop is on the board already
    } else {
        // The slide, then the end of the turn (the game's end when the king was taken).
        stateManager->ChangeState(GameStateEnum::MoveKoma, 0);
    }
    return true;
}

bool AITurnState::UpdateGame(const std::vector<Point>& moves) {
    if (moves.size() < 2) {
        return false;
    }
    const Point from = moves[0];
    const Point to = moves[1];
    const ShogiEngine::Te& te = Engine().bestTe;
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
