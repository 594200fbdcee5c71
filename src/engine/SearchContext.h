#pragma once

// The fast search's shared parts: the context kept up to date on every move, the lazy
// selection sort, and the king tests that let a parent score a child without visiting it.
// Internal to the engine library.

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/PieceCode.h"
#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"
#include "engine/Search.h"
#include "engine/ShogiEval.h"
#include "engine/Te.h"

namespace ShogiEngine {
namespace SearchDetail {

// Material changes of a move, from side 0's view.
struct MaterialDeltas {
    int capture[2][kCodeCount] = {}; // board value lost plus hand value gained
    int promote[kCodeCount] = {};    // value of the promoted code minus the plain one
};

constexpr MaterialDeltas MakeDeltas() {
    MaterialDeltas d{};
    for (int side = 0; side < 2; ++side) {
        for (int code = 1; code < kCodeCount; ++code) {
            const int kind = PirotanShogi::PieceCode::CapturedKind(side, code);
            const int handValue = kind != 0 ? ShogiEval::kKomaValue[kind] : 0;
            d.capture[side][code] =
                -ShogiEval::kKomaValue[code] + (side == 0 ? handValue : -handValue);
        }
    }
    for (int code : {1, 2, 3, 4, 6, 7, 16, 17, 18, 19, 21, 22}) {
        d.promote[code] =
            ShogiEval::kKomaValue[code + kPromoteOffset] - ShogiEval::kKomaValue[code];
    }
    return d;
}

inline constexpr MaterialDeltas kDeltas = MakeDeltas();

// The search's view of the position: the position itself plus the material (side 0's view),
// the king cells (0 for a side without a king), the cells of each side's pieces and of its
// unpromoted pawns, kept up to date on every move, and the walls, which never change. `state`
// is the search's own: its node count (AlphaBeta calls as the plain recursion would make
// them), its bounds and its root exclusions.
struct Context {
    SearchState& state;
    Kyokumen& pos;
    int material;
    int king[2];
    int empty; // empty cells
    MoveGenerator::CellSet pieces[2];
    MoveGenerator::CellSet pawns[2];
    MoveGenerator::CellSet walls;
};

// The cells 0..110.
inline constexpr MoveGenerator::CellSet kAllCells{
    {~uint64_t{0}, (uint64_t{1} << (kCellCount - 64)) - 1}};

// The cells holding a piece or a wall, and the empty ones.
inline MoveGenerator::CellSet Occupied(const Context& ctx) {
    return ctx.pieces[0] | ctx.pieces[1] | ctx.walls;
}
inline MoveGenerator::CellSet EmptyCells(const Context& ctx) {
    const MoveGenerator::CellSet occupied = Occupied(ctx);
    return MoveGenerator::CellSet{
        {kAllCells.word[0] & ~occupied.word[0], kAllCells.word[1] & ~occupied.word[1]}};
}

// The drops of `side`, counted (each kind's count in `perKind`) without writing them.
inline int CountDrops(const Context& ctx, int side, int* perKind) {
    return MoveGenerator::CountUtu(ctx.pos.haveKoma[side], side, EmptyCells(ctx), ctx.pawns[side],
                                   perKind);
}

// True when the kept-up figures match the position (checked by debug builds).
bool IsContextConsistent(const Context& ctx);

inline int MoveDelta(int side, const Te& te) {
    if (te.utu) {
        return 0; // a piece from the hand keeps its value on the board
    }
    int delta = te.capture > 0 && te.capture < kCodeCount ? kDeltas.capture[side][te.capture] : 0;
    if (te.nari) {
        delta += kDeltas.promote[te.koma];
    }
    return delta;
}

// The code of `side`'s unpromoted pawn.
inline int PawnCode(int side) {
    return side == 0 ? SFU : EFU;
}

inline void MakeMove(Context& ctx, int side, const Te& te) {
    MoveGenerator::Make(ctx.pos, side, te);
    ctx.material += MoveDelta(side, te);
    ctx.empty += te.utu ? -1 : (te.capture != EMPTY ? 1 : 0);
    ctx.pieces[side].Add(te.to);
    if (te.utu) {
        if (te.koma == SFU) {
            ctx.pawns[side].Add(te.to);
        }
    } else {
        ctx.pieces[side].Remove(te.from);
        if (te.koma == PawnCode(side)) {
            ctx.pawns[side].Remove(te.from);
            if (!te.nari) {
                ctx.pawns[side].Add(te.to);
            }
        }
        if (te.capture != EMPTY) {
            ctx.pieces[1 - side].Remove(te.to);
            if (te.capture == PawnCode(1 - side)) {
                ctx.pawns[1 - side].Remove(te.to);
            }
        }
        if (te.koma == SOU || te.koma == EOU) {
            ctx.king[side] = te.to;
        }
        if (te.capture == SOU || te.capture == EOU) {
            ctx.king[te.capture == SOU ? 0 : 1] = 0;
        }
    }
    assert(IsContextConsistent(ctx));
}

inline void TakeBackMove(Context& ctx, int side, const Te& te) {
    MoveGenerator::TakeBack(ctx.pos, side, te);
    ctx.material -= MoveDelta(side, te);
    ctx.empty -= te.utu ? -1 : (te.capture != EMPTY ? 1 : 0);
    ctx.pieces[side].Remove(te.to);
    if (te.utu) {
        if (te.koma == SFU) {
            ctx.pawns[side].Remove(te.to);
        }
    } else {
        ctx.pieces[side].Add(te.from);
        if (te.koma == PawnCode(side)) {
            ctx.pawns[side].Remove(te.to);
            ctx.pawns[side].Add(te.from);
        }
        if (te.capture != EMPTY) {
            ctx.pieces[1 - side].Add(te.to);
            if (te.capture == PawnCode(1 - side)) {
                ctx.pawns[1 - side].Add(te.to);
            }
        }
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
inline int SortKey(const Te& te) {
    return te.capture * 256 - te.koma;
}

// The selection sort's order, which every part of the search follows. Sort step i brings the
// first move of the largest key among places i..count-1 to place i by swapping it with the
// move standing there. SortRank states that rule for all of them; SortSteps records the
// steps' swaps where the list is written only after them (replayed on the list, or on
// Places, which follows the moves' places without the records). The parts differ only in
// how they find each step's move: MoveOrder, on a list written in full, by a tree of ranks,
// swapping the records themselves; the last ply's captures (LastPly.cpp), whose places are
// partly stand-ins, by ranks over the captures alone; the quiet moves (QuietMoves.cpp),
// known by place alone, by groups of equal key.

// Places run below kSortPlaces, stand-ins above every true place included.
inline constexpr int kSortPlaces = 2 * MoveGenerator::kMaxMoves;

// A move's rank: the larger rank is the larger key, and of equal keys the lower place; every
// rank is above 0.
inline int32_t SortRank(int key, int place) {
    return (key + kCodeCount + 1) * kSortPlaces + (kSortPlaces - 1 - place);
}
inline int SortRankPlace(int32_t rank) {
    return kSortPlaces - 1 - (rank & (kSortPlaces - 1));
}
inline int SortRankKey(int32_t rank) {
    return rank / kSortPlaces - kCodeCount - 1;
}

// The sort steps done, as the place each step's swap sent the move it displaced to.
class SortSteps {
public:
    SortSteps() {}
    int Count() const { return m_count; }
    int SwapWith(int step) const { return m_swapWith[step]; }
    // Step Count() swapped its place with `place`.
    void Add(int place) { m_swapWith[m_count++] = static_cast<int16_t>(place); }
    void SetSwapWith(int step, int place) { m_swapWith[step] = static_cast<int16_t>(place); }
    // The steps' swaps done on a list written after them.
    void ReplayOn(Te* moves) const {
        for (int k = 0; k < m_count; ++k) {
            std::swap(moves[k], moves[m_swapWith[k]]);
        }
    }

private:
    int m_count = 0;
    int16_t m_swapWith[MoveGenerator::kMaxMoves]; // not filled with zeros first
};

struct IdentityPlaces {
    int16_t value[MoveGenerator::kMaxMoves];
};
constexpr IdentityPlaces MakeIdentityPlaces() {
    IdentityPlaces identity{};
    for (int p = 0; p < MoveGenerator::kMaxMoves; ++p) {
        identity.value[p] = static_cast<int16_t>(p);
    }
    return identity;
}
inline constexpr IdentityPlaces kIdentityPlaces = MakeIdentityPlaces();

// Moves named by their place in the list as generated, and the places they stand on after
// the sort steps so far. The moves standing elsewhere than where they were generated are
// kept as a set, since there are few of them.
class Places {
public:
    Places(int count, const SortSteps& steps) {
        std::memcpy(m_occupant, kIdentityPlaces.value, sizeof(int16_t) * count);
        std::memcpy(m_place, kIdentityPlaces.value, sizeof(int16_t) * count);
        for (int k = 0; k < steps.Count(); ++k) {
            Swap(k, steps.SwapWith(k));
        }
    }
    int Occupant(int place) const { return m_occupant[place]; }
    int PlaceOf(int move) const { return m_place[move]; }
    // Whether `move` stands elsewhere than where it was generated.
    bool Displaced(int move) const { return (m_displaced[move >> 6] >> (move & 63)) & 1u; }
    // The first displaced move of first..last-1; `last` when there is none.
    int NextDisplaced(int first, int last) const {
        for (int w = first >> 6; w <= (last - 1) >> 6; ++w) {
            uint64_t bits = m_displaced[w];
            if (w == first >> 6) {
                bits &= ~uint64_t{0} << (first & 63);
            }
            if (bits != 0) {
                return std::min(last, w * 64 + MoveGenerator::LowestBit(bits));
            }
        }
        return last;
    }
    // A sort step's swap of the moves on two places.
    void Swap(int a, int b) {
        const int16_t x = m_occupant[a];
        const int16_t y = m_occupant[b];
        m_occupant[a] = y;
        m_occupant[b] = x;
        m_place[y] = static_cast<int16_t>(a);
        m_place[x] = static_cast<int16_t>(b);
        Mark(y, y != a);
        Mark(x, x != b);
    }

private:
    void Mark(int move, bool displaced) {
        const uint64_t bit = uint64_t{1} << (move & 63);
        m_displaced[move >> 6] =
            displaced ? m_displaced[move >> 6] | bit : m_displaced[move >> 6] & ~bit;
    }

    int16_t m_occupant[MoveGenerator::kMaxMoves]; // place -> the move standing there
    int16_t m_place[MoveGenerator::kMaxMoves];    // move -> the place it stands on
    uint64_t m_displaced[MoveGenerator::kMaxMoves / 64] = {};
};

// The sort of a list written in full, one step at a time, so a node that stops after a few
// moves never pays for sorting the rest. A tournament tree over the places holds each
// place's rank (0 for a place already sorted) and finds each step's move in log(count)
// steps.
//
// Once only quiet moves are left (keys -koma), the steps go by groups of equal key instead:
// while a group is taken its members keep their places (a step's swap moves only the move
// it displaces, which belongs to a later group), so each group is found by one forward scan
// over the places, which also finds the largest key left for the next group.
class MoveOrder {
public:
    // Steps before `firstStep` are taken as done: those places hold their final moves.
    MoveOrder(Te* moves, int count, int firstStep = 0) : m_moves(moves), m_count(count) {
        m_size = 1;
        while (m_size < count) {
            m_size <<= 1;
        }
        for (int i = 0; i < count; ++i) {
            m_tree[m_size + i] = i < firstStep ? 0 : SortRank(SortKey(moves[i]), i);
        }
        for (int i = count; i < m_size; ++i) {
            m_tree[m_size + i] = 0;
        }
        for (int node = m_size - 1; node >= 1; --node) {
            m_tree[node] = std::max(m_tree[2 * node], m_tree[2 * node + 1]);
        }
    }

    // Values that travel with the moves when they are swapped (optional).
    void SetCompanion(int32_t* values) { m_companion = values; }

    // Performs sort step i (steps in order 0, 1, ...) and returns the move now at i.
    const Te& Next(int i) {
        if (m_scan >= 0 || SortRankKey(m_tree[1]) <= 0) {
            return NextOfGroup(i);
        }
        const int p = SortRankPlace(m_tree[1]);
        assert(m_tree[1] > 0 && p >= i && p < m_count);
        if (p != i) {
            std::swap(m_moves[i], m_moves[p]);
            if (m_companion != nullptr) {
                std::swap(m_companion[i], m_companion[p]);
            }
            Set(p, SortRank(SortKey(m_moves[p]), p));
        }
        Set(i, 0);
        return m_moves[i];
    }

private:
    const Te& NextOfGroup(int i) {
        if (m_scan < 0) {
            // Only quiet moves are left: their komas, and the first group's.
            m_group = INT8_MIN;
            for (int q = i; q < m_count; ++q) {
                m_key[q] = static_cast<int8_t>(SortKey(m_moves[q]));
                m_group = std::max<int>(m_group, m_key[q]);
            }
            m_scan = i;
            m_nextGroup = INT8_MIN;
        }
        for (;;) {
            int q = std::max(m_scan, i);
            for (; q < m_count && m_key[q] != m_group; ++q) {
                m_nextGroup = std::max<int>(m_nextGroup, m_key[q]);
            }
            if (q < m_count) {
                if (q != i) {
                    std::swap(m_moves[i], m_moves[q]);
                    std::swap(m_key[i], m_key[q]);
                    if (m_companion != nullptr) {
                        std::swap(m_companion[i], m_companion[q]);
                    }
                }
                m_scan = q + 1;
                return m_moves[i];
            }
            // The group is used up; every move left has been scanned once.
            assert(m_nextGroup > INT8_MIN);
            m_group = m_nextGroup;
            m_nextGroup = INT8_MIN;
            m_scan = i;
        }
    }

    void Set(int position, int32_t value) {
        int node = m_size + position;
        m_tree[node] = value;
        for (node >>= 1; node >= 1; node >>= 1) {
            const int32_t winner = std::max(m_tree[2 * node], m_tree[2 * node + 1]);
            if (m_tree[node] == winner) {
                break; // the ancestors keep their winners too
            }
            m_tree[node] = winner;
        }
    }

    Te* m_moves;
    int32_t* m_companion = nullptr;
    int m_count;
    int m_size;
    int32_t m_tree[2 * MoveGenerator::kMaxMoves];
    // The steps by groups: the next position to scan (-1 before they start), the key of the
    // group being taken and the largest key of the other moves scanned since it started.
    int m_scan = -1;
    int m_group = 0;
    int m_nextGroup = 0;
    int8_t m_key[MoveGenerator::kMaxMoves];
};

// Storage for a move list that is not filled with zeros first: a node writes only the
// records it generates.
union MoveBuffer {
    MoveBuffer() {}
    Te list[MoveGenerator::kMaxMoves];
};

// The captures of a side as generated, and their sort order (larger keys first, equal keys
// in the order generated) once Sort is called.
struct CaptureList {
    void Generate(const Context& ctx, int side) {
        count = 0;
        MoveGenerator::GenerateCaptures(ctx.pos.board, side, ctx.pieces[side], ctx.pieces[1 - side],
                                        Occupied(ctx), count, list);
    }
    void Sort() {
        for (int a = 0; a < count; ++a) {
            const int key = SortKey(list[a]);
            int b = a;
            for (; b > 0 && SortKey(list[order[b - 1]]) < key; --b) {
                order[b] = order[b - 1];
            }
            order[b] = static_cast<int16_t>(a);
        }
    }

    int count = 0;
    int16_t order[MoveGenerator::kMaxMoves];
    union {
        Te list[MoveGenerator::kMaxMoves];
    };
    CaptureList() {}
};

// What a node knows of the attacks on its own king, worked out as far as needed.
enum KingAttack : int {
    KING_UNKNOWN = -1,
    KING_SAFE = 0,
    KING_ATTACKED = 1,      // attackers not looked at yet
    KING_DOUBLE_ATTACK = 2, // two attackers or more
    KING_ATTACKED_FROM = 3, // + the cell of the one attacker
};

// Whether the opponent can take `side`'s king in the node's position.
inline bool KingAttackedNow(Context& ctx, int side, int& known) {
    if (known == KING_UNKNOWN) {
        known = ctx.king[side] != 0 &&
                        MoveGenerator::IsAttacked(ctx.pos.board, ctx.king[side], 1 - side)
                    ? KING_ATTACKED
                    : KING_SAFE;
    }
    return known != KING_SAFE;
}

// What the child's king-capture test would find after `side` makes `te`: whether the
// opponent can then take `side`'s king. A king that is safe now can only be exposed by the
// king's own move or by a piece leaving the line between the king and an opposing slider;
// a drop only blocks lines, so a drop with the king known to be safe is answered here,
// without a call.
bool LeavesKingAttackedByMove(Context& ctx, int side, const Te& te, int& known);
inline bool LeavesKingAttacked(Context& ctx, int side, const Te& te, int& known) {
    if (!te.utu && te.from == ctx.king[side]) {
        // The king's own move: its arrival is looked at with the cell it leaves empty (what
        // stands on the arrival does not matter to the test).
        int32_t* board = ctx.pos.board;
        board[te.from] = EMPTY;
        const bool attacked = MoveGenerator::IsAttacked(board, te.to, 1 - side);
        board[te.from] = te.koma;
        return attacked;
    }
    if (known == KING_SAFE) {
        // Another piece can only uncover the line it leaves, looked along without making the
        // move; a drop only blocks lines.
        if (te.utu) {
            return false;
        }
        const int king = ctx.king[side];
        const int ray = MoveGenerator::kRays.ray[king][te.from];
        return ray >= 0 && king != 0 &&
               MoveGenerator::IsAttackedAlongAfter(ctx.pos.board, king, 1 - side, ray, te.from,
                                                   te.to);
    }
    return LeavesKingAttackedByMove(ctx, side, te, known);
}

// For a king under attack (KingAttackedNow true): the cells on which a drop ends the attack,
// those between the king and a lone attacker that slides; none against two attackers. A
// drop cannot open a line, so a drop anywhere else leaves the king to be taken.
MoveGenerator::CellSet CellsThatBlock(Context& ctx, int side, int& known);

// Whether `side`'s move `te`, just made, lets `side` take the opposing king, for a position
// in which it could not before the move: the moved piece may reach the king, and a piece
// leaving its cell may open a line to it. 0 or 1.
int GivesCheck(const Context& ctx, int side, const Te& te);

// The score a leaf child gives this node for `side`'s move: the plain search would make the
// move, find in the child whether the opponent can take `side`'s king (a win for the child,
// a loss here) and otherwise evaluate.
inline int LeafScore(Context& ctx, int side, const Te& te, int& known) {
    if (LeavesKingAttacked(ctx, side, te, known)) {
        return Search::SCORE_LOSS;
    }
    const int material = ctx.material + MoveDelta(side, te);
    return side == 0 ? material : -material;
}

// The quiet moves of a node one ply above the leaves after the captures' sort steps, none
// of which reached beta (QuietMoves.cpp). QuietInOrder tries them all in sort order; the
// moves as generated are `drops` drops (`dropsOfKind` of each kind; written to `dropList`
// only when the king is under attack, `blocking` then being the cells where a drop saves
// it) followed by `boardCount` board moves at `board`, and `steps` are the captures' sort
// steps. QuietByGroups does the same for a node whose king is safe without the list, unless
// the list is needed (see there).
int QuietInOrder(Context& ctx, int side, int beta, int result, const SortSteps& steps,
                 const int* dropsOfKind, int drops, const Te* board, int boardCount, int& known,
                 const Te* dropList, const MoveGenerator::CellSet& blocking);
bool QuietByGroups(Context& ctx, int side, int beta, int& result, int step, int drops,
                   const int* dropsOfKind);

// Scoring of the nodes one ply above the leaves (LastPly.cpp). TryLeaves tries the listed
// moves from sort step `step` on, `result` being the score so far, and writes the best move
// into `best` when given; LastPly does a whole node whose best move nobody reads. `known`
// is whether the opponent can take `side`'s king (-1 when not yet worked out).
int TryLeaves(Context& ctx, int side, int beta, Te* moves, int count, int step, int result,
              int& known, Te* best);
int LastPly(Context& ctx, int side, int beta, int known);

// The captures the opponent of a node two plies above the leaves has in that node's
// position, in sort order (the first of the largest key first). Each child of the node, one
// ply above the leaves, starts with the first capture in sort order, and this list, with the
// few captures the node's move adds or takes away, names it without generating the child's.
class ReplyCaptures {
public:
    ReplyCaptures() {}

    // Works the list out for `side`, the opponent of the node's side, unless done already;
    // called in the node's position.
    void Prepare(const Context& ctx, int side);
    const Te* Sorted(int& count) const {
        count = m_count;
        return m_buffer.list;
    }
    // Whether the capture at `j` of the sorted list survives a move of the node's side that
    // leaves `left` (-1 for a drop) and arrives on `arrived`: its target has not left, its
    // piece has not been taken, and the arriving piece does not stand in its way.
    bool Survives(int j, int left, int arrived) const {
        const Te& c = m_buffer.list[j];
        if (c.to == left) {
            return false;
        }
        if (j < kKept) {
            return !m_stoppedBy[j].Has(arrived);
        }
        return c.from != arrived && !MoveGenerator::Between(c.from, c.to, arrived);
    }
    // For a drop by the node's side, whose king is safe and which gives no check: true, with
    // the score in the child of the child's first capture in sort order, when that capture is
    // known without the child's list: the list's first one, when the drop does not stand in
    // its way or on the line through the capturing piece to the side's king, or the first
    // capture of the dropped piece when that comes before it. Called in the node's position,
    // after Prepare.
    bool FirstAnswersDrop(Context& ctx, int side, const Te& drop, int& value);
    // The side's drops in the child after the node's move `made` (each kind's count in
    // `perKind`), from those in the node's position, which the first call works out: the
    // move left one cell empty and filled the one it reached. False, with nothing written,
    // when `made` took an unpromoted pawn of the side, which opens a column to its pawns.
    // Called in the child's position.
    bool DropsAfter(const Context& ctx, int side, const Te& made, int* perKind, int& count);
    // The cells of the side's pieces that slide (the node's moves never move them).
    const MoveGenerator::CellSet& Sliders() const { return m_sliders; }
    // The cells the side's pieces reach in the node's position.
    const MoveGenerator::CellSet& Reached() const { return m_reached; }

private:
    // For the first captures of the list, the cells on which an arriving piece stops them:
    // the capturing piece's own and those between it and its target.
    static constexpr int kKept = 64;
    union {
        MoveGenerator::CellSet m_stoppedBy[kKept]; // written by Prepare, not zeroed first
    };
    MoveGenerator::CellSet m_sliders;
    MoveGenerator::CellSet m_reached;
    MoveBuffer m_buffer;
    int m_count = -1;
    // The first capture's score in the node's position and the cells of the line from the
    // side's king through the capturing piece (empty when they are not on one line), worked
    // out by the first FirstAnswersDrop.
    bool m_firstWorkedOut = false;
    bool m_firstUsable = false;
    int m_firstScore = 0;
    MoveGenerator::CellSet m_firstLine;
    // The side's drops in the node's position, and the cells each kind in hand may be
    // dropped on, once DropsAfter has worked them out.
    bool m_dropsKnown = false;
    int m_drops = 0;
    int m_dropsOfKind[kHandKinds];
    // The kinds in hand dropped on any empty cell (a bit per kind), and the cells of the
    // pawn, the lance and the knight (empty sets for a kind not in hand).
    uint32_t m_kindsEverywhere = 0;
    MoveGenerator::CellSet m_rowCells[SKE + 1];
    // For each kind in hand of the node's side, the cells where its drop gives check, worked
    // out once asked for (`m_checkKnown` has a bit per kind).
    uint32_t m_checkKnown = 0;
    MoveGenerator::CellSet m_checkCells[kHandKinds];
    // The first capture in sort order onto a cell where a piece was dropped, whatever the
    // piece (its capture field is that of the last one asked for); `m_ontoKnown` has the
    // cells worked out, `m_ontoAny` those with a capture.
    bool FirstOnto(Context& ctx, int side, int cell, int code, Te& onto);
    MoveGenerator::CellSet m_ontoKnown;
    MoveGenerator::CellSet m_ontoAny;
    union {
        Te m_onto[kCellCount]; // written as cells are worked out, not zeroed first
    };
};

// The child of a node two plies above the leaves after that node's move `made`: a whole node
// one ply above the leaves, for `side` (LastPly), tried first with its first capture in sort
// order alone, which often reaches beta.
int LastPlyAfter(Context& ctx, int side, int beta, int known, ReplyCaptures& replies,
                 const Te& made);

} // namespace SearchDetail
} // namespace ShogiEngine
