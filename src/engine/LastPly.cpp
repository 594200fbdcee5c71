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
        if (best != nullptr && ctx.state.ExcludedAtRoot(te)) {
            continue;
        }
        const int v = LeafScore(ctx, side, te, known);
        ++ctx.state.nodes;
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
            ++ctx.state.nodes;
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
        ++ctx.state.nodes;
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

namespace {

// A node one ply above the leaves whose best move nobody reads. The sort brings the
// captures to the front, so while captures are tried only they need to be known: where each
// stands in the list (the drops first, then the board moves) and where each sort step's
// swap sends the move it displaces. The full list is written, and the swaps so far replayed
// on it, only when no capture reaches beta.
class LastPlyNode {
public:
    LastPlyNode(Context& ctx, int side, int beta, int known)
        : m_ctx(ctx), m_side(side), m_beta(beta), m_known(known), m_notDone(ctx.pieces[side]) {}

    // The child of a node two plies above the leaves after that node's move `made`: its
    // drops come from the node's reply list when they are needed.
    void AfterMove(ReplyCaptures& replies, const Te& made) {
        m_replies = &replies;
        m_made = &made;
    }

    // `captures`, when given, are the side's `count` captures in the order generated.
    int Run(const Te* captures = nullptr, int count = 0) {
        FindCaptures(captures, count);
        if (CaptureCuts()) {
            return m_result;
        }
        m_quiet = m_side == 0 ? m_ctx.material : -m_ctx.material;
        if (QuietMoveCutsAtOnce()) {
            return m_result;
        }
        WriteTheRest();
        return TryQuietMoves();
    }

private:
    // The captures GenerateCaptures gives here (checked by debug builds).
    bool SameAsGenerated(const Te* captures, int count) const {
        Te generated[MoveGenerator::kMaxMoves];
        int n = 0;
        MoveGenerator::GenerateCaptures(m_ctx.pos.board, m_side, m_ctx.pieces[m_side],
                                        m_ctx.pieces[1 - m_side], Occupied(m_ctx), n, generated);
        return n == count && std::equal(captures, captures + count, generated);
    }

    void CountTheDrops() {
        if (m_replies == nullptr ||
            !m_replies->DropsAfter(m_ctx, m_side, *m_made, m_dropsOfKind, m_drops)) {
            m_drops = CountDrops(m_ctx, m_side, m_dropsOfKind);
        }
        m_dropsCounted = true;
        assert(SameDropsAsCounted());
    }
    bool SameDropsAsCounted() const {
        int perKind[kHandKinds];
        const int drops = CountDrops(m_ctx, m_side, perKind);
        return drops == m_drops && std::equal(perKind + 1, perKind + kHandKinds, m_dropsOfKind + 1);
    }

    // A stand-in place above every true place (see FindCaptures).
    static constexpr int kFar = MoveGenerator::kMaxMoves;

