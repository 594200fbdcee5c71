#include "engine/SearchContext.h"

// The quiet moves (drops and board moves onto empty cells) of a node one ply above the
// leaves, once no capture has reached beta.

namespace ShogiEngine {
namespace SearchDetail {

namespace {

// The groups of the quiet moves, one per koma: the drops of each kind follow one another,
// and the quiet board moves of each koma are linked in the order generated, in one pass.
// `present` has a bit for every koma with a quiet move or a drop, so absent groups cost
// nothing.
class QuietGroups {
public:
    QuietGroups(const int* dropsOfKind, const Te* board, int boardCount) {
        for (int kind = 1; kind < kHandKinds; ++kind) {
            m_firstOfKind[kind + 1] = m_firstOfKind[kind] + dropsOfKind[kind];
            m_present |= dropsOfKind[kind] > 0 ? 1u << kind : 0u;
        }
        for (int b = 0; b < boardCount; ++b) {
            if (board[b].capture != EMPTY) {
                continue;
            }
            const int koma = board[b].koma;
            if ((m_linked >> koma) & 1u) {
                m_next[m_tail[koma]] = static_cast<int16_t>(b);
            } else {
                m_head[koma] = static_cast<int16_t>(b);
                m_linked |= 1u << koma;
            }
            m_tail[koma] = static_cast<int16_t>(b);
            m_next[b] = -1;
        }
        m_present |= m_linked;
    }

    uint32_t Present() const { return m_present; }

    // Hands each member of the group of `koma` to `visit` as its move number (drops are
    // moves 0..drops-1, board move b is move drops + b), drops first, in the order generated.
    template <typename Visit> void ForEachMember(int koma, int drops, Visit&& visit) const {
        if (koma < kHandKinds) {
            for (int o = m_firstOfKind[koma]; o < m_firstOfKind[koma + 1]; ++o) {
                visit(o);
            }
        }
        if ((m_linked >> koma) & 1u) {
            for (int b = m_head[koma]; b >= 0; b = m_next[b]) {
                visit(drops + b);
            }
        }
    }
    // The number of drops in the group of `koma`.
    int DropsOf(int koma) const {
        return koma < kHandKinds ? m_firstOfKind[koma + 1] - m_firstOfKind[koma] : 0;
    }
    // Whether the group of `koma` holds board moves.
    bool HasBoardMoves(int koma) const { return ((m_linked >> koma) & 1u) != 0; }

    // The places the members of the group of `koma` stand on, rising, into `members`; their
    // number. Drops are moves 0..drops-1, board move b is move drops + b.
    int Members(int koma, int drops, const Places& places, int16_t* members) const {
        int n = 0;
        if (koma < kHandKinds) {
            for (int o = m_firstOfKind[koma]; o < m_firstOfKind[koma + 1]; ++o) {
                members[n++] = static_cast<int16_t>(places.PlaceOf(o));
            }
        }
        if ((m_linked >> koma) & 1u) {
            for (int b = m_head[koma]; b >= 0; b = m_next[b]) {
                members[n++] = static_cast<int16_t>(places.PlaceOf(drops + b));
            }
        }
        int a = 1;
        while (a < n && members[a - 1] < members[a]) {
            ++a;
        }
        if (a < n) {
            SortPlaces(members, n);
        }
        return n;
    }

