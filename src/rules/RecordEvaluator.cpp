/*
 * Scores a game by searching the positions after 0, 1, 2 and so on moves, one at a time, on a
 * background worker. Start sets off StartPosition; each answer then passes through Poll to
 * TakeValue, which steps m_position on, and back to StartPosition. Once the last position has its
 * value, StartSuggestion searches again from just before the costliest move. m_phase steers all of
 * this, and Done ends the waiting loops. Each position is rebuilt from a prefix of the record, so
 * no board is carried along.
 */
#include "rules/RecordEvaluator.h"

#include <algorithm>

#include "core/PieceCode.h"
#include "engine/GameSearch.h"
#include "engine/USI.h"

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

ShogiEngine::EngineGame Prefix(const ShogiEngine::EngineGame& game, size_t moves) {
    ShogiEngine::EngineGame prefix = game;
    // Without the min, a count beyond the record would make resize append empty move texts.
    prefix.moves.resize(std::min(moves, game.moves.size()));
    return prefix;
}

} // namespace

void RecordEvaluator::Start(const ShogiEngine::EngineGame& game) {
    // Drops any answer still due for the previous game and leaves the phase at Done, which is what
    // remains if the replay below fails.
    Cancel();
    m_game = game;
    m_points.clear();
    m_suggestion.reset();
    m_marked = -1;
    m_worstDrop = 0;
    m_position = 0;
    ShogiEngine::GameSearch whole;
    if (!whole.SetUp(game)) {
        return; // not the game's own record: no points rather than points of another game
    }
    m_phase = Phase::Points;
    StartPosition();
}

void RecordEvaluator::Cancel() {
    m_worker.Cancel();
    m_phase = Phase::Done;
}

void RecordEvaluator::StartPosition() {
    // TakeValue moves m_position on and changes the phase after the last one, so positions with a
    // king gone are valued here without a search until one needs the worker.
    while (m_phase == Phase::Points) {
        ShogiEngine::GameSearch search;
        if (!search.SetUp(Prefix(m_game, m_position))) {
            m_phase = Phase::Done;
            return;
        }
        m_side = search.SideToMove();
        // A king already taken (the game's last move) is a won game for the taker.
        const bool ownKing = HasKing(search.Position(), m_side);
        const bool otherKing = HasKing(search.Position(), 1 - m_side);
        if (ownKing && otherKing) {
            ShogiEngine::SearchLimits limits;
            limits.depth = kDepth;
            m_worker.Start(search.Position(), m_side, limits);
            return;
        }
        // If side 1 is to move and its king is gone, value is -3000 and side 0 is credited with
        // +3000.
        const int value = ownKing ? kWinScore : -kWinScore;
        TakeValue(m_side == 0 ? value : -value);
    }
}

void RecordEvaluator::TakeValue(int value) {
    value = std::clamp(value, -kWinScore, kWinScore);
    // Position 0 has no move before it and just sets m_before. Later, a fall from 200 to -100 is a
    // drop of 300 for side 0 as mover, and of -300 for side 1.
    if (m_position > 0) {
        // What the move cost the side that made it.
        const size_t move = m_position - 1;
        const int mover = (m_game.firstSide + static_cast<int>(move)) % 2;
        const int drop = mover == 0 ? m_before - value : value - m_before;
        // The first move is marked even if it gained; on equal drops the earlier move stays
        // marked.
        if (m_marked < 0 || drop > m_worstDrop) {
            m_worstDrop = drop;
            m_marked = static_cast<int>(move);
        }
        m_points.push_back(value);
    }
    m_before = value;
    // A game of n moves has n + 1 positions: with two moves, the third call raises m_position to 3
    // and ends the points.
    if (++m_position > m_game.moves.size()) {
        StartSuggestion();
    }
}

void RecordEvaluator::StartSuggestion() {
    m_phase = Phase::Suggestion;
    ShogiEngine::GameSearch search;
    if (m_marked < 0 || !search.SetUp(Prefix(m_game, static_cast<size_t>(m_marked)))) {
        m_phase = Phase::Done;
        return;
    }
    ShogiEngine::SearchLimits limits;
    limits.depth = kSuggestionDepth;
    m_worker.Start(search.Position(), search.SideToMove(), limits);
}

bool RecordEvaluator::Poll() {
    if (m_phase == Phase::Done || !m_worker.IsBusy() || !m_worker.IsAnswerReady()) {
        return false;
    }
    const ShogiEngine::SearchOutcome outcome = m_worker.Collect();
    if (m_phase == Phase::Suggestion) {
        if (outcome.found && ShogiEngine::USI::TeToUsi(outcome.best) !=
                                 m_game.moves[static_cast<size_t>(m_marked)]) {
            m_suggestion = outcome.best;
        }
        m_phase = Phase::Done;
        return false;
    }
    const int value = outcome.result == ShogiEngine::SideToMoveWins    ? kWinScore
                      : outcome.result == ShogiEngine::SideToMoveLoses ? -kWinScore
                                                                       : outcome.score;
    const size_t before = m_points.size();
    // The search speaks for the side to move; the points speak for side 0.
    TakeValue(m_side == 0 ? value : -value);
    StartPosition();
    // False after the start position's answer, which adds no point.
    return m_points.size() > before;
}

void RecordEvaluator::WaitForNext() {
    const size_t before = m_points.size();
    while (m_phase != Phase::Done && m_points.size() == before) {
        if (m_worker.IsBusy()) {
            m_worker.WaitForAnswer();
        }
        Poll();
    }
}

void RecordEvaluator::WaitUntilDone() {
    while (m_phase != Phase::Done) {
        WaitForNext();
    }
}

} // namespace PirotanShogi