    // The captures, found without walking the other moves. The drops stand before the board
    // moves, so the places of the captures in the whole list are the drops' number plus
    // their places among the board moves. A capture's place matters in two ways: a sort step
    // sends the move on the place it empties to the chosen move's place, which happens to a
    // capture only while it stands on a place below the number of captures; and of equal
    // keys the first place wins, which needs only the order of the places. So a capture
    // standing below that bound gets its true place, read off the board moves of the first
    // pieces alone, and every other one a stand-in above any true place that keeps their
    // order (kFar plus the order of generation); the stand-ins are turned into places only
    // if no capture cuts off. With a silver, gold, bishop or rook in hand there is a drop for
    // every empty cell, at least one per capture when the empty cells are as many, and the
    // drops need not even be counted before then.
    void FindCaptures(const Te* captures, int count) {
        if (captures != nullptr) {
            std::copy(captures, captures + count, m_captures.list);
            m_captureCount = count;
        } else {
            MoveGenerator::GenerateCaptures(m_ctx.pos.board, m_side, m_ctx.pieces[m_side],
                                            m_ctx.pieces[1 - m_side], Occupied(m_ctx),
                                            m_captureCount, m_captures.list);
        }
        assert(SameAsGenerated(m_captures.list, m_captureCount));
        const int32_t* hand = m_ctx.pos.haveKoma[m_side];
        const bool bigPieceInHand =
            hand[SGI] > 0 || hand[SKI] > 0 || hand[SKA] > 0 || hand[SHI] > 0;
        if (!(bigPieceInHand && m_ctx.empty >= m_captureCount)) {
            CountTheDrops();
        }
        for (int j = 0; j < m_captureCount; ++j) {
            m_position[j] = static_cast<int16_t>(kFar + j);
        }
        m_displaceable = m_dropsCounted && m_drops < m_captureCount;
        if (m_displaceable) {
            Te* moves = m_list.list;
            int total = m_drops;
            MoveGenerator::GenerateMovePrefix(m_ctx.pos.board, m_side, m_ctx.pieces[m_side],
                                              m_captureCount - m_drops, total, moves, m_notDone);
            m_boardCount = total - m_drops;
            for (int b = 0, j = 0; b < m_boardCount && m_drops + b < m_captureCount; ++b) {
                if (moves[m_drops + b].capture != EMPTY) {
                    m_position[j++] = static_cast<int16_t>(m_drops + b);
                }
            }
        }
    }

    // Tries the captures in sort order, each sort step choosing the first of the largest key
    // among those still to try (at captures[step..]); true when one reaches beta.
    bool CaptureCuts() {
        Te* captures = m_captures.list;
        int result = Search::SCORE_LOSS;
        for (int step = 0; step < m_captureCount; ++step) {
            int at = step;
            int32_t top = SortRank(SortKey(captures[step]), m_position[step]);
            for (int j = step + 1; j < m_captureCount; ++j) {
                const int32_t rank = SortRank(SortKey(captures[j]), m_position[j]);
                if (rank > top) {
                    top = rank;
                    at = j;
                }
            }
            const int p = m_position[at];
            for (int j = step; j < m_captureCount && m_displaceable; ++j) {
                if (j != at && m_position[j] == step) {
                    m_position[j] = static_cast<int16_t>(p); // a capture swapped out of the way
                }
            }
            m_steps.Add(p);
            std::swap(captures[step], captures[at]);
            std::swap(m_position[step], m_position[at]);
            m_position[step] = static_cast<int16_t>(step);
            const int v = LeafScore(m_ctx, m_side, captures[step], m_known);
            ++m_ctx.state.nodes;
            if (v != Search::SCORE_LOSS) {
                ++m_ctx.pos.evalCount;
            }
            result = std::max(result, v);
            if (result >= m_beta) {
                m_result = result;
                return true;
            }
        }
        m_result = result;
        return false;
    }

    // No capture reached beta. While the king is safe the quiet moves are tried group by
    // group without the full list, which is then needed only when a move a capture's sort
    // step displaced may decide; true when they were. The drops are counted on the way.
    bool QuietMoveCutsAtOnce() {
        if (!m_dropsCounted) {
            CountTheDrops();
        }
        if (KingAttackedNow(m_ctx, m_side, m_known)) {
            return false;
        }
        return QuietByGroups(m_ctx, m_side, m_beta, m_result, m_steps.Count(), m_drops,
                             m_dropsOfKind);
    }

    // The drops' places and the other board moves are needed now, and the stand-ins of the
    // swaps so far become places: the k-th capture generated stands where the k-th capture
    // of the board moves does.
    void WriteTheRest() {
        Te* moves = m_list.list;
        int total = m_drops + m_boardCount;
        MoveGenerator::GenerateMove(m_ctx.pos.board, m_side, m_notDone, total, moves);
        m_board = moves + m_drops;
        m_boardCount = total - m_drops;
        int16_t placeOf[MoveGenerator::kMaxMoves];
        int found = 0;
        for (int b = 0; b < m_boardCount; ++b) {
            if (m_board[b].capture != EMPTY) {
                placeOf[found++] = static_cast<int16_t>(m_drops + b);
            }
        }
        assert(found == m_captureCount);
        for (int k = 0; k < m_steps.Count(); ++k) {
            if (m_steps.SwapWith(k) >= kFar) {
                m_steps.SetSwapWith(k, placeOf[m_steps.SwapWith(k) - kFar]);
            }
        }
    }

