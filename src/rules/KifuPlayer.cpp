#include "rules/KifuPlayer.h"

#include <cassert>

#include "engine/CShogiEngine.h"
#include "engine/USI.h"
#include "rules/EngineBoard.h"
#include "rules/IKifuView.h"
#include "rules/Shogi.h"

namespace PirotanShogi {

void KifuPlayer::Initialize(Shogi& shogi, IKifuView& view) {
    moves = ShogiEngine::CShogiEngine::GetInstance().moveHistory;
    currentIndex = GetLastIndex();
    m_shogi = &shogi;
    m_view = &view;
}

void KifuPlayer::Sync() {
    assert(m_shogi != nullptr && m_view != nullptr && "KifuPlayer used before Initialize");
    if (m_shogi == nullptr || m_view == nullptr) {
        return;
    }
    ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
    // The engine replays the moves up to the current one.
    std::vector<std::string> shown(moves.begin(), moves.begin() + (currentIndex + 1));
    // The record is the game's own (a stored one is checked before it is resumed).
    const bool replayed = engine.CommandPositionByUSIString(shown);
    assert(replayed && "engine could not replay the game record");
    (void)replayed;
    // Squares and hands from the engine position.
    FillFromEngine(*m_shogi, engine.Position());
    // The last move's destination.
    Point last = Point::None();
    if (currentIndex >= 0) {
        ShogiEngine::Te te;
        if (ShogiEngine::USI::CreateTeFromUsi(engine.Position(), moves[currentIndex], te)) {
            last = Point::FromEngineSquare(te.to);
        }
    }
    m_shogi->SetLastMovePoint(last);
    // The view draws the new position.
    m_view->redraw();
    if (currentIndex < 0) {
        m_view->RemoveLastMovePosition();
    }
}

bool KifuPlayer::Next() {
    if (currentIndex >= GetLastIndex()) {
        return false;
    }
    ++currentIndex;
    ++m_shogi->turn;
    Sync();
    return true;
}

bool KifuPlayer::Prev() {
    if (currentIndex < 0) {
        return false;
    }
    --currentIndex;
    --m_shogi->turn;
    Sync();
    return true;
}

bool KifuPlayer::Retract() {
    if (moves.size() < 2) {
        return false;
    }
    Prev();
    Prev();
    moves.resize(moves.size() - 2);
    ShogiEngine::CShogiEngine::GetInstance().SetMoveHistory(moves);
    return true;
}

} // namespace PirotanShogi
