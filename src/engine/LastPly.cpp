#include "engine/SearchContext.h"

namespace ShogiEngine {
namespace SearchDetail {

namespace {

// The score a leaf child gives this node for `side`'s move: the plain search would make the
// move, find in the child whether the opponent can take `side`'s king (a win for the child,
// a loss here) and otherwise evaluate.
int LeafScore(Context& ctx, int side, const Te& te, int& known) {
    if (LeavesKingAttacked(ctx, side, te, known)) {
        return Search::SCORE_LOSS;
    }
    const int material = ctx.material + MoveDelta(side, te);
    return side == 0 ? material : -material;
}

} // namespace

// Tries the moves of a node one ply above the leaves from sort step `step` on, `result`
// being the score so far. Each child would only test the king and evaluate, so the
// children's scores are worked out here; the nodes and evaluations are counted as if every
// tried child had been visited. Moves are tried in sorted order while a cut-off is likely;
// when none has come, the remaining scores are computed in any order and, if none of them
// reaches beta, no order is needed at all.
int TryLeaves(Context& ctx, int side, int beta, Te* moves, int count, int step, int result,
              int& known, Te* best) {
    MoveOrder order(moves, count, step);
    const int lazySteps = best != nullptr ? count : std::min(count, step + 3);
    int i = step;
    for (; i < lazySteps; ++i) {
        const Te& te = order.Next(i);
        const int v = LeafScore(ctx, side, te, known);
        ++g_nodeCount;
        if (v != Search::SCORE_LOSS) {
            ++ctx.pos.evalCount;
        }
        if (v > result) {
            result = v;
            if (best != nullptr) {
                *best = te;
            }
        }
        if (result >= beta) {
            return result;
        }
    }
    if (i == count) {
        return result;
    }
    int32_t scores[MoveGenerator::kMaxMoves];
    int top = Search::SCORE_LOSS;
    for (int j = i; j < count; ++j) {
        scores[j] = LeafScore(ctx, side, moves[j], known);
        top = std::max(top, scores[j]);
    }
    if (top < beta) {
        for (int j = i; j < count; ++j) {
            ++g_nodeCount;
            if (scores[j] != Search::SCORE_LOSS) {
                ++ctx.pos.evalCount;
            }
        }
        return std::max(result, top);
    }
    order.SetCompanion(scores);
    for (; i < count; ++i) {
        order.Next(i);
        const int v = scores[i];
        ++g_nodeCount;
        if (v != Search::SCORE_LOSS) {
            ++ctx.pos.evalCount;
        }
        if (v > result) {
            result = v;
        }
        if (result >= beta) {
            break;
        }
    }
    return result;
}

// A node one ply above the leaves whose best move nobody reads. The sort brings the
// captures to the front, so while captures are tried only they need to be known: where each
// stands in the list (the drops first, then the board moves) and where each sort step's
// swap sends the move it displaces. The full list is written, and the swaps so far replayed
// on it, only when no capture reaches beta.
int LastPly(Context& ctx, int side, int beta) {
    MoveBuffer captureBuffer;
    Te* captures = captureBuffer.list;
    int16_t position[MoveGenerator::kMaxMoves]; // current list position of each capture
    int captureCount = 0;
    MoveGenerator::GenerateCaptures(ctx.pos.board, side, captureCount, captures, position);
    int known = -1;
    int result = Search::SCORE_LOSS;
    int16_t swapWith[MoveGenerator::kMaxMoves];
    int step = 0;
    const int drops = MoveGenerator::CountUtu(ctx.pos, side, ctx.empty);
    if (captureCount > 0) {
        for (int j = 0; j < captureCount; ++j) {
            position[j] = static_cast<int16_t>(position[j] + drops);
        }
        // Captures still to try are at captures[step..]; the first of the largest key wins.
        for (; step < captureCount; ++step) {
            int at = step;
            for (int j = step + 1; j < captureCount; ++j) {
                const int kj = SortKey(captures[j]);
                const int ka = SortKey(captures[at]);
                if (kj > ka || (kj == ka && position[j] < position[at])) {
                    at = j;
                }
            }
            const int p = position[at];
            for (int j = step; j < captureCount; ++j) {
                if (j != at && position[j] == step) {
                    position[j] = static_cast<int16_t>(p); // a capture swapped out of the way
                }
            }
            swapWith[step] = static_cast<int16_t>(p);
            std::swap(captures[step], captures[at]);
            std::swap(position[step], position[at]);
            position[step] = static_cast<int16_t>(step);
            const int v = LeafScore(ctx, side, captures[step], known);
            ++g_nodeCount;
            if (v != Search::SCORE_LOSS) {
                ++ctx.pos.evalCount;
            }
            if (v > result) {
                result = v;
            }
            if (result >= beta) {
                return result;
            }
        }
    }
    // No capture reached beta. While the king is safe every drop scores the material as it
    // stands; if that is below beta and so is every other move, all of them are tried and
    // none cuts off, so neither their order nor the drops themselves are needed.
    MoveBuffer buffer;
    Te* moves = buffer.list;
    const int quiet = side == 0 ? ctx.material : -ctx.material;
    if (!KingAttackedNow(ctx, side, known) && !(drops > 0 && quiet >= beta)) {
        int boardCount = 0;
        MoveGenerator::GenerateMove(ctx.pos.board, side, boardCount, moves);
        int top = drops > 0 ? quiet : Search::SCORE_LOSS;
        int tried = drops;
        int evaluated = drops;
        for (int j = 0; j < boardCount && top < beta; ++j) {
            if (moves[j].capture != EMPTY) {
                continue;
            }
            const int v = LeafScore(ctx, side, moves[j], known);
            top = std::max(top, v);
            ++tried;
            evaluated += v != Search::SCORE_LOSS ? 1 : 0;
        }
        if (top < beta) {
            if (drops + boardCount == 0) {
                return Search::SCORE_LOSS;
            }
            g_nodeCount += static_cast<uint64_t>(tried);
            ctx.pos.evalCount += evaluated;
            return std::max(result, top);
        }
    }
    int count = 0;
    MoveGenerator::GenerateUtu(ctx.pos, side, count, moves);
    MoveGenerator::GenerateMove(ctx.pos.board, side, count, moves);
    if (count == 0) {
        return Search::SCORE_LOSS;
    }
    for (int k = 0; k < step; ++k) {
        std::swap(moves[k], moves[swapWith[k]]);
    }
    return TryLeaves(ctx, side, beta, moves, count, step, result, known, nullptr);
}

} // namespace SearchDetail
} // namespace ShogiEngine
