#include "engine/Search.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "engine/Kyokumen.h"
#include "engine/ShogiEval.h"

namespace ShogiEngine {

namespace {

uint64_t g_nodeCount = 0;

// Material changes of a move, from side 0's view.
struct MaterialDeltas {
    int capture[2][kCodeCount] = {}; // board value lost plus hand value gained
    int promote[kCodeCount] = {};    // value of the promoted code minus the plain one
};

constexpr MaterialDeltas MakeDeltas() {
    MaterialDeltas d{};
    for (int side = 0; side < 2; ++side) {
        for (int code = 1; code < kCodeCount; ++code) {
            int kind = 0;
            if (side == 0) {
                kind = (code >= 16 && code <= 22) ? code - 15 : (code >= 24 ? code - 23 : 0);
            } else {
                kind = (code >= 1 && code <= 7) ? code : ((code >= 9 && code <= 15) ? code - 8 : 0);
            }
            const int handValue = kind != 0 ? ShogiEval::kKomaValue[kind] : 0;
            d.capture[side][code] =
                -ShogiEval::kKomaValue[code] + (side == 0 ? handValue : -handValue);
        }
    }
    for (int code : {1, 2, 3, 4, 6, 7, 16, 17, 18, 19, 21, 22}) {
        d.promote[code] = ShogiEval::kKomaValue[code + kPromoteOffset] - ShogiEval::kKomaValue[code];
    }
    return d;
}

constexpr MaterialDeltas kDeltas = MakeDeltas();

// The search's view of the position: the position itself plus the material (side 0's view)
// and the king cells (0 for a side without a king), kept up to date on every move.
struct Context {
    Kyokumen& pos;
    int material;
    int king[2];
    int empty; // empty cells
};

[[maybe_unused]] bool IsContextConsistent(const Context& ctx) {
    if (!ctx.pos.IsConsistent() || ctx.material != ShogiEval::Material()) {
        return false;
    }
    int king[2] = {0, 0};
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (ctx.pos.board[cell] == SOU) king[0] = cell;
        if (ctx.pos.board[cell] == EOU) king[1] = cell;
    }
    int empty = 0;
    for (int code : ctx.pos.board) {
        empty += code == EMPTY ? 1 : 0;
    }
    return king[0] == ctx.king[0] && king[1] == ctx.king[1] && empty == ctx.empty;
}

int MoveDelta(int side, const Te& te) {
    if (te.utu) {
        return 0; // a piece from the hand keeps its value on the board
    }
    int delta = te.capture > 0 && te.capture < kCodeCount ? kDeltas.capture[side][te.capture] : 0;
    if (te.nari) {
        delta += kDeltas.promote[te.koma];
    }
    return delta;
}

void MakeMove(Context& ctx, int side, const Te& te) {
    MoveGenerator::Make(ctx.pos, side, te);
    ctx.material += MoveDelta(side, te);
    ctx.empty += te.utu ? -1 : (te.capture != EMPTY ? 1 : 0);
    if (!te.utu) {
        if (te.koma == SOU || te.koma == EOU) {
            ctx.king[side] = te.to;
        }
        if (te.capture == SOU || te.capture == EOU) {
            ctx.king[te.capture == SOU ? 0 : 1] = 0;
        }
    }
    assert(IsContextConsistent(ctx));
}

void TakeBackMove(Context& ctx, int side, const Te& te) {
    MoveGenerator::TakeBack(ctx.pos, side, te);
    ctx.material -= MoveDelta(side, te);
    ctx.empty -= te.utu ? -1 : (te.capture != EMPTY ? 1 : 0);
    if (!te.utu) {
        if (te.koma == SOU || te.koma == EOU) {
            ctx.king[side] = te.from;
        }
        if (te.capture == SOU || te.capture == EOU) {
            ctx.king[te.capture == SOU ? 0 : 1] = te.to;
        }
    }
    assert(IsContextConsistent(ctx));
}

// The ordering key: captures of higher codes first, then lower moving codes first.
inline int SortKey(const Te& te) { return te.capture * 256 - te.koma; }

// The selection sort of the move list, one step at a time. Step i brings the first move of
// the largest key among positions i..count-1 to position i by a swap, exactly as the full
// sort would; a tournament tree over the positions finds that move in log(count) steps, so
// a node that stops after a few moves never pays for sorting the rest.
class MoveOrder {
public:
    // Steps before `firstStep` are taken as done: those positions hold their final moves.
    MoveOrder(Te* moves, int count, int firstStep = 0) : m_moves(moves), m_count(count) {
        m_size = 1;
        while (m_size < count) {
            m_size <<= 1;
        }
        for (int i = 0; i < count; ++i) {
            m_key[i] = i < firstStep ? INT_MIN : SortKey(moves[i]);
            m_tree[m_size + i] = static_cast<int16_t>(i);
        }
        for (int i = count; i < m_size; ++i) {
            m_key[i] = INT_MIN;
            m_tree[m_size + i] = static_cast<int16_t>(i);
        }
        for (int node = m_size - 1; node >= 1; --node) {
            m_tree[node] = Winner(m_tree[2 * node], m_tree[2 * node + 1]);
        }
    }

