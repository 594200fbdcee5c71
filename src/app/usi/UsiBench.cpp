/*
 * Searches a fixed list of positions one after another on the shared engine and prints a result
 * for each, then the totals. Each position is set up, searched within the level's limits and
 * timed, and its node count is read from the engine before the next set-up. The searches run on
 * the calling thread, so the loop handles no other command until the bench ends.
 */
#include "usi/UsiLoop.h"

#include <chrono>

#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/GameSearch.h"
#include "engine/StrongSearch.h"
#include "rules/BoardRules.h"
#include "usi/UsiText.h"

namespace ShogiUsi {

using ShogiEngine::CShogiEngine;
using ShogiEngine::USI;

namespace {

// A board type outside the valid range yields "?" and never reaches RulesOf.
const char* BoardName(int type) {
    return IsValidBoardType(type) ? PirotanShogi::RulesOf(static_cast<BoardType>(type)).name : "?";
}

} // namespace

void UsiLoop::Bench(int level) {
    const std::vector<ShogiEngine::BenchPosition>& positions = ShogiEngine::BenchPositions();
    CShogiEngine& engine = CShogiEngine::GetInstance();
    uint64_t totalNodes = 0;
    double totalMs = 0;
    double slowestMs = 0;
    int index = 0;
    for (const ShogiEngine::BenchPosition& p : positions) {
        ++index;
        Say("position " + std::to_string(index) + "/" + std::to_string(positions.size()) + " (" +
            BoardName(p.boardType) + "): " + p.reason);
        // A position that cannot be set up is reported and adds nothing to the totals.
        if (!ShogiEngine::SetUpBenchPosition(p, level)) {
            Say("info string bench position " + std::to_string(index) + " does not replay");
            continue;
        }
        ShogiEngine::SearchLimits limits = ShogiEngine::LimitsOfLevel(level);
        limits.threads = m_threads;
        // Only CommandGo lies between the two clock readings, so set-up and printing stay out of
        // the time.
        const auto start = std::chrono::steady_clock::now();
        const bool found = engine.CommandGo(limits);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const uint64_t nodes = engine.nodes;
        totalNodes += nodes;
        totalMs += ms;
        slowestMs = std::max(slowestMs, ms);
        Say("  bestmove " +
            (found ? USI::TeToUsi(engine.bestTe)
                   : std::string(engine.result == ShogiEngine::SideToMoveWins ? "win" : "resign")) +
            " score " + std::to_string(engine.score) + " nodes " + std::to_string(nodes) +
            " time_ms " + std::to_string(static_cast<int64_t>(ms)));
    }
    // The bench replaced the engine's position, so the loop's own game is put back.
    Restore();
    if (ShogiEngine::IsStrongLevel(level)) {
        // The strong levels play for time: their budget, and the slowest move against it.
        Say("bench budget_ms " + std::to_string(ShogiEngine::StrongBudgetMs(level)) +
            " slowest_ms " + std::to_string(static_cast<int64_t>(slowestMs)));
    }
    Say("bench nodes " + std::to_string(totalNodes) + " time_ms " +
        std::to_string(static_cast<int64_t>(totalMs)) + " nps " +
        std::to_string(Nps(totalNodes, totalMs)));
}

} // namespace ShogiUsi