    // The drops and the quiet board moves. While the king is safe every drop scores the
    // material as it stands; while it is under attack a drop scores that on a cell that
    // blocks the attack and loses elsewhere, whatever the piece, so only the drops' cells
    // are read. If no drop and no other move reaches beta, all of them are tried and none
    // cuts off, so their order is not needed. Otherwise the quiet moves are tried in order.
    int TryQuietMoves() {
        if (m_drops + m_boardCount == 0) {
            return Search::SCORE_LOSS;
        }
        Te* moves = m_list.list;
        const bool attacked = KingAttackedNow(m_ctx, m_side, m_known);
        MoveGenerator::CellSet blocking;
        int savingDrops = m_drops;
        if (attacked) {
            int written = 0;
            MoveGenerator::GenerateUtu(m_ctx.pos, m_side, written, moves);
            assert(written == m_drops);
            blocking = CellsThatBlock(m_ctx, m_side, m_known);
            savingDrops = 0;
            for (int o = 0; o < m_drops; ++o) {
                savingDrops += blocking.Has(moves[o].to) ? 1 : 0;
            }
        }
        if (m_quiet < m_beta) {
            const int beta = m_beta;
            const Te* board = m_board;
            const int boardCount = m_boardCount;
            int known = m_known;
            int top = savingDrops > 0 ? m_quiet : Search::SCORE_LOSS;
            int tried = m_drops;
            int evaluated = savingDrops;
            for (int j = 0; j < boardCount && top < beta; ++j) {
                if (board[j].capture != EMPTY) {
                    continue;
                }
                const int v = LeafScore(m_ctx, m_side, board[j], known);
                top = std::max(top, v);
                ++tried;
                evaluated += v != Search::SCORE_LOSS ? 1 : 0;
            }
            m_known = known;
            if (top < beta) {
                m_ctx.state.nodes += static_cast<uint64_t>(tried);
                m_ctx.pos.evalCount += evaluated;
                return std::max(m_result, top);
            }
        }
        return QuietInOrder(m_ctx, m_side, m_beta, m_result, m_steps, m_dropsOfKind, m_drops,
                            m_board, m_boardCount, m_known, attacked ? moves : nullptr, blocking);
    }

    Context& m_ctx;
    const int m_side;
    const int m_beta;
    int m_known;
    int m_result = Search::SCORE_LOSS;
    int m_quiet = 0;
    // The captures as generated, then in the order tried; each one's place in the list.
    MoveBuffer m_captures;
    int16_t m_position[MoveGenerator::kMaxMoves];
    int m_captureCount = 0;
    // The sort steps done, one per capture tried.
    SortSteps m_steps;
    // The list as the plain search writes it: `m_drops` drops, then the board moves at
    // `m_board`; `m_boardCount` of them are written, `m_notDone` the pieces still to write.
    MoveBuffer m_list;
    ReplyCaptures* m_replies = nullptr;
    const Te* m_made = nullptr;
    bool m_dropsCounted = false;
    bool m_displaceable = false;
    int m_drops = 0;
    int m_dropsOfKind[kHandKinds];
    Te* m_board = nullptr;
    int m_boardCount = 0;
    MoveGenerator::CellSet m_notDone;
};

} // namespace

int LastPly(Context& ctx, int side, int beta, int known) {
    LastPlyNode node(ctx, side, beta, known);
    return node.Run();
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
    m_reached = MoveGenerator::Reached(ctx.pos.board, ctx.pieces[side]);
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
    for (int j = 0; j < m_count && j < kKept; ++j) {
        m_stoppedBy[j] = MoveGenerator::Path(list[j].from, list[j].to);
        m_stoppedBy[j].Add(list[j].from);
    }
}