    // Values that travel with the moves when they are swapped (optional).
    void SetCompanion(int32_t* values) { m_companion = values; }

    // Performs sort step i (steps in order 0, 1, ...) and returns the move now at i.
    const Te& Next(int i) {
        const int p = m_tree[1];
        assert(p >= i && p < m_count);
        if (p != i) {
            std::swap(m_moves[i], m_moves[p]);
            if (m_companion != nullptr) {
                std::swap(m_companion[i], m_companion[p]);
            }
            m_key[p] = m_key[i];
            Update(p);
        }
        m_key[i] = INT_MIN;
        Update(i);
        return m_moves[i];
    }

private:
    int16_t Winner(int16_t left, int16_t right) const {
        return m_key[left] >= m_key[right] ? left : right;
    }

    void Update(int position) {
        for (int node = (m_size + position) >> 1; node >= 1; node >>= 1) {
            m_tree[node] = Winner(m_tree[2 * node], m_tree[2 * node + 1]);
        }
    }

    Te* m_moves;
    int32_t* m_companion = nullptr;
    int m_count;
    int m_size;
    int32_t m_key[MoveGenerator::kMaxMoves];
    int16_t m_tree[2 * MoveGenerator::kMaxMoves];
};

// Storage for a move list that is not filled with zeros first: a node writes only the
// records it generates.
union MoveBuffer {
    MoveBuffer() {}
    Te list[MoveGenerator::kMaxMoves];
};

// Whether the opponent can take `side`'s king in the node's position, worked out on first
// use: -1 not yet known, 0 no, 1 yes.
bool KingAttackedNow(Context& ctx, int side, int& known) {
    if (known < 0) {
        known = ctx.king[side] != 0 &&
                MoveGenerator::IsAttacked(ctx.pos.board, ctx.king[side], 1 - side);
    }
    return known == 1;
}

// What the child's king-capture test would find after `side` makes `te`: whether the
// opponent can then take `side`'s king. A king that is safe now can only be exposed by the
// king's own move or by a piece leaving the line between the king and an opposing slider;
// a drop only blocks lines.
bool LeavesKingAttacked(Context& ctx, int side, const Te& te, int& known) {
    int32_t* board = ctx.pos.board;
    const int opponent = 1 - side;
    const int king = ctx.king[side];
    if (te.utu) {
        if (king == 0 || !KingAttackedNow(ctx, side, known)) {
            return false;
        }
        board[te.to] = te.koma + (side == 1 ? kSideOffset : 0);
        const bool attacked = MoveGenerator::IsAttacked(board, king, opponent);
        board[te.to] = EMPTY;
        return attacked;
    }
    const bool kingMove = te.koma == SOU || te.koma == EOU;
    int ray = -1;
    if (!kingMove) {
        if (king == 0) {
            return false;
        }
        if (!KingAttackedNow(ctx, side, known)) {
            ray = MoveGenerator::RayTowards(king, te.from);
            if (ray < 0) {
                return false;
            }
        }
    }
    board[te.from] = EMPTY;
    board[te.to] = te.koma + (te.nari ? kPromoteOffset : 0);
    const int target = kingMove ? te.to : king;
    const bool attacked = ray >= 0 ? MoveGenerator::IsAttackedAlong(board, target, opponent, ray)
                                   : MoveGenerator::IsAttacked(board, target, opponent);
    board[te.to] = te.capture;
    board[te.from] = te.koma;
    return attacked;
}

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

// One node of the search. `canTakeKing` is what the king-capture test finds here when the
// caller already knows it (the parent works it out more cheaply), -1 when it does not.
int Node(Context& ctx, int side, int ply, int maxPly, int alpha, int beta, Te* best,
         int canTakeKing) {
    // Step 1. A side that can take the opposing king has won.
    ++g_nodeCount;
    const int opponent = 1 - side;
    if (canTakeKing < 0) {
        canTakeKing = ctx.king[opponent] != 0 &&
                      MoveGenerator::IsAttacked(ctx.pos.board, ctx.king[opponent], side);
    }
    if (canTakeKing) {
        return Search::SCORE_WIN;
    }
    // Step 2. Leaves are evaluated.
    if (ply >= maxPly) {
        ++ctx.pos.evalCount;
        return side == 0 ? ctx.material : -ctx.material;
    }
    // Step 3. Drops, then board moves.
    if (ply + 1 >= maxPly && best == nullptr) {
        return LastPly(ctx, side, beta);
    }
    MoveBuffer buffer;
    Te* moves = buffer.list;
    int count = 0;
    MoveGenerator::GenerateUtu(ctx.pos, side, count, moves);
    MoveGenerator::GenerateMove(ctx.pos.board, side, count, moves);
    if (count == 0) {
        return Search::SCORE_LOSS;
    }
    if (ply + 1 >= maxPly) {
        int known = -1;
        return TryLeaves(ctx, side, beta, moves, count, 0, Search::SCORE_LOSS, known, best);
    }
    // Step 4. Try the moves in sorted order until one reaches beta. A move that leaves the
    // king to be taken scores a loss: its child is counted but not visited.
    MoveOrder order(moves, count);
    int known = -1;
    int result = Search::SCORE_LOSS;
    for (int i = 0; i < count; ++i) {
        const Te& te = order.Next(i);
        int v = Search::SCORE_LOSS;
        if (LeavesKingAttacked(ctx, side, te, known)) {
            ++g_nodeCount;
        } else {
            MakeMove(ctx, side, te);
            v = -Node(ctx, opponent, ply + 1, maxPly, -beta, -std::max(alpha, result), nullptr,
                      0);
            TakeBackMove(ctx, side, te);
        }
        if (v > result) {
            result = v;
            if (best != nullptr) {
                *best = te;
            }
        }
        if (result >= beta) {
            break;
        }
    }
    return result;
}

Context MakeContext() {
    Kyokumen& pos = Kyokumen::GetInstance();
    Context ctx{pos, ShogiEval::Material(), {0, 0}, 0};
    for (int cell = 0; cell < kCellCount; ++cell) {
        ctx.empty += pos.board[cell] == EMPTY ? 1 : 0;
        if (pos.board[cell] == SOU && ctx.king[0] == 0) ctx.king[0] = cell;
        if (pos.board[cell] == EOU && ctx.king[1] == 0) ctx.king[1] = cell;
    }
    return ctx;
}

uint64_t PerftFrom(Kyokumen& pos, int side, int depth) {
    if (depth <= 0) {
        return 1;
    }
    MoveBuffer buffer;
    Te* moves = buffer.list;
    int count = 0;
    MoveGenerator::GenerateUtu(pos, side, count, moves);
    MoveGenerator::GenerateMove(pos.board, side, count, moves);
    if (depth == 1) {
        return static_cast<uint64_t>(count);
    }
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        MoveGenerator::Make(pos, side, moves[i]);
        total += PerftFrom(pos, 1 - side, depth - 1);
        MoveGenerator::TakeBack(pos, side, moves[i]);
    }
    return total;
}

} // namespace

