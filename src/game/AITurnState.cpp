#include "game/AITurnState.h"

#include "core/ShogiUtil.h"
#include "engine/CShogiEngine.h"
#include "flow/StateManager.h"
#include "platform/base/Log.h"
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

// The engine codes of pieces that can be dropped: unpromoted, not the king, either side.
bool IsDroppableCode(int code) {
    return (code >= 1 && code <= 7) || (code >= 16 && code <= 22);
}

} // namespace

void AITurnState::OnEnter() {
    m_waited = 0.0f;
    m_menu->SetEnable(false);
}

void AITurnState::OnLeave() {
    m_menu->SetEnable(true);
}

void AITurnState::Update(float dt) {
    m_waited += dt;
    if (m_waited > kWaitSec) {
        Move();
    }
}

void AITurnState::EndGame() {
    const int code = Engine().result;
    if (code == Shogi::RESULT_1P_WIN || code == Shogi::RESULT_2P_WIN) {
        m_shogi->result = static_cast<Shogi::Result>(code);
    }
    stateManager->ChangeState(GameOver, 0);
}

bool AITurnState::TakeKing() {
    Point from;
    Point to;
    if (Engine().result != 2 || !m_shogi->FindKingCapture(from, to)) {
        return false;
    }
    const bool promote = !m_shogi->IsAlreadyNari(from) && m_shogi->CheckForceNari(from, to);
    return m_shogi->MoveKoma(from, to, promote, false);
}

bool AITurnState::Move() {
    std::vector<Point> moves;
    if (!m_ai->Think(moves)) {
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
    if (!IsDroppableCode(te.koma)) {
        return false;
    }
    const KomaType kind = ShogiUtil::ToShogiViewKomaType(te.koma);
    if (m_shogi->ExistsKoma(to)) {
        return false;
    }
    m_shogi->PutHaveKoma(to, kind, m_shogi->IsSenteTurn());
    Engine().PutHaveKoma(kind, to.ToUSIPositionString());
    m_shogi->RemovePlayerHaveKoma(Koma(kind, false));
    m_view->RedrawByMoveKoma(from, to);
    m_shogi->TurnEnd();
    m_view->RefreshHaveKoma();
    SoundManager::getInstance()->playSE(SoundManager::PUT_KOMA);
    return true;
}

} // namespace PirotanShogi