    // Does the sort steps of the group of `koma`, which start at `step`, on `places`: its
    // members, in the order of their places, go to step, step + 1, ..., each swapping places
    // with the move standing there. Returns the step after the group's. The members that
    // stand where they were generated come in runs of rising places, and a run that already
    // stands where its steps go needs no swap; the few others are sorted by place.
    int Replay(int koma, int drops, Places& places, int step) const {
        int16_t displaced[MoveGenerator::kMaxMoves];
        int nd = 0;
        const int firstDrop = koma < kHandKinds ? m_firstOfKind[koma] : 0;
        const int endDrop = koma < kHandKinds ? m_firstOfKind[koma + 1] : 0;
        for (int o = places.NextDisplaced(firstDrop, endDrop); o < endDrop;
             o = places.NextDisplaced(o + 1, endDrop)) {
            displaced[nd++] = static_cast<int16_t>(places.PlaceOf(o));
        }
        const bool board = ((m_linked >> koma) & 1u) != 0;
        if (board) {
            for (int b = m_head[koma]; b >= 0; b = m_next[b]) {
                if (places.Displaced(drops + b)) {
                    displaced[nd++] = static_cast<int16_t>(places.PlaceOf(drops + b));
                }
            }
        }
        SortPlaces(displaced, nd);
        int di = 0;
        // The displaced members standing before `place` go first.
        auto before = [&](int place) {
            for (; di < nd && displaced[di] < place; ++di, ++step) {
                places.Swap(step, displaced[di]);
            }
        };
        // The members standing on first..last-1, where they were generated.
        auto run = [&](int first, int last) {
            before(first);
            if (first == step) {
                step = last;
                return;
            }
            for (int place = first; place < last; ++place, ++step) {
                places.Swap(step, place);
            }
        };
        for (int o = firstDrop; o < endDrop;) {
            const int next = places.NextDisplaced(o, endDrop);
            if (next > o) {
                run(o, next);
            }
            o = next + 1;
        }
        if (board) {
            for (int b = m_head[koma]; b >= 0; b = m_next[b]) {
                if (!places.Displaced(drops + b)) {
                    run(drops + b, drops + b + 1);
                }
            }
        }
        before(MoveGenerator::kMaxMoves);
        return step;
    }

private:
    // Few places by insertion, many through a bit set read back in order.
    static void SortPlaces(int16_t* members, int n) {
        if (n <= 16) {
            for (int a = 1; a < n; ++a) {
                const int16_t v = members[a];
                int b = a;
                for (; b > 0 && members[b - 1] > v; --b) {
                    members[b] = members[b - 1];
                }
                members[b] = v;
            }
            return;
        }
        constexpr int kWords = MoveGenerator::kMaxMoves / 64;
        uint64_t marked[kWords] = {};
        for (int a = 0; a < n; ++a) {
            marked[members[a] >> 6] |= uint64_t{1} << (members[a] & 63);
        }
        int m = 0;
        for (int w = 0; w < kWords; ++w) {
            for (uint64_t bits = marked[w]; bits != 0; bits &= bits - 1) {
                members[m++] = static_cast<int16_t>(w * 64 + MoveGenerator::LowestBit(bits));
            }
        }
    }