void Search::GenerateUtu(int side, int& count, Te* moves) {
    MoveGenerator::GenerateUtu(Kyokumen::GetInstance(), side, count, moves);
}

void Search::GenerateMove(int side, int& count, Te* moves) {
    MoveGenerator::GenerateMove(Kyokumen::GetInstance().board, side, count, moves);
}

void Search::Move(int side, const Te& te) { MoveGenerator::Make(Kyokumen::GetInstance(), side, te); }

void Search::TakeBack(int side, const Te& te) {
    MoveGenerator::TakeBack(Kyokumen::GetInstance(), side, te);
}

int Search::Check(int side) {
    const Kyokumen& pos = Kyokumen::GetInstance();
    const int king = side == 0 ? EOU : SOU;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (pos.board[cell] == king && MoveGenerator::IsAttacked(pos.board, cell, side)) {
            return 2;
        }
    }
    return 0;
}

int Search::AlphaBeta(int side, int ply, int maxPly, int alpha, int beta, Te& best) {
    Context ctx = MakeContext();
    assert(IsContextConsistent(ctx));
    return Node(ctx, side, ply, maxPly, alpha, beta, &best, -1);
}

uint64_t Search::Perft(int side, int depth) {
    return PerftFrom(Kyokumen::GetInstance(), side, depth);
}

uint64_t Search::NodeCount() { return g_nodeCount; }

void Search::ResetNodeCount() { g_nodeCount = 0; }

} // namespace ShogiEngine
