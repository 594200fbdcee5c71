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
    return king[0] == ctx.king[0] && king[1] == ctx.king[1];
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

// The selection sort of the move list, one step at a time. Step i brings the first move of
// the largest key among positions i..count-1 to position i by a swap, exactly as the full
// sort would; a tournament tree over the positions finds that move in log(count) steps, so
// a node that stops after a few moves never pays for sorting the rest.
class MoveOrder {
public:
    MoveOrder(Te* moves, int count) : m_moves(moves), m_count(count) {
        m_size = 1;
        while (m_size < count) {
            m_size <<= 1;
        }
        for (int i = 0; i < count; ++i) {
            m_key[i] = moves[i].capture * 256 - moves[i].koma;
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

// The score a leaf child gives this node for `side`'s move: the plain search would make the
// move, find in the child whether the opponent can take `side`'s king (a win for the child,
// a loss here) and otherwise evaluate. `kingAttacked` says whether the opponent can take the
// king before the move; a drop only blocks lines, so without that it cannot expose the king.
int LeafScore(Context& ctx, int side, const Te& te, bool kingAttacked) {
    int32_t* board = ctx.pos.board;
    const int opponent = 1 - side;
    bool lost = false;
    if (te.utu) {
        if (kingAttacked) {
            board[te.to] = te.koma + (side == 1 ? kSideOffset : 0);
            lost = MoveGenerator::IsAttacked(board, ctx.king[side], opponent);
            board[te.to] = EMPTY;
        }
    } else {
        const int king = (te.koma == SOU || te.koma == EOU) ? te.to : ctx.king[side];
        if (king != 0) {
            board[te.from] = EMPTY;
            board[te.to] = te.koma + (te.nari ? kPromoteOffset : 0);
            lost = MoveGenerator::IsAttacked(board, king, opponent);
            board[te.to] = te.capture;
            board[te.from] = te.koma;
        }
    }
    if (lost) {
        return Search::SCORE_LOSS;
    }
    const int material = ctx.material + MoveDelta(side, te);
    return side == 0 ? material : -material;
}

// A node one ply above the leaves, its moves generated. Each child would only test the king
// and evaluate, so the children's scores are worked out here; the nodes and evaluations are
// counted as if every tried child had been visited. Moves are tried in sorted order while a
// cut-off is likely; when none has come, the remaining scores are computed in any order and,
// if none of them reaches beta, no order is needed at all.
int Frontier(Context& ctx, int side, int beta, Te* moves, int count, Te* best) {
    const int opponent = 1 - side;
    const bool kingAttacked =
        ctx.king[side] != 0 && MoveGenerator::IsAttacked(ctx.pos.board, ctx.king[side], opponent);
    MoveOrder order(moves, count);
    int result = Search::SCORE_LOSS;
    const int lazySteps = best != nullptr ? count : std::min(count, 4);
    int i = 0;
    for (; i < lazySteps; ++i) {
        const Te& te = order.Next(i);
        const int v = LeafScore(ctx, side, te, kingAttacked);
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
        scores[j] = LeafScore(ctx, side, moves[j], kingAttacked);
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

int Node(Context& ctx, int side, int ply, int maxPly, int alpha, int beta, Te* best) {
    // Step 1. A side that can take the opposing king has won.
    ++g_nodeCount;
    const int opponent = 1 - side;
    if (ctx.king[opponent] != 0 &&
        MoveGenerator::IsAttacked(ctx.pos.board, ctx.king[opponent], side)) {
        return Search::SCORE_WIN;
    }
    // Step 2. Leaves are evaluated.
    if (ply >= maxPly) {
        ++ctx.pos.evalCount;
        return side == 0 ? ctx.material : -ctx.material;
    }
    // Step 3. Drops, then board moves.
    Te moves[MoveGenerator::kMaxMoves];
    int count = 0;
    MoveGenerator::GenerateUtu(ctx.pos, side, count, moves);
    MoveGenerator::GenerateMove(ctx.pos.board, side, count, moves);
    if (count == 0) {
        return Search::SCORE_LOSS;
    }
    if (ply + 1 >= maxPly) {
        return Frontier(ctx, side, beta, moves, count, best);
    }
    // Step 4. Try the moves in sorted order until one reaches beta.
    MoveOrder order(moves, count);
    int result = Search::SCORE_LOSS;
    for (int i = 0; i < count; ++i) {
        const Te& te = order.Next(i);
        MakeMove(ctx, side, te);
        const int v = -Node(ctx, opponent, ply + 1, maxPly, -beta, -std::max(alpha, result),
                            nullptr);
        TakeBackMove(ctx, side, te);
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
    Context ctx{pos, ShogiEval::Material(), {0, 0}};
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (pos.board[cell] == SOU && ctx.king[0] == 0) ctx.king[0] = cell;
        if (pos.board[cell] == EOU && ctx.king[1] == 0) ctx.king[1] = cell;
    }
    return ctx;
}

uint64_t PerftFrom(Kyokumen& pos, int side, int depth) {
    if (depth <= 0) {
        return 1;
    }
    Te moves[MoveGenerator::kMaxMoves];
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
    return Node(ctx, side, ply, maxPly, alpha, beta, &best);
}

uint64_t Search::Perft(int side, int depth) {
    return PerftFrom(Kyokumen::GetInstance(), side, depth);
}

uint64_t Search::NodeCount() { return g_nodeCount; }

void Search::ResetNodeCount() { g_nodeCount = 0; }

} // namespace ShogiEngine
