#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GameSettings.h"
#include "engine/CShogiEngine.h"
#include "engine/GameSearch.h"
#include "engine/Kyokumen.h"
#include "engine/Te.h"

namespace ShogiEngine {

// The CPU levels above the exact fixed-depth ones: a search that plays for time.
constexpr int kFirstStrongLevel = 6;
constexpr int kLastStrongLevel = 8;

constexpr bool IsStrongLevel(int level) {
    return level >= kFirstStrongLevel && level <= kLastStrongLevel;
}

// The think time of a strong level in milliseconds (1, 2 and 3 seconds); 0 for other levels.
int StrongBudgetMs(int level);

// What bounds one strong search; zero for no bound. It always completes depth 1.
struct StrongLimits {
    int64_t timeMs = 0;                      // wall-clock time for the whole move
    uint64_t nodes = 0;                      // nodes for the whole move
    int maxDepth = 0;                        // deepest iteration
    const std::atomic<bool>* stop = nullptr; // not owned; the answer is that of the last depth
};

// How a strong level searches: its time (StrongBudgetMs) and, below the top level, a
// deepest iteration. Empty limits for other levels.
StrongLimits StrongLimitsOf(int level);

// The limits of the CPU's search at `level`: the depth of an exact level, or the strong
// search's limits of a strong one.
SearchLimits LimitsOfLevel(int level);

// The weights of the evaluation (centipawn-like units, side 0's view). Tuned by self-play
// matches of variants (bench/strong_match); the defaults are the winners.
struct StrongParams {
    // Pieces on the board by side-0 code 1..15 (index 0 and 13 unused), kings excluded.
    int piece[16] = {0, 90, 250, 280, 400, 460, 620, 700, 0, 500, 480, 490, 480, 0, 840, 960};
    // Pieces in hand by kind 1..7: a little more than on the board, since a drop goes anywhere.
    int hand[8] = {0, 100, 270, 300, 440, 500, 680, 780};
    // Advancement of pawns, silvers and knights per row towards the opponent.
    int pawnAdvance = 6;
    int silverAdvance = 8;
    // Golds and silvers next to their king, and one row further.
    int guardNear = 40;
    int guardFar = 16;
    // Opposing pieces near a king (distance 1, 2) weighted by their attack worth.
    int attackNear = 30;
    int attackFar = 12;
    // Per piece held by the opponent, per empty or attackable square around a king.
    int handThreat = 4;
    // The king away from its own home rows in the middlegame.
    int kingLeave = 20;
    // Mobility of the sliders (per reachable square).
    int slideMobility = 3;
    // The side to move.
    int tempo = 20;
};

// A search of its own for the strong levels: iterative deepening under a time budget,
// principal-variation alpha-beta with a transposition table, quiescence of captures and
// promotions, null-move and late-move reductions, killer and history ordering, and check
// extensions. It plays by the game's rules of each board: king capture decides (a move that
// leaves the mover's king to be taken is never chosen while another keeps it), promotions only
// where the board has zones and forced where a piece could not move on, drops as the board
// model allows them (two pawns on a column are not, a pawn-drop mate is). The position is its
// own, so a search runs on any thread without touching the engine's singletons.
class StrongSearch {
public:
    StrongSearch();
    ~StrongSearch();
    StrongSearch(const StrongSearch&) = delete;
    StrongSearch& operator=(const StrongSearch&) = delete;

    // Replays `game` (the positions on the way are kept to tell repetitions). False when the
    // board has no layout or not every move replays.
    [[nodiscard]] bool SetUp(const EngineGame& game);
    // Searches from `position` on board `type`, `side` to move, with no history.
    void SetPosition(const Kyokumen& position, int side, BoardType type);

    // Root moves left out as if they were not legal.
    void SetExcludedRootMoves(const std::vector<Te>& moves);
    // Standard shogi forbids a mate by a pawn drop, the game does not: false leaves such a
    // drop out of the root's moves (the default is the game's rule).
    void SetPawnDropMateAllowed(bool allowed);

    // Searches the position set up. As the exact search: `found` with the move, or no move
    // with SideToMoveWins (the opposing king can be taken now) or SideToMoveLoses (every
    // move loses the king by force). Scores are from the side to move's view; a forced win in
    // n plies scores Search::SCORE_WIN - n. Each completed depth goes to `listener` with its
    // principal variation.
    SearchOutcome Run(const StrongLimits& limits, SearchListener* listener = nullptr);
    // The same within the limits of a level (LimitsOfLevel): its depth, time, nodes and stop
    // flag; its excluded root moves replace those set before.
    SearchOutcome Run(const SearchLimits& limits, SearchListener* listener = nullptr);

    // The principal variation of the last completed depth of Run.
    const std::vector<Te>& PrincipalVariation() const;

    // The moves of the position set up by the game's rules, in generation order, every
    // promotion form included; with `keepingTheKing`, only those that keep the mover's king
    // (all of them when none does).
    std::vector<Te> LegalMoves(bool keepingTheKing) const;

    // The evaluation of the position set up from the side to move's view.
    int Evaluate() const;

    StrongParams& Params();
    // Forgets what earlier searches learnt (transposition table, history).
    void Clear();

    const Kyokumen& Position() const;
    int SideToMove() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace ShogiEngine
