#include "engine/Search.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/SearchContext.h"
#include "engine/SearchThreads.h"

namespace ShogiEngine {

namespace {

using namespace SearchDetail;

// A thread of a split search adds its nodes to the shared total this often.
constexpr uint64_t kFlushNodes = 4096;

int SplitNode(Context& ctx, int side, int ply, int maxPly, int alpha, int beta, Te* best,
              int checked);

// A drop of a node two plies above the leaves, whose king is safe, when the child's first
// capture in sort order is known from the reply list and reaches the child's beta: true with
// the child's value, the child and that leaf counted as visited.
bool DropAnsweredAtOnce(Context& ctx, int side, const Te& drop, int beta, ReplyCaptures& replies,
                        int& value) {
    replies.Prepare(ctx, side);
    if (!replies.FirstAnswersDrop(ctx, side, drop, value) || value < beta) {
        return false;
    }
    ctx.state.nodes += 2;
    ctx.pos.evalCount += value != Search::SCORE_LOSS ? 1 : 0;
    return true;
}

// One node of the search. `canTakeKing` is what the king-capture test finds here and
// `checked` whether the opponent could take this side's king, each when the caller already
// knows it (the parent works it out more cheaply), -1 when it does not.
int Node(Context& ctx, int side, int ply, int maxPly, int alpha, int beta, Te* best,
         int canTakeKing, int checked) {
    if (ctx.state.Stopped()) {
        return 0;
    }
    // A side that can take the opposing king has won.
    ++ctx.state.nodes;
    const int opponent = 1 - side;
    if (canTakeKing < 0) {
        canTakeKing = ctx.king[opponent] != 0 &&
                      MoveGenerator::IsAttacked(ctx.pos.board, ctx.king[opponent], side);
    }
    if (canTakeKing) {
        return Search::SCORE_WIN;
    }
    assert(checked < 0 ||
           checked == (ctx.king[side] != 0 &&
                       MoveGenerator::IsAttacked(ctx.pos.board, ctx.king[side], opponent)));
    // Leaves are evaluated; the nodes above them score their children without visiting.
    if (ply >= maxPly) {
        ++ctx.pos.evalCount;
        return side == 0 ? ctx.material : -ctx.material;
    }
    if (ply + 1 >= maxPly && best == nullptr) {
        return LastPly(ctx, side, beta, checked);
    }
    int known = checked;
    MoveBuffer buffer;
    Te* moves = buffer.list;
    int count = 0;
    if (ply + 1 >= maxPly) {
        MoveGenerator::GenerateUtu(ctx.pos, side, count, moves);
        MoveGenerator::GenerateMove(ctx.pos.board, side, ctx.pieces[side], count, moves);
        if (count == 0) {
            return Search::SCORE_LOSS;
        }
        return TryLeaves(ctx, side, beta, moves, count, 0, Search::SCORE_LOSS, known, best);
    }
    // The moves in sorted order until one reaches beta. A move that leaves the king to be
    // taken scores a loss: its child is counted but not visited.
    const bool childrenAboveLeaves = ply + 2 == maxPly;
    if (ctx.state.split != nullptr && !childrenAboveLeaves && alpha == Search::ROOT_ALPHA &&
        beta == Search::ROOT_BETA) {
        return SplitNode(ctx, side, ply, maxPly, alpha, beta, best, checked);
    }
    ReplyCaptures replies;
    int result = Search::SCORE_LOSS;
    auto reachesBeta = [&](const Te& te) {
        if (best != nullptr && ctx.state.ExcludedAtRoot(te)) {
            return false;
        }
        int v = Search::SCORE_LOSS;
        if (LeavesKingAttacked(ctx, side, te, known)) {
            ++ctx.state.nodes;
        } else if (childrenAboveLeaves && te.utu && known == KING_SAFE &&
                   DropAnsweredAtOnce(ctx, opponent, te, -std::max(alpha, result), replies, v)) {
            v = -v;
        } else {
            // The opponent's king was safe here, so the child is in check only if this move
            // gives it.
            if (childrenAboveLeaves) {
                replies.Prepare(ctx, opponent);
            }
            MakeMove(ctx, side, te);
            if (childrenAboveLeaves) {
                ++ctx.state.nodes; // the child, whose king test the parent has just done
                v = -LastPlyAfter(ctx, opponent, -std::max(alpha, result),
                                  GivesCheck(ctx, side, te), replies, te);
            } else {
                v = -Node(ctx, opponent, ply + 1, maxPly, -beta, -std::max(alpha, result), nullptr,
                          0, GivesCheck(ctx, side, te));
            }
            TakeBackMove(ctx, side, te);
        }
        if (v > result) {
            result = v;
            if (best != nullptr) {
                *best = te;
            }
        }
        return result >= beta;
    };
    // The sort brings the captures first. The list holds the drops before the board moves,
    // so when the drops are at least as many as the captures, no sort step before the last
    // capture moves a capture: the captures go in key order, equal keys in the order
    // generated, and the rest of the list is needed only if none of them reaches beta.
    CaptureList captures;
    captures.Generate(ctx, side);
    int step = 0;
    int dropsOfKind[kHandKinds];
    const int drops = captures.count > 0 ? CountDrops(ctx, side, dropsOfKind) : 0;
    if (captures.count > 0 && drops >= captures.count) {
        captures.Sort();
        for (; step < captures.count; ++step) {
            if (reachesBeta(captures.list[captures.order[step]])) {
                return result;
            }
        }
    }
    MoveGenerator::GenerateUtu(ctx.pos, side, count, moves);
    MoveGenerator::GenerateMove(ctx.pos.board, side, ctx.pieces[side], count, moves);
    if (count == 0) {
        return Search::SCORE_LOSS;
    }
    if (step > 0) {
        // The sort steps so far: each swapped a drop with the capture it chose, which still
        // stood where it was generated.
        int16_t placeOf[MoveGenerator::kMaxMoves];
        int found = 0;
        for (int b = drops; b < count; ++b) {
            if (moves[b].capture != EMPTY) {
                placeOf[found++] = static_cast<int16_t>(b);
            }
        }
        assert(found == captures.count);
        SortSteps steps;
        for (int k = 0; k < step; ++k) {
            steps.Add(placeOf[captures.order[k]]);
        }
        steps.ReplayOn(moves);
    }
    MoveOrder order(moves, count, step);
    for (int i = step; i < count; ++i) {
        if (reachesBeta(order.Next(i))) {
            break;
        }
    }
    return result;
}

Context MakeContext(SearchState& state, Kyokumen& pos) {
    Context ctx{state,
                pos,
                ShogiEval::Material(pos),
                {0, 0},
                0,
                {MoveGenerator::PiecesOf(pos.board, 0), MoveGenerator::PiecesOf(pos.board, 1)},
                {MoveGenerator::PawnsOf(pos.board, 0), MoveGenerator::PawnsOf(pos.board, 1)},
                {}};
    for (int cell = 0; cell < kCellCount; ++cell) {
        ctx.empty += pos.board[cell] == EMPTY ? 1 : 0;
        if (pos.board[cell] == WALL)
            ctx.walls.Add(cell);
        if (pos.board[cell] == SOU && ctx.king[0] == 0)
            ctx.king[0] = cell;
        if (pos.board[cell] == EOU && ctx.king[1] == 0)
            ctx.king[1] = cell;
    }
    return ctx;
}

// The search of one move of a split node: the child's value for the node's side, as the
// node's own loop finds it with `alpha` as the best score so far.
int SearchMove(Context& ctx, int side, int ply, int maxPly, int alpha, int beta, const Te& te,
               int& known) {
    if (LeavesKingAttacked(ctx, side, te, known)) {
        ++ctx.state.nodes;
        return Search::SCORE_LOSS;
    }
    MakeMove(ctx, side, te);
    const int v =
        -Node(ctx, 1 - side, ply + 1, maxPly, -beta, -alpha, nullptr, 0, GivesCheck(ctx, side, te));
    TakeBackMove(ctx, side, te);
    return v;
}

// A node searched with the whole window (the root, and the first child of each node of the
// first move's line) over the threads. Its moves go in the order the node tries them; the
// first is searched alone, the others are shared out in order, each with the best score of
// the moves before it that are done, or of a later one that is done less one (an earlier
// move keeps a tie), as the alpha of its search. The scores are then taken in order with the
// node's own strict comparison. The search is fail-soft and each move's search stands alone,
// so this gives the node's move and score exactly: the first move of the best score is
// searched with an alpha below it and scores exactly, every move before it scores below it
// and none after it above.
int SplitNode(Context& ctx, int side, int ply, int maxPly, int alpha, int beta, Te* best,
              int checked) {
    MoveBuffer buffer;
    Te* moves = buffer.list;
    int count = 0;
    {
        MoveBuffer generated;
        Te* list = generated.list;
        int all = 0;
        MoveGenerator::GenerateUtu(ctx.pos, side, all, list);
        MoveGenerator::GenerateMove(ctx.pos.board, side, ctx.pieces[side], all, list);
        MoveOrder order(list, all);
        for (int i = 0; i < all; ++i) {
            const Te& te = order.Next(i);
            if (best == nullptr || !ctx.state.ExcludedAtRoot(te)) {
                moves[count++] = te;
            }
        }
    }
    if (count == 0) {
        return Search::SCORE_LOSS;
    }
    SearchState& state = ctx.state;
    SearchThreads* const pool = state.split;
    int known = checked;
    const int first = SearchMove(ctx, side, ply, maxPly, alpha, beta, moves[0], known);
    int result = Search::SCORE_LOSS;
    if (first > result) {
        result = first;
        if (best != nullptr) {
            *best = moves[0];
        }
    }
    if (result >= beta || count == 1 || state.Stopped()) {
        return result;
    }

    std::vector<int> value(count, Search::SCORE_LOSS);
    std::vector<char> done(count, 0);
    value[0] = first;
    done[0] = 1;
    std::mutex mutex;
    std::atomic<int> next{1};
    std::atomic<int> cutAt{count}; // the first move found to reach beta
    const Kyokumen position = ctx.pos;
    SharedNodes shared;
    shared.total = state.nodes;
    shared.limit = state.nodeLimit;
    std::vector<uint64_t> helperNodes(pool->Threads(), 0);
    std::vector<int32_t> helperEvals(pool->Threads(), 0);

    // The moves from the second on, taken one at a time by every thread; thread 0 is this one.
    auto share = [&](int index) {
        SearchState helperState;
        helperState.stop = state.stop;
        Kyokumen own = position;
        Context helper = MakeContext(helperState, own);
        Context& c = index == 0 ? ctx : helper;
        SearchState& s = c.state;
        const uint64_t limitBefore = s.nodeLimit;
        s.split = nullptr; // the helpers are busy: no split below
        s.shared = &shared;
        s.flushedAt = s.nodes;
        s.nodeLimit = shared.limit == UINT64_MAX ? UINT64_MAX : s.nodes + kFlushNodes;
        int myKnown = checked;
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= count || i > cutAt.load() || s.Stopped()) {
                break;
            }
            int a = alpha;
            {
                std::lock_guard<std::mutex> lock(mutex);
                for (int j = 0; j < count; ++j) {
                    if (done[j]) {
                        a = std::max(a, j < i ? value[j] : value[j] - 1);
                    }
                }
            }
            a = std::min(a, beta);
            const int v = SearchMove(c, side, ply, maxPly, a, beta, moves[i], myKnown);
            {
                std::lock_guard<std::mutex> lock(mutex);
                value[i] = v;
                done[i] = 1;
            }
            if (v >= beta) {
                for (int at = cutAt.load(); i < at && !cutAt.compare_exchange_weak(at, i);) {
                }
            }
        }
        s.shared = nullptr;
        s.nodeLimit = limitBefore;
        s.split = index == 0 ? pool : nullptr;
        if (index != 0) {
            helperNodes[index] = helperState.nodes;
            helperEvals[index] = own.evalCount - position.evalCount;
        }
    };
    pool->Run(share);
    for (int t = 1; t < pool->Threads(); ++t) {
        state.nodes += helperNodes[t];
        ctx.pos.evalCount += helperEvals[t];
    }
    for (int i = 1; i < count && result < beta; ++i) {
        if (value[i] > result) {
            result = value[i];
            if (best != nullptr) {
                *best = moves[i];
            }
        }
    }
    return result;
}

