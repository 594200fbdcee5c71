#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"
#include "engine/Te.h"

namespace ShogiEngine {

class SearchThreads;

namespace SearchDetail {

// The nodes of the threads of one split search, for the node limit: each thread adds its
// count to `total` every few thousand nodes.
struct SharedNodes {
    std::atomic<uint64_t> total{0};
    uint64_t limit = UINT64_MAX;
};

// What one search keeps from node to node: its node count, its bounds and the root moves it
// leaves out, and the threads it splits over. Owned by a Search object (a split search's
// helpers each have one of their own); the nodes reach it through their context.
struct SearchState {
    uint64_t nodes = 0;
    const std::atomic<bool>* stop = nullptr;
    uint64_t nodeLimit = UINT64_MAX;
    std::vector<Te> excluded;
    // The helpers the whole-window nodes split over; null to search alone.
    SearchThreads* split = nullptr;
    // While the moves of a split node are shared out: the threads' nodes together, and
    // `nodes` when this thread last added to them (`nodeLimit` is then the next time to).
    SharedNodes* shared = nullptr;
    uint64_t flushedAt = 0;

    bool Stopped() {
        return stop != nullptr && (stop->load(std::memory_order_relaxed) ||
                                   (nodes >= nodeLimit && NodeLimitReached()));
    }
    // Called once `nodes` reaches `nodeLimit`: alone, the limit is reached; in a split
    // search, the threads' nodes together are compared with the limit.
    bool NodeLimitReached();
    bool ExcludedAtRoot(const Te& te) const;
};

} // namespace SearchDetail

// Move generation and the fixed-depth negamax alpha-beta search over a given position.
//
// The static calls work on the position they are handed and keep nothing. A Search object is
// one search's state (its node count, its stop flag and node limit, the root moves it leaves
// out): a thread that searches owns one, so searches on different threads over different
// positions never meet. Every operation leaves the position as it found it.
class Search {
public:
    // Lists passed to the generators must hold kMaxMoves records.
    static constexpr int kMaxMoves = MoveGenerator::kMaxMoves;

    // The side to move can take the opposing king now (or forces it within the depth).
    static constexpr int SCORE_WIN = 99999999;
    // The side to move has no move that keeps its king; also a node's starting best score.
    static constexpr int SCORE_LOSS = -99999999;
    static constexpr int ROOT_ALPHA = -99999998;
    static constexpr int ROOT_BETA = 99999998;

    static void GenerateUtu(const Kyokumen& pos, int side, int& count, Te* moves);
    static void GenerateMove(const Kyokumen& pos, int side, int& count, Te* moves);
    static void Move(Kyokumen& pos, int side, const Te& te);
    // The inverse of Move: the position is restored exactly.
    static void TakeBack(Kyokumen& pos, int side, const Te& te);
    // 2 when `side` has a board move that captures a king, otherwise 0.
    static int Check(const Kyokumen& pos, int side);

    // The number of pseudo-legal move sequences of `depth` plies from the position, `side`
    // first, sides alternating (no king-capture test). Once `stop` (may be null) reads true,
    // every node returns 0 at once.
    static uint64_t Perft(Kyokumen& pos, int side, int depth,
                          const std::atomic<bool>* stop = nullptr);

    // The score of the position for `side` to move, searched `maxPly` - `ply` plies deep.
    // Moves are tried captures of higher codes first, then lower moving codes first (a
    // selection sort by capture * 256 - koma in which the first of equal keys wins); a
    // later move with the same score never replaces an earlier one. `best` receives the
    // move whenever this node's score improves and is left alone otherwise.
    //
    // The result, the chosen move, the number of nodes and the evaluation count are exactly
    // those of the plain search that generates, sorts and tries every move at every node;
    // this one gets there by testing the king outward from its cell, keeping the material
    // up to date on every move, sorting step by step only as far as the moves are tried, and
    // scoring the leaves below the last ply without a full visit.
    int AlphaBeta(Kyokumen& pos, int side, int ply, int maxPly, int alpha, int beta, Te& best);

    // AlphaBeta calls of this search since its last reset, every call counted as the plain
    // search counts its recursive calls (the leaves included).
    uint64_t NodeCount() const { return m_state.nodes; }
    void ResetNodeCount() { m_state.nodes = 0; }

    // A flag polled at every node of AlphaBeta: once it reads true, every node returns at
    // once with a meaningless score, taking back its moves, so the position is left as it
    // was. Null (the default) for none. Not owned.
    void SetStopFlag(const std::atomic<bool>* flag) { m_state.stop = flag; }
    // While a stop flag is set, AlphaBeta also stops as it does on the flag once NodeCount()
    // reaches `nodes`; 0 (the default) for no limit.
    void SetNodeLimit(uint64_t nodes) { m_state.nodeLimit = nodes == 0 ? UINT64_MAX : nodes; }
    // A stop flag is set and AlphaBeta has stopped or would stop now (the flag raised or the
    // node limit reached).
    bool StopRaised() { return m_state.Stopped(); }

    // The threads the whole-window nodes split over (not owned; null, the default, to search
    // alone): the root and, along the first move's line, each node's first child. The move,
    // score and result are those of one thread; the node and evaluation counts are those of
    // all the threads together, and the node limit counts them all.
    void SetSplitThreads(SearchThreads* threads);

    // Root moves AlphaBeta leaves out, as if they were not in the list: the root's other
    // moves are searched, counted and chosen exactly as they would be. Copied; none by
    // default.
    void SetExcludedRootMoves(const std::vector<Te>& moves) { m_state.excluded = moves; }

    // The principal variation of `first`, a move of `side` found best by a search of `depth`
    // plies on `pos`: `first`, then at each ply the move AlphaBeta chooses there with the
    // plies that are left, until none are left, the side to move can take the opposing king
    // or has no move that keeps its own, or `stop` (may be null) rises. Each of those moves is
    // the one the search of `first` found best at that node, since a node's best move is the
    // first of its exact score whatever window it is searched with. Writes at most
    // `maxLength` moves into `line` and returns how many. Runs a search of its own: `pos` and
    // its evaluation count are left as they were.
    static int PrincipalVariation(Kyokumen& pos, int side, int depth, const Te& first, Te* line,
                                  int maxLength, const std::atomic<bool>* stop);

private:
    SearchDetail::SearchState m_state;
};

} // namespace ShogiEngine