namespace {

// Whether capture `a` comes before capture `b` in sort order.
bool Precedes(const Te& a, const Te& b) {
    const int ka = SortKey(a);
    const int kb = SortKey(b);
    return ka > kb ||
           (ka == kb && MoveGenerator::GenerationRank(a) < MoveGenerator::GenerationRank(b));
}

} // namespace

bool ReplyCaptures::FirstOnto(Context& ctx, int side, int cell, int code, Te& onto) {
    if (!m_ontoKnown.Has(cell)) {
        m_ontoKnown.Add(cell);
        int32_t* board = ctx.pos.board;
        // At most 2 moves for each of the 8 lines and 2 jumps onto the cell.
        union Found {
            Found() {}
            Te list[20];
        } buffer;
        Te* found = buffer.list;
        int n = 0;
        board[cell] = code;
        MoveGenerator::CapturesOnto(board, side, cell, Occupied(ctx), m_sliders, n, found);
        board[cell] = EMPTY;
        if (n > 0) {
            int at = 0;
            for (int j = 1; j < n; ++j) {
                if (Precedes(found[j], found[at])) {
                    at = j;
                }
            }
            m_onto[cell] = found[at];
            m_ontoAny.Add(cell);
        }
    }
    if (!m_ontoAny.Has(cell)) {
        return false;
    }
    onto = m_onto[cell];
    onto.capture = code;
    return true;
}

bool ReplyCaptures::FirstAnswersDrop(Context& ctx, int side, const Te& drop, int& value) {
    const int king = ctx.king[side];
    if (!m_firstWorkedOut) {
        m_firstWorkedOut = true;
        const Te& first = m_buffer.list[0];
        m_firstUsable = m_count > 0 && first.koma != SOU && first.koma != EOU;
        if (m_firstUsable) {
            // The side's king is safe here: the node's side could not take it.
            int known = KING_SAFE;
            m_firstScore = LeafScore(ctx, side, first, known);
            const int ray = king != 0 ? MoveGenerator::RayTowards(king, first.from) : -1;
            if (ray >= 0) {
                const int d = MoveGenerator::kDirection[ray];
                for (int cell = king - d; cell >= 0 && cell < kCellCount; cell -= d) {
                    m_firstLine.Add(cell);
                }
            }
        }
    }
    const int cell = drop.to;
    if (!m_firstUsable || !Survives(0, -1, cell)) {
        return false;
    }
    const int code = drop.koma + (side == 0 ? kSideOffset : 0);
    int32_t* board = ctx.pos.board;
    if (king != 0) {
        if (!((m_checkKnown >> drop.koma) & 1u)) {
            m_checkKnown |= 1u << drop.koma;
            m_checkCells[drop.koma] = MoveGenerator::AttackingCells(board, code, king);
        }
        if (m_checkCells[drop.koma].Has(cell)) {
            return false; // the drop gives check
        }
    }
    // A capture of the dropped piece comes first when its code is higher, or equal and it
    // precedes the list's first capture.
    Te onto;
    if (m_buffer.list[0].capture <= code && m_reached.Has(cell) &&
        FirstOnto(ctx, side, cell, code, onto) && Precedes(onto, m_buffer.list[0])) {
        int known = KING_SAFE;
        board[cell] = code;
        value = LeafScore(ctx, side, onto, known);
        board[cell] = EMPTY;
        return true;
    }
    if (m_firstLine.Has(cell)) {
        return false;
    }
    value = m_firstScore;
    return true;
}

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
    for (int j = 0; j < count; ++j) {
        if (replies.Survives(j, left, arrived)) {
            first = &sorted[j];
            break;
        }
    }
    // At most 2 moves for each of the 8 lines and 2 jumps onto the cell, and for each of the
    // 8 lines through the emptied one; not filled with zeros first.
    union Added {
        Added() {}
        Te list[48];
    } buffer;
    Te* added = buffer.list;
    int n = 0;
    const MoveGenerator::CellSet occupied = Occupied(ctx);
    // A capture of a higher code than the arriving piece's comes before any capture of it.
    // A piece that reaches the arriving one reached its cell before the move, unless a slide
    // now passes the cell left.
    const bool ontoPossible = replies.Reached().Has(arrived) ||
                              (left >= 0 && MoveGenerator::RayTowards(arrived, left) >= 0);
    const bool ontoLooked = first == nullptr || first->capture <= ctx.pos.board[arrived];
    if (ontoLooked && ontoPossible) {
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
            ++ctx.state.nodes;
            ctx.pos.evalCount += v != Search::SCORE_LOSS ? 1 : 0;
            return v;
        }
    }
    // The whole node: its captures are those of the list that survive and the new ones, in
    // the order generated, without generating them again.
    if (!ontoLooked && ontoPossible) {
        MoveGenerator::CapturesOnto(ctx.pos.board, side, arrived, occupied, replies.Sliders(), n,
                                    added);
    }
    MoveBuffer all;
    Te* captures = all.list;
    int total = 0;
    for (int j = 0; j < count; ++j) {
        if (replies.Survives(j, left, arrived)) {
            captures[total++] = sorted[j];
        }
    }
    for (int j = 0; j < n; ++j) {
        captures[total++] = added[j];
    }
    int rank[MoveGenerator::kMaxMoves];
    for (int a = 0; a < total; ++a) {
        const Te te = captures[a];
        const int r = MoveGenerator::GenerationRank(te);
        int b = a;
        for (; b > 0 && rank[b - 1] > r; --b) {
            captures[b] = captures[b - 1];
            rank[b] = rank[b - 1];
        }
        captures[b] = te;
        rank[b] = r;
    }
    LastPlyNode node(ctx, side, beta, known);
    node.AfterMove(replies, made);
    return node.Run(captures, total);
}

