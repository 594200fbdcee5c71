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

// A node one ply above the leaves whose king is safe and in which no capture reached beta:
// when the first group of the quiet moves in sort order, those of the lowest koma, is a
// group of board moves and holds a move that reaches beta (any move that keeps the king when
// the material as it stands reaches beta, a promotion that gains enough otherwise), the
// node is decided within that group, often without the full list. Drops lead every board
// move of side 1 and of side 0's pieces of higher codes, so with drops only side 0's pieces
// of codes below the lowest kind in hand can lead. The captures' sort steps displaced the
// moves on places 0..step-1; the board moves among them (places `drops`.. of `firstMoves`)
// are written. When none of them belongs to the group, its members stand on their places as
// generated, and go in the order generated: the moves of the pieces of that koma alone,
// written to `scratch`. True with `result` updated and the children counted when a member
// cuts off; false, with nothing counted, when the full list is needed.
namespace {

enum class GroupOutcome { kNoMembers, kCut, kFullListNeeded };

// The quiet moves of the pieces on `ofKoma`, all of koma `koma`, tried in the order
// generated while they are the first group (see FirstGroupCuts).
GroupOutcome TryFirstGroup(Context& ctx, int side, int beta, int& result, int step, int drops,
                           const Te* firstMoves, Te* scratch, int& known, int koma,
                           const MoveGenerator::CellSet& ofKoma) {
    int n = 0;
    MoveGenerator::GenerateMove(ctx.pos.board, side, ofKoma, n, scratch);
    int tried = 0;
    int evaluated = 0;
    int top = Search::SCORE_LOSS;
    for (int j = 0; j < n; ++j) {
        if (scratch[j].capture != EMPTY) {
            continue;
        }
        if (tried == 0) {
            for (int k = drops; k < step; ++k) {
                if (firstMoves[k].capture == EMPTY && firstMoves[k].koma == koma) {
                    return GroupOutcome::kFullListNeeded; // a member was displaced
                }
            }
        }
        const int v = LeafScore(ctx, side, scratch[j], known);
        ++tried;
        evaluated += v != Search::SCORE_LOSS ? 1 : 0;
        top = std::max(top, v);
        if (top >= beta) {
            ctx.state.nodes += static_cast<uint64_t>(tried);
            ctx.pos.evalCount += evaluated;
            result = std::max(result, top);
            return GroupOutcome::kCut;
        }
    }
    // A group that did not cut off is followed by later groups.
    return tried > 0 ? GroupOutcome::kFullListNeeded : GroupOutcome::kNoMembers;
}

} // namespace

bool FirstGroupCuts(Context& ctx, int side, int beta, int& result, int step, int drops,
                    const int* dropsOfKind, const Te* firstMoves, Te* scratch, int& known) {
    int lowestKind = kHandKinds;
    if (drops > 0) {
        if (side == 1) {
            return false;
        }
        lowestKind = 1;
        while (dropsOfKind[lowestKind] == 0) {
            ++lowestKind;
        }
    }
    // The unpromoted pawns, kept up to date, are the lowest code of their side.
    const int pawn = PawnCode(side);
    if (ctx.pawns[side].Any()) {
        if (drops > 0 && pawn >= lowestKind) {
            return false; // pawn drops lead
        }
        const GroupOutcome outcome = TryFirstGroup(ctx, side, beta, result, step, drops, firstMoves,
                                                   scratch, known, pawn, ctx.pawns[side]);
        if (outcome != GroupOutcome::kNoMembers) {
            return outcome == GroupOutcome::kCut;
        }
    }
    const int32_t* board = ctx.pos.board;
    uint32_t codes = 0;
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = ctx.pieces[side].word[w]; bits != 0; bits &= bits - 1) {
            codes |= 1u << board[w * 64 + MoveGenerator::LowestBit(bits)];
        }
    }
    codes &= ~(1u << pawn);
    for (; codes != 0; codes &= codes - 1) {
        const int koma = MoveGenerator::LowestBit(codes);
        if (drops > 0 && koma >= lowestKind) {
            return false; // the drops lead, or share the group
        }
        MoveGenerator::CellSet ofKoma;
        for (int w = 0; w < 2; ++w) {
            for (uint64_t bits = ctx.pieces[side].word[w]; bits != 0; bits &= bits - 1) {
                const int cell = w * 64 + MoveGenerator::LowestBit(bits);
                if (board[cell] == koma) {
                    ofKoma.Add(cell);
                }
            }
        }
        const GroupOutcome outcome = TryFirstGroup(ctx, side, beta, result, step, drops, firstMoves,
                                                   scratch, known, koma, ofKoma);
        if (outcome != GroupOutcome::kNoMembers) {
            return outcome == GroupOutcome::kCut;
        }
    }
    return false;
}

// With drops and a safe king: whether the first quiet move in sort order is a drop, which
// then scores the material as it stands. A drop's koma is its kind (1..7), lower than every
// board move's koma of side 1 and than those of side 0's pieces of higher codes, so the
// drops of the lowest kind in hand lead when no piece of a lower code stands on the board.
// They stand first in the list, before every board move; the captures' sort steps have
// displaced the first `step` places (to places among the board moves), so a drop of that
// kind beyond them leads.
bool FirstDropCuts(const Context& ctx, int side, int step, const int* dropsOfKind) {
    int kind = 1;
    while (kind < kHandKinds && dropsOfKind[kind] == 0) {
        ++kind;
    }
    assert(kind < kHandKinds);
    if (dropsOfKind[kind] <= step) {
        return false; // the kind's drops, on places 0.., were all displaced
    }
    if (side == 0) {
        for (int w = 0; w < 2; ++w) {
            for (uint64_t bits = ctx.pieces[side].word[w]; bits != 0; bits &= bits - 1) {
                if (ctx.pos.board[w * 64 + MoveGenerator::LowestBit(bits)] < kind) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace SearchDetail
} // namespace ShogiEngine