    int m_firstOfKind[kHandKinds + 1] = {};
    uint32_t m_present = 0;
    uint32_t m_linked = 0;
    int16_t m_head[kCodeCount]; // valid where `m_linked` has the koma
    int16_t m_tail[kCodeCount];
    int16_t m_next[MoveGenerator::kMaxMoves];
};

} // namespace

// The quiet moves of a node one ply above the leaves, tried in sort order after the
// captures' `steps`. A quiet move's key is -koma, so the moves come in groups of rising
// koma; while a group is tried its members keep their places (a sort step only moves the
// move it displaces, which belongs to a later group), so each group goes in the order of
// the places its members hold when it starts, and the steps' swaps are replayed on places.
// The order matters only within the first group holding a move that reaches beta: every
// group before it is tried whole, so it is scored and counted as a whole, and the places
// are worked out only when that group's members differ in what they give. While `side`'s
// king is safe no move record is needed for a drop: every drop scores the material as it
// stands (a drop cannot expose a safe king), so the drops of a kind are scored at once.
// `board` holds the board moves as generated; the drops precede them in the list.
// `dropList`, given when the king is under attack, holds the drops as generated: a drop then
// scores the material only on a cell of `blocking`, and loses elsewhere.
int QuietInOrder(Context& ctx, int side, int beta, int result, const SortSteps& steps,
                 const int* dropsOfKind, int drops, const Te* board, int boardCount, int& known,
                 const Te* dropList, const MoveGenerator::CellSet& blocking) {
    const QuietGroups groups(dropsOfKind, board, boardCount);
    // Nodes and evaluations are counted as if each child had been visited.
    const int quiet = side == 0 ? ctx.material : -ctx.material;
    int tried = 0;
    int evaluated = 0;
    int32_t scores[MoveGenerator::kMaxMoves]; // by move, for the group being scored
    uint32_t before = 0;                      // the groups tried whole
    for (uint32_t present = groups.Present(); present != 0; present &= present - 1) {
        const int koma = MoveGenerator::LowestBit(present);
        int n = 0;
        int cutting = 0;
        int nonLoss = 0;
        int top = Search::SCORE_LOSS;
        int low = Search::SCORE_WIN;
        // A member cuts off when the score with it reaches beta (at once when the captures'
        // score already does, beta being a loss).
        auto score = [&](int move, int v) {
            scores[move] = v;
            ++n;
            nonLoss += v != Search::SCORE_LOSS ? 1 : 0;
            top = std::max(top, v);
            low = std::min(low, v);
            cutting += std::max(result, v) >= beta ? 1 : 0;
        };
        const int dropsHere = groups.DropsOf(koma);
        if (dropList == nullptr && !groups.HasBoardMoves(koma)) {
            // Drops alone with the king safe: all of them score the material as it stands.
            n = dropsHere;
            nonLoss = n;
            top = quiet;
            cutting = std::max(result, quiet) >= beta ? n : 0;
            low = quiet;
        } else {
            groups.ForEachMember(koma, drops, [&](int move) {
                score(move, move >= drops ? LeafScore(ctx, side, board[move - drops], known)
                            : dropList == nullptr || blocking.Has(dropList[move].to)
                                ? quiet
                                : Search::SCORE_LOSS);
            });
        }
        if (cutting == 0) {
            tried += n;
            evaluated += nonLoss;
            result = std::max(result, top);
            before |= 1u << koma;
            continue;
        }
        if (cutting == n && low == top) {
            // Whichever member comes first cuts off with the same score.
            ++tried;
            evaluated += top != Search::SCORE_LOSS ? 1 : 0;
            result = std::max(result, top);
            break;
        }
        // The order of this group's members is needed: replay the steps of the groups before.
        if (dropList == nullptr && !groups.HasBoardMoves(koma)) {
            groups.ForEachMember(koma, drops, [&](int move) { scores[move] = quiet; });
        }
        Places places(drops + boardCount, steps);
        int step = steps.Count();
        int16_t members[MoveGenerator::kMaxMoves];
        for (; before != 0; before &= before - 1) {
            step = groups.Replay(MoveGenerator::LowestBit(before), drops, places, step);
        }
        const int m = groups.Members(koma, drops, places, members);
        for (int j = 0; j < m; ++j) {
            const int v = scores[places.Occupant(members[j])];
            ++tried;
            evaluated += v != Search::SCORE_LOSS ? 1 : 0;
            result = std::max(result, v);
            if (result >= beta) {
                break;
            }
        }
        break;
    }
    ctx.state.nodes += static_cast<uint64_t>(tried);
    ctx.pos.evalCount += evaluated;
    return result;
}

namespace {

// The gain of a promotion for the side that makes it, by the moving code.
struct PromotionGains {
    int of[2][kCodeCount] = {};
};
constexpr PromotionGains MakePromotionGains() {
    PromotionGains g{};
    for (int code = 0; code < kCodeCount; ++code) {
        g.of[0][code] = kDeltas.promote[code];
        g.of[1][code] = -kDeltas.promote[code];
    }
    return g;
}
constexpr PromotionGains kPromotionGains = MakePromotionGains();

} // namespace

// The quiet moves of a node one ply above the leaves whose king is safe, once no capture
// reached beta, tried group by group in sort order (see QuietInOrder) without writing the
// list. Every drop scores the material as it stands; a quiet board move scores it too, plus
// the gain of a promotion, unless it leaves the king to be taken. The groups before the
// first one holding a move that reaches beta are counted whole. That group's members go in
// the order of their places, which is the order generated when the sort steps before it,
// one per move tried, displaced none of them: no member stood below the number of moves
// tried. The drops stand first in the list, kind by kind, then the board moves of the
// pieces in cell order. The first `step` places (the captures' steps) sent the moves they
// displaced onto captures' places, among the board moves. True with `result` updated and
// the children counted; false, with nothing counted, when the order needs the full list.
bool QuietByGroups(Context& ctx, int side, int beta, int& result, int step, int drops,
                   const int* dropsOfKind) {
    int32_t* board = ctx.pos.board;
    // The groups present, a bit per koma: the drops' kinds and the unpromoted pawns, which
    // come first of the board moves and are kept up to date; the other pieces' komas and
    // cells are looked for only when the groups go past the pawns.
    const int pawn = PawnCode(side);
    uint32_t present = 0;
    int firstOfKind[kHandKinds + 1] = {};
    for (int kind = 1; kind < kHandKinds; ++kind) {
        firstOfKind[kind + 1] = firstOfKind[kind] + dropsOfKind[kind];
        present |= dropsOfKind[kind] > 0 ? 1u << kind : 0u;
    }
    uint32_t boardGroups = ctx.pawns[side].Any() ? 1u << pawn : 0u;
    present |= boardGroups;
    bool othersKnown = false;
    uint64_t cellsOf[kCodeCount][2]; // written for the komas of `boardGroups` but the pawn's
    auto learnOthers = [&]() {
        othersKnown = true;
        for (int w = 0; w < 2; ++w) {
            for (uint64_t bits = ctx.pieces[side].word[w]; bits != 0; bits &= bits - 1) {
                const int cell = w * 64 + MoveGenerator::LowestBit(bits);
                const int koma = board[cell];
                if (koma == pawn) {
                    continue;
                }
                if (((boardGroups >> koma) & 1u) == 0) {
                    boardGroups |= 1u << koma;
                    cellsOf[koma][0] = 0;
                    cellsOf[koma][1] = 0;
                }
                cellsOf[koma][w] |= uint64_t{1} << (cell & 63);
            }
        }
        present |= boardGroups & ~((2u << pawn) - 1);
    };
    // The lowest koma of the groups left, -1 when none is; every other koma is above the
    // pawn's.
    auto nextGroup = [&]() {
        if (!othersKnown && (present & ((2u << pawn) - 1)) == 0) {
            learnOthers();
        }
        return present != 0 ? MoveGenerator::LowestBit(present) : -1;
    };
    auto piecesOf = [&](int koma) {
        return koma == pawn ? ctx.pawns[side]
                            : MoveGenerator::CellSet{{cellsOf[koma][0], cellsOf[koma][1]}};
    };
    const int quiet = side == 0 ? ctx.material : -ctx.material;
    const int gainNeeded = beta - quiet;
    const int* gain = kPromotionGains.of[side];
    int tried = 0;
    int evaluated = 0;
    int best = result;
    auto decided = [&]() {
        ctx.state.nodes += static_cast<uint64_t>(tried);
        ctx.pos.evalCount += evaluated;
        result = best;
        return true;
    };
    for (int koma = nextGroup(); koma >= 0; present &= present - 1, koma = nextGroup()) {
        const int dropsHere = koma < kHandKinds ? dropsOfKind[koma] : 0;
        const bool hasBoardMoves = ((boardGroups >> koma) & 1u) != 0;
        // The sort steps taken before this group.
        const int stepsBefore = step + tried;
        if (dropsHere > 0) {
            if (gainNeeded <= 0) {
                // Every drop reaches beta, with the same score: the first member decides,
                // any of them when the group is drops alone. A drop still on its place
                // stands before the others: the moves tried before were captures and board
                // moves that lose, and the moves they displaced went onto their places,
                // among the board moves.
                if (hasBoardMoves && firstOfKind[koma + 1] <= stepsBefore) {
                    return false;
                }
                ++tried;
                ++evaluated;
                best = std::max(best, quiet);
                return decided();
            }
            tried += dropsHere;
            evaluated += dropsHere;
            best = std::max(best, quiet);
        }
        if (!hasBoardMoves) {
            continue;
        }
        const MoveGenerator::CellSet pieces = piecesOf(koma);
        MoveGenerator::QuietTally tally;
        MoveGenerator::TallyQuietMoves(board, side, pieces, ctx.king[side], gain, gainNeeded,
                                       tally);
        tried += tally.moves;
        evaluated += tally.kept;
        if (tally.kept > 0) {
            best = std::max(best, quiet + tally.bestGain);
        }
        if (tally.reached) {
            if (dropsHere > 0 && firstOfKind[koma] < stepsBefore) {
                return false;
            }
            const int firstCell = MoveGenerator::FirstCell(pieces);
            const int below = MoveGenerator::CountMovesBelow(board, side, ctx.pieces[side],
                                                             firstCell, stepsBefore - drops);
            if (drops + below < stepsBefore) {
                return false;
            }
            return decided();
        }
    }
    return decided();
}

} // namespace SearchDetail
} // namespace ShogiEngine