uint64_t PerftFrom(Kyokumen& pos, int side, int depth, const std::atomic<bool>* stop) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
        return 0;
    }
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
        total += PerftFrom(pos, 1 - side, depth - 1, stop);
        MoveGenerator::TakeBack(pos, side, moves[i]);
    }
    return total;
}

} // namespace

namespace SearchDetail {

bool SearchState::NodeLimitReached() {
    if (shared == nullptr) {
        return true;
    }
    const uint64_t added = nodes - flushedAt;
    const uint64_t total = shared->total.fetch_add(added, std::memory_order_relaxed) + added;
    flushedAt = nodes;
    if (total >= shared->limit) {
        nodeLimit = 0; // every later test comes back here and finds it reached again
        return true;
    }
    nodeLimit = nodes + kFlushNodes;
    return false;
}

bool SearchState::ExcludedAtRoot(const Te& te) const {
    for (const Te& x : excluded) {
        if (x.utu == te.utu && x.to == te.to && x.koma == te.koma &&
            (te.utu != 0 || (x.from == te.from && x.nari == te.nari))) {
            return true;
        }
    }
    return false;
}

} // namespace SearchDetail

void Search::GenerateUtu(const Kyokumen& pos, int side, int& count, Te* moves) {
    MoveGenerator::GenerateUtu(pos, side, count, moves);
}

