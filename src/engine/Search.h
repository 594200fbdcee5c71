#pragma once

#include <atomic>
#include <cstdint>

#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"
#include "engine/Te.h"

namespace ShogiEngine {

class SearchThreads;

// Move generation on the one engine position and the fixed-depth negamax alpha-beta search
// over it. Every operation works on Kyokumen::GetInstance() (AlphaBeta also on a position of
// the caller's) and leaves it as it found it. The node count and the stop flag belong to the
// calling thread, so searches on different threads over different positions do not meet.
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

    static void GenerateUtu(int side, int& count, Te* moves);
    static void GenerateMove(int side, int& count, Te* moves);
    static void Move(int side, const Te& te);
    // The inverse of Move: the position is restored exactly.
    static void TakeBack(int side, const Te& te);
    // 2 when `side` has a board move that captures a king, otherwise 0.
    static int Check(int side);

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
    static int AlphaBeta(int side, int ply, int maxPly, int alpha, int beta, Te& best);
    static int AlphaBeta(Kyokumen& pos, int side, int ply, int maxPly, int alpha, int beta,
                         Te& best);

    // The number of pseudo-legal move sequences of `depth` plies from the position, `side`
    // first, sides alternating (no king-capture test).
    static uint64_t Perft(int side, int depth);

    // AlphaBeta calls on this thread since its last reset, every call counted as the plain
    // search counts its recursive calls (the leaves included).
    static uint64_t NodeCount();
    static void ResetNodeCount();

    // A flag polled at every node of AlphaBeta and Perft: once it reads true, every node
    // returns at once (AlphaBeta with a meaningless score, Perft with 0), taking back its
    // moves, so the position is left as it was. Null (the default) for none. Not owned.
    // Set for the calling thread's searches only.
    static void SetStopFlag(const std::atomic<bool>* flag);
    // While a stop flag is set, AlphaBeta also stops as it does on the flag once NodeCount()
    // reaches `nodes`; 0 (the default) for no limit.
    static void SetNodeLimit(uint64_t nodes);
    // A stop flag is set and AlphaBeta has stopped or would stop now (the flag raised or the
    // node limit reached).
    static bool StopRaised();

    // The threads AlphaBeta on this thread searches on (not owned; null, the default, to
    // search alone). The nodes searched with the whole window (the root and the first line)
    // split their moves over them with the same move, score and result as alone; the node
    // and evaluation counts are those of all the threads together, and the node limit
    // counts them all.
    static void SetSplitThreads(SearchThreads* threads);

    // Root moves AlphaBeta leaves out, as if they were not in the list: the root's other
    // moves are searched, counted and chosen exactly as they would be. Copied; none by
    // default.
    static void SetExcludedRootMoves(const Te* moves, int count);

    // The principal variation of `first`, a move of `side` found best by a search of `depth`
    // plies: `first`, then at each ply the move AlphaBeta chooses there with the plies that
    // are left, until none are left, the side to move can take the opposing king or has no
    // move that keeps its own, or `stop` (may be null) rises. Each of those moves is the one
    // the search of `first` found best at that node, since a node's best move is the first
    // of its exact score whatever window it is searched with. Writes at most `maxLength`
    // moves into `line` and returns how many. NodeCount(), the evaluation count, the node
    // limit, the stop flag and the excluded root moves are left as they were.
    static int PrincipalVariation(int side, int depth, const Te& first, Te* line, int maxLength,
                                  const std::atomic<bool>* stop);
};

} // namespace ShogiEngine
