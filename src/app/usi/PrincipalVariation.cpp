/*
 * Writes the engine's search results as USI text. For each finished iteration the printer asks its
 * callback for the line of moves, prints it after the score and keeps it for later callers. The
 * line itself is built by playing the engine's moves on a copy of the position while a growing
 * record of the game decides how each one is written.
 */
#include "usi/PrincipalVariation.h"

#include <algorithm>
#include <sstream>

#include "engine/Search.h"
#include "engine/USI.h"
#include "rules/RecordCheck.h"
#include "usi/StandardShogi.h"
#include "usi/UsiText.h"

namespace ShogiUsi {

using ShogiEngine::Kyokumen;
using ShogiEngine::Search;
using ShogiEngine::Te;
using ShogiEngine::USI;

namespace {

// The score as USI writes it: a won or lost position is a mate of unknown length.
// The strong search counts its wins: SCORE_WIN less the plies.
std::string ScoreText(int score) {
    constexpr int kCounted = 1000;
    // The exact values come first, as the counted form would make them "mate 0". Below them,
    // SCORE_WIN - 5 gives "mate 5" and SCORE_LOSS + 4 gives "mate -4".
    if (score == Search::SCORE_WIN) {
        return "mate +";
    }
    if (score == Search::SCORE_LOSS) {
        return "mate -";
    }
    if (score > Search::SCORE_WIN - kCounted) {
        return "mate " + std::to_string(Search::SCORE_WIN - score);
    }
    if (score < Search::SCORE_LOSS + kCounted) {
        return "mate -" + std::to_string(score - Search::SCORE_LOSS);
    }
    return "cp " + std::to_string(score);
}

} // namespace

std::string AsRecorded(const ShogiEngine::EngineGame& game, const std::vector<std::string>& played,
                       const std::string& text) {
    ShogiEngine::EngineGame record = game;
    record.moves = played;
    record.moves.push_back(text);
    // A drop has no promoting form to try, so it is returned unchecked.
    if (text.find('*') != std::string::npos || PirotanShogi::CheckRecord(record, nullptr)) {
        return text;
    }
    const std::string other = text.back() == '+' ? text.substr(0, text.size() - 1) : text + "+";
    record.moves.back() = other;
    return PirotanShogi::CheckRecord(record, nullptr) ? other : text;
}

std::vector<std::string> PrincipalVariation(const Kyokumen& root,
                                            const ShogiEngine::EngineGame& game, int side,
                                            const ShogiEngine::SearchIteration& it,
                                            const std::atomic<bool>* stop) {
    Kyokumen pos = root;
    std::vector<Te> line = it.pv;
    int length = static_cast<int>(line.size());
    // No line was kept, so it is searched for: the buffer has room for one move per depth, at
    // least one, and length becomes the number of moves found.
    if (line.empty()) {
        line.resize(static_cast<size_t>(std::max(it.depth, 1)));
        length = Search::PrincipalVariation(pos, side, it.depth, it.best, line.data(),
                                            static_cast<int>(line.size()), stop);
    }
    // Up to the first move standard shogi forbids, each as the game records it.
    std::vector<std::string> record = game.moves;
    std::vector<std::string> texts;
    int mover = side;
    // The test needs the position before the move, so it runs ahead of Move. Each recorded text
    // joins the record, because the next move is checked as following it.
    for (int i = 0; i < length && !StandardForbids(pos, mover, line[i]); ++i) {
        Search::Move(pos, mover, line[i]);
        mover = 1 - mover;
        texts.push_back(AsRecorded(game, record, USI::TeToUsi(line[i])));
        record.push_back(texts.back());
    }
    return texts;
}

void InfoPrinter::OnIteration(const ShogiEngine::SearchIteration& it) {
    const bool hasMove = it.score > Search::SCORE_LOSS && it.best.to != 0;
    std::ostringstream text;
    text << "info depth " << it.depth << " score " << ScoreText(it.score) << " nodes " << it.nodes
         << " time " << static_cast<int64_t>(it.timeMs) << " nps " << Nps(it.nodes, it.timeMs);
    // Cleared first, so that an iteration without a move does not leave the line of an earlier one
    // behind.
    m_last.clear();
    if (hasMove) {
        m_last = m_line(it);
    }
    if (!m_last.empty()) {
        text << " pv";
        for (const std::string& move : m_last) {
            text << " " << move;
        }
    }
    m_say(text.str());
    // Only the exact SCORE_WIN counts here, not a win less its plies, and m_win, once set, keeps
    // later iterations from replacing the first.
    if (it.score == Search::SCORE_WIN && !m_win && hasMove) {
        m_win = it.best;
        m_winLine = m_last;
    }
}

} // namespace ShogiUsi