bool ReplyCaptures::DropsAfter(const Context& ctx, int side, const Te& made, int* perKind,
                               int& count) {
    const bool tookPawn = !made.utu && made.capture == PawnCode(side);
    const bool filled = made.utu || made.capture == EMPTY;
    if (!m_dropsKnown) {
        // The node's position: the cell left was occupied and the one reached empty unless
        // the move took a piece there.
        const int32_t* hand = ctx.pos.haveKoma[side];
        MoveGenerator::CellSet empty = EmptyCells(ctx);
        MoveGenerator::CellSet pawns = ctx.pawns[side];
        if (!made.utu) {
            empty.Remove(made.from);
        }
        if (filled) {
            empty.Add(made.to);
        }
        if (tookPawn) {
            pawns.Add(made.to);
        }
        m_drops = MoveGenerator::CountUtu(hand, side, empty, pawns, m_dropsOfKind);
        for (int kind = SFU; kind <= SKE; ++kind) {
            if (hand[kind] > 0) {
                m_rowCells[kind] = MoveGenerator::DropCells(side, kind, pawns);
            }
        }
        for (int kind = SGI; kind < kHandKinds; ++kind) {
            m_kindsEverywhere |= hand[kind] > 0 ? 1u << kind : 0u;
        }
        m_dropsKnown = true;
    }
    if (tookPawn) {
        return false;
    }
    // The kinds that may be dropped on a cell when it is empty.
    auto kindsAt = [this](int cell) {
        uint32_t kinds = m_kindsEverywhere;
        for (int kind = SFU; kind <= SKE; ++kind) {
            kinds |= m_rowCells[kind].Has(cell) ? 1u << kind : 0u;
        }
        return kinds;
    };
    std::copy(m_dropsOfKind, m_dropsOfKind + kHandKinds, perKind);
    count = m_drops;
    for (uint32_t gained = made.utu ? 0u : kindsAt(made.from); gained != 0; gained &= gained - 1) {
        ++perKind[MoveGenerator::LowestBit(gained)];
        ++count;
    }
    for (uint32_t lost = filled ? kindsAt(made.to) : 0u; lost != 0; lost &= lost - 1) {
        --perKind[MoveGenerator::LowestBit(lost)];
        --count;
    }
    return true;
}

} // namespace SearchDetail
} // namespace ShogiEngine
