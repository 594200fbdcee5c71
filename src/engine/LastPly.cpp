#include "engine/SearchContext.h"

namespace ShogiEngine {
namespace SearchDetail {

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
int LastPly(Context& ctx, int side, int beta, int known) {
    MoveBuffer captureBuffer;
    Te* captures = captureBuffer.list;
    int16_t position[MoveGenerator::kMaxMoves]; // see below
    int captureCount = 0;
    // The list as the plain search writes it: `drops` drops, then the board moves at `board`.
    MoveBuffer buffer;
    Te* moves = buffer.list;
    int drops = 0;
    int dropsOfKind[kHandKinds];
    Te* board = nullptr;
    int boardCount = 0;
    // The pieces whose board moves are still to be written; `boardCount` are written.
    MoveGenerator::CellSet notDone = ctx.pieces[side];
    auto generateBoard = [&]() {
        int total = drops + boardCount;
        MoveGenerator::GenerateMove(ctx.pos.board, side, notDone, total, moves);
        board = moves + drops;
        boardCount = total - drops;
    };
    // Step 1. The captures, found without walking the other moves. The drops stand before
    // the board moves, so the places of the captures in the whole list are the drops'
    // number plus their places among the board moves. A capture's place matters in two
    // ways: a sort step sends the move on the place it empties to the chosen move's place,
    // which happens to a capture only while it stands on a place below the number of
    // captures; and of equal keys the first place wins, which needs only the order of the
    // places. So a capture standing below that bound gets its true place, read off the board
    // moves of the first pieces alone, and every other one a stand-in above any true place
    // that keeps their order (kFar plus the order of generation); the stand-ins are turned
    // into places only if no capture cuts off. With a silver, gold, bishop or rook in hand
    // there is a drop for every empty cell, at least one per capture when the empty cells
    // are as many, and the drops need not even be counted before then.
    MoveGenerator::GenerateCaptures(ctx.pos.board, side, ctx.pieces[side],
                                    ctx.pieces[1 - side], Occupied(ctx), captureCount, captures);
    const int32_t* hand = ctx.pos.haveKoma[side];
    const bool bigPieceInHand = hand[SGI] > 0 || hand[SKI] > 0 || hand[SKA] > 0 ||
                                hand[SHI] > 0;
    const bool dropsCounted = !(bigPieceInHand && ctx.empty >= captureCount);
    if (dropsCounted) {
        drops = CountDrops(ctx, side, dropsOfKind);
    }
    constexpr int kFar = MoveGenerator::kMaxMoves;
    for (int j = 0; j < captureCount; ++j) {
        position[j] = static_cast<int16_t>(kFar + j);
    }
    const bool displaceable = dropsCounted && drops < captureCount;
    if (displaceable) {
        int total = drops;
        MoveGenerator::GenerateMovePrefix(ctx.pos.board, side, ctx.pieces[side],
                                          captureCount - drops, total, moves, notDone);
        boardCount = total - drops;
        for (int b = 0, j = 0; b < boardCount && drops + b < captureCount; ++b) {
            if (moves[drops + b].capture != EMPTY) {
                position[j++] = static_cast<int16_t>(drops + b);
            }
        }
    }
    // Step 2. Try the captures in sort order; those still to try are at captures[step..],
    // and the first of the largest key wins.
    int result = Search::SCORE_LOSS;
    int16_t swapWith[MoveGenerator::kMaxMoves];
    int step = 0;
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
        for (int j = step; j < captureCount && displaceable; ++j) {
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
    // Step 3. No capture reached beta. When the material as it stands reaches beta, every
    // quiet move that keeps the king cuts off, so the first group of quiet moves in sort
    // order decides, and often it is found without the full list.
    const int quiet = side == 0 ? ctx.material : -ctx.material;
    const bool quietCuts = quiet >= beta && !KingAttackedNow(ctx, side, known);
    if (quietCuts && dropsCounted && drops == 0 &&
        FirstGroupCuts(ctx, side, beta, result, step, moves, moves + boardCount, known)) {
        return result;
    }
    if (!dropsCounted) {
        drops = CountDrops(ctx, side, dropsOfKind);
    }
    if (quietCuts && drops > 0 && FirstDropCuts(ctx, side, step, dropsOfKind)) {
        ++g_nodeCount;
        ++ctx.pos.evalCount;
        return std::max(result, quiet);
    }
    // The drops and the other board moves are needed now, and the stand-ins of the swaps so
    // far become places: the k-th capture generated stands where the k-th capture of the
    // board moves does.
    generateBoard();
    int16_t placeOf[MoveGenerator::kMaxMoves];
    int found = 0;
    for (int b = 0; b < boardCount; ++b) {
        if (board[b].capture != EMPTY) {
            placeOf[found++] = static_cast<int16_t>(drops + b);
        }
    }
    assert(found == captureCount);
    for (int k = 0; k < step; ++k) {
        if (swapWith[k] >= kFar) {
            swapWith[k] = placeOf[swapWith[k] - kFar];
        }
    }
    // Step 4. The drops and the quiet board moves. While the king is safe every drop scores
    // the material as it stands; while it is under attack a drop scores that on a cell that
    // blocks the attack and loses elsewhere, whatever the piece, so only the drops' cells are
    // read. If no drop and no other move reaches beta, all of them are tried and none cuts
    // off, so their order is not needed. Otherwise the quiet moves are tried in order. A
    // promotion only adds material, so when the material as it stands reaches beta, every
    // move that keeps the king does, and the first one in order is looked for at once.
    if (drops + boardCount == 0) {
        return Search::SCORE_LOSS;
    }
    const bool attacked = KingAttackedNow(ctx, side, known);
    MoveGenerator::CellSet blocking;
    int savingDrops = drops;
    if (attacked) {
        int written = 0;
        MoveGenerator::GenerateUtu(ctx.pos, side, written, moves);
        assert(written == drops);
        blocking = CellsThatBlock(ctx, side, known);
        savingDrops = 0;
        for (int o = 0; o < drops; ++o) {
            savingDrops += blocking.Has(moves[o].to) ? 1 : 0;
        }
    }
    if (quiet < beta) {
        int top = savingDrops > 0 ? quiet : Search::SCORE_LOSS;
        int tried = drops;
        int evaluated = savingDrops;
        for (int j = 0; j < boardCount && top < beta; ++j) {
            if (board[j].capture != EMPTY) {
                continue;
            }
            const int v = LeafScore(ctx, side, board[j], known);
            top = std::max(top, v);
            ++tried;
            evaluated += v != Search::SCORE_LOSS ? 1 : 0;
        }
        if (top < beta) {
            g_nodeCount += static_cast<uint64_t>(tried);
            ctx.pos.evalCount += evaluated;
            return std::max(result, top);
        }
    }
    return QuietInOrder(ctx, side, beta, result, step, swapWith, dropsOfKind, drops, board,
                        boardCount, known, attacked ? moves : nullptr, blocking);
}

void ReplyCaptures::Prepare(const Context& ctx, int side) {
    if (m_count >= 0) {
        return;
    }
    Te* list = m_buffer.list;
    m_count = 0;
    MoveGenerator::GenerateCaptures(ctx.pos.board, side, ctx.pieces[side], ctx.pieces[1 - side],
                                    Occupied(ctx), m_count, list);
    m_sliders = MoveGenerator::Sliders(ctx.pos.board, ctx.pieces[side]);
    // Larger keys first, equal keys in the order generated.
    for (int a = 1; a < m_count; ++a) {
        const Te te = list[a];
        const int key = SortKey(te);
        int b = a;
        for (; b > 0 && SortKey(list[b - 1]) < key; --b) {
            list[b] = list[b - 1];
        }
        list[b] = te;
    }
}

namespace {

// Whether capture `a` comes before capture `b` in sort order.
bool Precedes(const Te& a, const Te& b) {
    const int ka = SortKey(a);
    const int kb = SortKey(b);
    return ka > kb || (ka == kb && MoveGenerator::GenerationRank(a) < MoveGenerator::GenerationRank(b));
}

} // namespace

int LastPlyAfter(Context& ctx, int side, int beta, int known, ReplyCaptures& replies,
                 const Te& made) {
    // The node's move took its piece off `made.from` (unless it was a drop), which opens the
    // lines through that cell, and put it on `made.to`, which blocks them, taking the piece
    // that stood there. The captures of the list that survive keep their order; the new ones
    // land on `made.to` or pass `made.from`.
    int count = 0;
    const Te* sorted = replies.Sorted(count);
    const int left = made.utu ? -1 : made.from;
    const int arrived = made.to;
    const Te* first = nullptr;
    for (int j = 0; j < count && first == nullptr; ++j) {
        const Te& c = sorted[j];
        if (c.to != left && c.from != arrived && !MoveGenerator::Between(c.from, c.to, arrived)) {
            first = &c;
        }
    }
    // At most 2 moves for each of the 8 lines and 2 jumps onto the cell, and for each of the
    // 8 lines through the emptied one.
    Te added[48];
    int n = 0;
    const MoveGenerator::CellSet occupied = Occupied(ctx);
    // A capture of a higher code than the arriving piece's comes before any capture of it.
    if (first == nullptr || first->capture <= ctx.pos.board[arrived]) {
        MoveGenerator::CapturesOnto(ctx.pos.board, side, arrived, occupied, replies.Sliders(), n,
                                    added);
    }
    if (left >= 0) {
        MoveGenerator::CapturesThrough(ctx.pos.board, side, left, arrived, occupied,
                                       replies.Sliders(), n, added);
    }
    for (int j = 0; j < n; ++j) {
        if (first == nullptr || Precedes(added[j], *first)) {
            first = &added[j];
        }
    }
    if (first != nullptr) {
        const int v = LeafScore(ctx, side, *first, known);
        if (v >= beta) {
            ++g_nodeCount;
            ctx.pos.evalCount += v != Search::SCORE_LOSS ? 1 : 0;
            return v;
        }
    }
    return LastPly(ctx, side, beta, known);
}

} // namespace SearchDetail
} // namespace ShogiEngine