void Search::GenerateMove(const Kyokumen& pos, int side, int& count, Te* moves) {
    MoveGenerator::GenerateMove(pos.board, side, count, moves);
}

void Search::Move(Kyokumen& pos, int side, const Te& te) {
    MoveGenerator::Make(pos, side, te);
}

void Search::TakeBack(Kyokumen& pos, int side, const Te& te) {
    MoveGenerator::TakeBack(pos, side, te);
}

int Search::Check(const Kyokumen& pos, int side) {
    const int king = side == 0 ? EOU : SOU;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (pos.board[cell] == king && MoveGenerator::IsAttacked(pos.board, cell, side)) {
            return 2;
        }
    }
    return 0;
}

int Search::AlphaBeta(Kyokumen& pos, int side, int ply, int maxPly, int alpha, int beta, Te& best) {
    Context ctx = MakeContext(m_state, pos);
    assert(IsContextConsistent(ctx));
    return Node(ctx, side, ply, maxPly, alpha, beta, &best, -1, -1);
}

void Search::SetSplitThreads(SearchThreads* threads) {
    m_state.split = threads != nullptr && threads->Threads() > 1 ? threads : nullptr;
}

uint64_t Search::Perft(Kyokumen& pos, int side, int depth, const std::atomic<bool>* stop) {
    return PerftFrom(pos, side, depth, stop);
}

int Search::PrincipalVariation(Kyokumen& pos, int side, int depth, const Te& first, Te* line,
                               int maxLength, const std::atomic<bool>* stop) {
    if (maxLength < 1) {
        return 0;
    }
    const int32_t evals = pos.evalCount;
    Search search;
    search.SetStopFlag(stop);
    int length = 0;
    line[length++] = first;
    Move(pos, side, first);
    int mover = 1 - side;
    for (int left = depth - 1; left >= 1 && length < maxLength && !search.StopRaised(); --left) {
        if (Check(pos, mover) != 0) {
            break; // the side to move takes the king: the line has ended
        }
        Te best;
        const int score = search.AlphaBeta(pos, mover, 0, left, ROOT_ALPHA, ROOT_BETA, best);
        if (search.StopRaised() || score == SCORE_LOSS || best.to == 0) {
            break;
        }
        line[length++] = best;
        Move(pos, mover, best);
        mover = 1 - mover;
    }
    for (int i = length - 1; i >= 0; --i) {
        mover = 1 - mover;
        TakeBack(pos, mover, line[i]);
    }
    pos.evalCount = evals;
    return length;
}

} // namespace ShogiEngine
