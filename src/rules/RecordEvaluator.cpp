#include "rules/RecordEvaluator.h"

#include <algorithm>
#include <cstdlib>

#include "core/PieceCode.h"
#include "engine/GameSearch.h"

namespace PirotanShogi {

namespace {

bool HasKing(const ShogiEngine::Kyokumen& pos, int side) {
    for (int cell = 11; cell < 100; ++cell) {
        const int code = pos.board[cell];
        if (PieceCode::OwnCode(code) == PieceCode::kKing && PieceCode::SideOf(code) == side) {
            return true;
        }
    }
    return false;
}

} // namespace

RecordEvaluator::~RecordEvaluator() {
    Cancel();
}

int RecordEvaluator::Evaluate(const ShogiEngine::EngineGame& game, const std::atomic<bool>* stop) {
    ShogiEngine::GameSearch search;
    if (!search.SetUp(game)) {
        return 0;
    }
    const int side = search.SideToMove();
    int value = 0;
    // A king already taken (the game's last move) is a won game for the taker.
    if (!HasKing(search.Position(), side)) {
        value = -kWinScore;
    } else if (!HasKing(search.Position(), 1 - side)) {
        value = kWinScore;
    } else {
        const ShogiEngine::SearchOutcome outcome = search.Run(kDepth, stop);
        value = outcome.result == ShogiEngine::SideToMoveWins    ? kWinScore
                : outcome.result == ShogiEngine::SideToMoveLoses ? -kWinScore
                                                                 : outcome.score;
    }
    value = std::clamp(value, -kWinScore, kWinScore);
    return side == 0 ? value : -value;
}

void RecordEvaluator::Start(const ShogiEngine::EngineGame& game) {
    Cancel();
    m_stop = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_points.clear();
        m_done = false;
        m_marked = -1;
        m_suggestion.reset();
    }
    m_worker = std::thread([this, game] { Run(game); });
}

void RecordEvaluator::Cancel() {
    m_stop = true;
    if (m_worker.joinable()) {
        m_worker.join();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
}

void RecordEvaluator::Run(ShogiEngine::EngineGame game) {
    const std::vector<std::string> moves = game.moves;
    ShogiEngine::GameSearch whole;
    if (!whole.SetUp(game)) {
        // Not the game's own record: no point is better than points of some other game.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
        return;
    }
    // 1. The start position, then the position after each move.
    game.moves.clear();
    int before = Evaluate(game, &m_stop);
    int worstDrop = 0;
    int marked = -1;
    for (size_t i = 0; i < moves.size() && !m_stop; ++i) {
        game.moves.push_back(moves[i]);
        const int value = Evaluate(game, &m_stop);
        if (m_stop) {
            break;
        }
        // What the move cost the side that made it.
        const int mover = (game.firstSide + static_cast<int>(i)) % 2;
        const int drop = mover == 0 ? before - value : value - before;
        if (marked < 0 || drop > worstDrop) {
            worstDrop = drop;
            marked = static_cast<int>(i);
        }
        before = value;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_points.push_back(value);
        }
        m_changed.notify_all();
    }
    // 2. The hint's move where the mover lost the most.
    std::optional<ShogiEngine::Te> suggestion;
    if (marked >= 0 && !m_stop) {
        game.moves.assign(moves.begin(), moves.begin() + marked);
        ShogiEngine::GameSearch search;
        if (search.SetUp(game)) {
            const ShogiEngine::SearchOutcome outcome = search.Run(kSuggestionDepth, &m_stop);
            if (outcome.found && !m_stop &&
                ShogiEngine::USI::TeToUsi(outcome.best) != moves[marked]) {
                suggestion = outcome.best;
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_marked = m_stop ? -1 : marked;
        m_suggestion = suggestion;
        m_done = true;
    }
    m_changed.notify_all();
}

std::vector<int> RecordEvaluator::Points() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_points;
}

bool RecordEvaluator::IsDone() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done;
}

void RecordEvaluator::WaitForPoints(size_t count) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_done || m_points.size() >= count; });
}

void RecordEvaluator::WaitUntilDone() const {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_done; });
}

int RecordEvaluator::MarkedMove() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done ? m_marked : -1;
}

std::optional<ShogiEngine::Te> RecordEvaluator::Suggestion() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done ? m_suggestion : std::nullopt;
}

} // namespace PirotanShogi
