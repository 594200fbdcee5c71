#include "engine/MoveGenerator.h"

namespace ShogiEngine {

constexpr int MoveGenerator::kDirection[12];

namespace {

// Per-code movement, built once at compile time from the step and slide rules.
struct PieceTables {
    int8_t stepCount[kCodeCount] = {};
    int8_t step[kCodeCount][8] = {};  // offsets in direction order
    int8_t slideCount[kCodeCount] = {};
    int8_t slide[kCodeCount][4] = {}; // offsets in the order they are walked
    uint16_t stepMask[kCodeCount] = {};  // bit i: steps along kDirection[i]
    uint16_t slideMask[kCodeCount] = {}; // bit i: slides along kDirection[i]
};

constexpr int kDirs[12] = {11, 10, 9, -1, -11, -10, -9, 1, -21, -19, 21, 19};

constexpr int DirIndex(int offset) {
    for (int i = 0; i < 12; ++i) {
        if (kDirs[i] == offset) {
            return i;
        }
    }
    return -1;
}

constexpr PieceTables MakeTables() {
    PieceTables t{};
    struct Steps {
        int codes[5];
        int offsets[8];
    };
    // Direction sets by piece, offsets in any order: they are stored in direction order.
    const Steps steps[] = {
        {{1, 0, 0, 0, 0}, {-10, 0, 0, 0, 0, 0, 0, 0}},
        {{3, 0, 0, 0, 0}, {-21, -19, 0, 0, 0, 0, 0, 0}},
        {{4, 0, 0, 0, 0}, {11, 9, -11, -10, -9, 0, 0, 0}},
        {{5, 9, 10, 11, 12}, {10, -1, -11, -10, -9, 1, 0, 0}},
        {{8, 23, 0, 0, 0}, {11, 10, 9, -1, -11, -10, -9, 1}},
        {{14, 29, 0, 0, 0}, {10, -1, -10, 1, 0, 0, 0, 0}},
        {{15, 30, 0, 0, 0}, {11, 9, -11, -9, 0, 0, 0, 0}},
        {{16, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0, 0, 0}},
        {{18, 0, 0, 0, 0}, {21, 19, 0, 0, 0, 0, 0, 0}},
        {{19, 0, 0, 0, 0}, {11, 10, 9, -11, -9, 0, 0, 0}},
        {{20, 24, 25, 26, 27}, {11, 10, 9, -1, -10, 1, 0, 0}},
    };
    for (const Steps& s : steps) {
        for (int code : s.codes) {
            if (code == 0) {
                continue;
            }
            for (int off : s.offsets) {
                if (off != 0) {
                    t.stepMask[code] |= static_cast<uint16_t>(1u << DirIndex(off));
                }
            }
        }
    }
    for (int code = 0; code < kCodeCount; ++code) {
        for (int i = 0; i < 12; ++i) {
            if (t.stepMask[code] & (1u << i)) {
                t.step[code][t.stepCount[code]++] = static_cast<int8_t>(kDirs[i]);
            }
        }
    }
    const int bishop[4] = {11, 9, -11, -9};
    const int rook[4] = {10, -1, -10, 1};
    for (int code : {6, 14, 21, 29}) {
        for (int off : bishop) {
            t.slide[code][t.slideCount[code]++] = static_cast<int8_t>(off);
            t.slideMask[code] |= static_cast<uint16_t>(1u << DirIndex(off));
        }
    }
    for (int code : {7, 15, 22, 30}) {
        for (int off : rook) {
            t.slide[code][t.slideCount[code]++] = static_cast<int8_t>(off);
            t.slideMask[code] |= static_cast<uint16_t>(1u << DirIndex(off));
        }
    }
    t.slide[2][t.slideCount[2]++] = -10;
    t.slideMask[2] |= static_cast<uint16_t>(1u << DirIndex(-10));
    t.slide[17][t.slideCount[17]++] = 10;
    t.slideMask[17] |= static_cast<uint16_t>(1u << DirIndex(10));
    return t;
}

constexpr PieceTables kTables = MakeTables();

struct RayTable {
    int8_t ray[kCellCount][kCellCount] = {};
};

constexpr RayTable MakeRays() {
    RayTable t{};
    for (int a = 0; a < kCellCount; ++a) {
        for (int b = 0; b < kCellCount; ++b) {
            t.ray[a][b] = -1;
        }
    }
    for (int a = 0; a < kCellCount; ++a) {
        for (int r = 0; r < 8; ++r) {
            // Walk by row and column so that a ray never wraps around a row end.
            const int dr = (kDirs[r] + 11) / 10 - 1;
            const int dc = kDirs[r] - dr * 10;
            int row = a / 10;
            int column = a % 10;
            for (int k = 1; k <= 8; ++k) {
                row -= dr;
                column -= dc;
                if (row < 0 || row > 10 || column < 0 || column > 9) {
                    break;
                }
                const int b = row * 10 + column;
                if (b >= kCellCount) {
                    break;
                }
                t.ray[a][b] = static_cast<int8_t>(r);
            }
        }
    }
    return t;
}

constexpr RayTable kRays = MakeRays();

// The cells one step or one knight jump (of either side) away from each cell: where a piece
// on the cell can capture without sliding.
struct NearTable {
    MoveGenerator::CellSet near[kCellCount];
};

constexpr NearTable MakeNear() {
    NearTable t{};
    for (int cell = 0; cell < kCellCount; ++cell) {
        for (int d : kDirs) {
            const int to = cell + d;
            if (to >= 0 && to < kCellCount) {
                t.near[cell].word[to >> 6] |= uint64_t{1} << (to & 63);
            }
        }
    }
    return t;
}

constexpr NearTable kNear = MakeNear();

inline bool InBoard(int cell) { return static_cast<unsigned>(cell) < kCellCount; }

// Side 0 may enter an empty cell or one holding 16..30, side 1 an empty cell or 1..15.
inline bool CanEnter(int side, int code) {
    return code == EMPTY || IsPieceOf(1 - side, code);
}

inline void Add(int& count, Te* moves, int from, int to, int capture, int koma, int nari) {
    if (count < MoveGenerator::kMaxMoves) {
        Te& te = moves[count++];
        te.from = from;
        te.to = to;
        te.capture = capture;
        te.koma = koma;
        te.utu = 0;
        te.nari = nari;
    }
}

inline void AddDrop(int& count, Te* moves, int to, int kind) {
    if (count < MoveGenerator::kMaxMoves) {
        Te& te = moves[count++];
        te.from = 0;
        te.to = to;
        te.capture = 0;
        te.koma = kind;
        te.utu = 1;
        te.nari = 0;
    }
}

} // namespace

namespace {

// Writes every board move into a list.
struct ListSink {
    int& count;
    Te* moves;
    void operator()(int from, int to, int capture, int koma, int nari) {
        Add(count, moves, from, to, capture, koma, nari);
    }
};

// The moves of the piece `code` (kind `kind`) from `from` onto `to`, holding `target`,
// with the promotion rules of a slide and of a step. Zones and must-promote rows are fixed
// cell ranges, the same on every board.
template <typename Sink>
inline void AddSlide(Sink& add, int side, int kind, int code, int from, int to, int target) {
    const bool zone = side == 0 ? to < 40 : to > 69;
    if (kind == SKY) {
        const bool must = side == 0 ? to < 20 : to > 89;
        if (!must) {
            add(from, to, target, code, 0);
        }
        if (zone) {
            add(from, to, target, code, 1);
        }
    } else {
        add(from, to, target, code, 0);
        if (zone && (kind == SKA || kind == SHI)) {
            add(from, to, target, code, 1);
        }
    }
}

template <typename Sink>
inline void AddStep(Sink& add, int side, int kind, int code, int from, int to, int target) {
    const bool zone = side == 0 ? to < 40 : to > 69;
    if (kind == SFU) {
        if (zone) {
            add(from, to, target, code, 1);
        }
        if (side == 0 ? to >= 20 : to <= 89) {
            add(from, to, target, code, 0);
        }
    } else if (kind == SKE) {
        if (zone) {
            add(from, to, target, code, 1);
        }
        if (side == 0 ? to >= 30 : to <= 79) {
            add(from, to, target, code, 0);
        }
    } else {
        add(from, to, target, code, 0);
        if (zone && kind == SGI) {
            add(from, to, target, code, 1);
        }
    }
}

// The board moves of the piece `code` of `side` on `from`, slides before steps, handed to
// `add`. With `capturesOnly` the moves onto empty cells are skipped: the same captures in
// the same order, without writing the rest; `steps` false then says that no step or jump
// of the piece can reach an opposing piece.
template <bool capturesOnly, typename Sink>
inline void PieceMoves(const int32_t* board, int side, int from, int code, Sink& add,
                       bool steps = true) {
    const int kind = side == 0 ? code : code - kSideOffset;
    const int slides = kTables.slideCount[code];
    for (int s = 0; s < slides; ++s) {
        const int d = kTables.slide[code][s];
        int to = from;
        for (int k = 0; k < 9; ++k) {
            to += d;
            if (!InBoard(to)) {
                break;
            }
            const int target = board[to];
            if (!CanEnter(side, target)) {
                break;
            }
            if (!capturesOnly || target != EMPTY) {
                AddSlide(add, side, kind, code, from, to, target);
            }
            if (target != EMPTY) {
                break;
            }
        }
    }
    const int stepCount = steps ? kTables.stepCount[code] : 0;
    for (int s = 0; s < stepCount; ++s) {
        const int to = from + kTables.step[code][s];
        if (!InBoard(to)) {
            continue;
        }
        const int target = board[to];
        if (!CanEnter(side, target) || (capturesOnly && target == EMPTY)) {
            continue;
        }
        AddStep(add, side, kind, code, from, to, target);
    }
}

// The board moves of `side`'s pieces on the cells of `pieces`, cells in index order. For
// captures alone, `enemies` (the cells of the opposing pieces) lets a piece with no enemy
// next to it or a knight's jump away skip its steps.
template <bool capturesOnly, typename Sink>
void GenerateBoardMoves(const int32_t* board, int side, const MoveGenerator::CellSet& pieces,
                        const MoveGenerator::CellSet& enemies, Sink& add) {
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = pieces.word[w]; bits != 0; bits &= bits - 1) {
            const int from = w * 64 + MoveGenerator::LowestBit(bits);
            const int code = board[from];
            if (capturesOnly) {
                const MoveGenerator::CellSet& near = kNear.near[from];
                const bool steps = ((near.word[0] & enemies.word[0]) |
                                    (near.word[1] & enemies.word[1])) != 0;
                if (!steps && kTables.slideCount[code] == 0) {
                    continue;
                }
                PieceMoves<true>(board, side, from, code, add, steps);
            } else {
                PieceMoves<false>(board, side, from, code, add);
            }
        }
    }
}

} // namespace

MoveGenerator::CellSet MoveGenerator::PiecesOf(const int32_t* board, int side) {
    const int lo = side == 0 ? 1 : 16;
    CellSet pieces;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (static_cast<unsigned>(board[cell] - lo) < 15u) {
            pieces.Add(cell);
        }
    }
    return pieces;
}

void MoveGenerator::GenerateMove(const int32_t* board, int side, int& count, Te* moves) {
    GenerateMove(board, side, PiecesOf(board, side), count, moves);
}

void MoveGenerator::GenerateMove(const int32_t* board, int side, const CellSet& pieces,
                                 int& count, Te* moves) {
    ListSink sink{count, moves};
    GenerateBoardMoves<false>(board, side, pieces, pieces, sink);
}

void MoveGenerator::GenerateMovePrefix(const int32_t* board, int side, const CellSet& pieces,
                                       int atLeast, int& count, Te* moves, CellSet& rest) {
    ListSink sink{count, moves};
    const int start = count;
    rest = pieces;
    for (int w = 0; w < 2; ++w) {
        for (; rest.word[w] != 0; rest.word[w] &= rest.word[w] - 1) {
            if (count - start >= atLeast) {
                return;
            }
            const int from = w * 64 + MoveGenerator::LowestBit(rest.word[w]);
            PieceMoves<false>(board, side, from, board[from], sink);
        }
    }
}

void MoveGenerator::GenerateCaptures(const int32_t* board, int side, const CellSet& pieces,
                                     const CellSet& enemies, int& count, Te* moves) {
    ListSink sink{count, moves};
    GenerateBoardMoves<true>(board, side, pieces, enemies, sink);
}

void MoveGenerator::GenerateUtu(const Kyokumen& pos, int side, int& count, Te* moves) {
    const int32_t* hand = pos.haveKoma[side];
    bool any = false;
    for (int kind = 1; kind <= 7; ++kind) {
        any = any || hand[kind] > 0;
    }
    if (!any) {
        return;
    }
    const int32_t* board = pos.board;
    int16_t empty[kCellCount];
    int emptyCount = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (board[cell] == EMPTY) {
            empty[emptyCount++] = static_cast<int16_t>(cell);
        }
    }
    for (int kind = 1; kind <= 7; ++kind) {
        if (hand[kind] <= 0) {
            continue;
        }
        if (kind == SFU) {
            // Columns in turn; a column holding an unpromoted pawn of the side is skipped.
            const int pawn = side == 0 ? SFU : EFU;
            const int firstRow = side == 0 ? 2 : 1;
            for (int column = 1; column <= 9; ++column) {
                bool blocked = false;
                for (int row = firstRow; row < firstRow + 8; ++row) {
                    blocked = blocked || board[row * 10 + column] == pawn;
                }
                if (blocked) {
                    continue;
                }
                for (int row = firstRow; row < firstRow + 8; ++row) {
                    if (board[row * 10 + column] == EMPTY) {
                        AddDrop(count, moves, row * 10 + column, kind);
                    }
                }
            }
            continue;
        }
        // Lances keep off the last row, knights off the last two.
        int low = 0;
        int high = kCellCount - 1;
        if (kind == SKY) {
            (side == 0 ? low : high) = side == 0 ? 20 : 89;
        } else if (kind == SKE) {
            (side == 0 ? low : high) = side == 0 ? 30 : 79;
        }
        for (int i = 0; i < emptyCount; ++i) {
            const int cell = empty[i];
            if (cell >= low && cell <= high) {
                AddDrop(count, moves, cell, kind);
            }
        }
    }
}

int MoveGenerator::CountUtu(const Kyokumen& pos, int side, int emptyCells, int* perKind) {
    const int32_t* hand = pos.haveKoma[side];
    int ignored[kHandKinds];
    int* of = perKind != nullptr ? perKind : ignored;
    for (int kind = 0; kind < kHandKinds; ++kind) {
        of[kind] = 0;
    }
    bool any = false;
    for (int kind = 1; kind <= 7; ++kind) {
        any = any || hand[kind] > 0;
    }
    if (!any) {
        return 0;
    }
    const int32_t* board = pos.board;
    int empty = emptyCells;
    if (empty < 0) {
        empty = 0;
        for (int cell = 0; cell < kCellCount; ++cell) {
            empty += board[cell] == EMPTY ? 1 : 0;
        }
    }
    // Lances keep off the cells before 20 (side 0) or after 89 (side 1), knights off the
    // cells before 30 or after 79: count the empty cells there.
    int offLance = 0;
    int offKnight = 0;
    if (side == 0) {
        for (int cell = 0; cell < 30; ++cell) {
            const int e = board[cell] == EMPTY ? 1 : 0;
            offKnight += e;
            offLance += cell < 20 ? e : 0;
        }
    } else {
        for (int cell = 80; cell < kCellCount; ++cell) {
            const int e = board[cell] == EMPTY ? 1 : 0;
            offKnight += e;
            offLance += cell > 89 ? e : 0;
        }
    }
    if (hand[SFU] > 0) {
        const int pawn = side == 0 ? SFU : EFU;
        const int firstRow = side == 0 ? 2 : 1;
        for (int column = 1; column <= 9; ++column) {
            bool blocked = false;
            int free = 0;
            for (int row = firstRow; row < firstRow + 8; ++row) {
                const int code = board[row * 10 + column];
                blocked = blocked || code == pawn;
                free += code == EMPTY ? 1 : 0;
            }
            of[SFU] += blocked ? 0 : free;
        }
    }
    if (hand[SKY] > 0) {
        of[SKY] = empty - offLance;
    }
    if (hand[SKE] > 0) {
        of[SKE] = empty - offKnight;
    }
    int count = of[SFU] + of[SKY] + of[SKE];
    for (int kind = SGI; kind <= SHI; ++kind) {
        of[kind] = hand[kind] > 0 ? empty : 0;
        count += of[kind];
    }
    return count;
}

bool MoveGenerator::IsAttacked(const int32_t* board, int cell, int bySide) {
    const int lo = bySide == 0 ? 1 : 16;
    for (int r = 0; r < 8; ++r) {
        const int d = kDirs[r];
        int at = cell - d;
        if (!InBoard(at)) {
            continue;
        }
        int code = board[at];
        if (code != EMPTY) {
            if (static_cast<unsigned>(code - lo) < 15u &&
                ((kTables.stepMask[code] | kTables.slideMask[code]) & (1u << r))) {
                return true;
            }
            continue;
        }
        // A slider reaches the cell across empty cells, at most 9 steps away.
        for (int k = 1; k < 9; ++k) {
            at -= d;
            if (!InBoard(at)) {
                break;
            }
            code = board[at];
            if (code != EMPTY) {
                if (static_cast<unsigned>(code - lo) < 15u && (kTables.slideMask[code] & (1u << r))) {
                    return true;
                }
                break;
            }
        }
    }
    for (int r = 8; r < 12; ++r) {
        const int at = cell - kDirs[r];
        if (!InBoard(at)) {
            continue;
        }
        const int code = board[at];
        if (static_cast<unsigned>(code - lo) < 15u && (kTables.stepMask[code] & (1u << r))) {
            return true;
        }
    }
    return false;
}

int MoveGenerator::CountAttackers(const int32_t* board, int cell, int bySide, int& first) {
    int count = 0;
    const int lo = bySide == 0 ? 1 : 16;
    for (int r = 0; r < 8; ++r) {
        const int d = kDirs[r];
        int at = cell - d;
        if (!InBoard(at)) {
            continue;
        }
        int code = board[at];
        if (code != EMPTY) {
            if (static_cast<unsigned>(code - lo) < 15u &&
                ((kTables.stepMask[code] | kTables.slideMask[code]) & (1u << r))) {
                first = at;
                if (++count == 2) {
                    return count;
                }
            }
            continue;
        }
        // A slider reaches the cell across empty cells, at most 9 steps away.
        for (int k = 1; k < 9; ++k) {
            at -= d;
            if (!InBoard(at)) {
                break;
            }
            code = board[at];
            if (code != EMPTY) {
                if (static_cast<unsigned>(code - lo) < 15u && (kTables.slideMask[code] & (1u << r))) {
                    first = at;
                    if (++count == 2) {
                        return count;
                    }
                }
                break;
            }
        }
    }
    for (int r = 8; r < 12; ++r) {
        const int at = cell - kDirs[r];
        if (!InBoard(at)) {
            continue;
        }
        const int code = board[at];
        if (static_cast<unsigned>(code - lo) < 15u && (kTables.stepMask[code] & (1u << r))) {
            first = at;
            if (++count == 2) {
                return count;
            }
        }
    }
    return count;
}


bool MoveGenerator::IsAttackedAlong(const int32_t* board, int cell, int bySide, int ray) {
    const int lo = bySide == 0 ? 1 : 16;
    const int d = kDirs[ray];
    int at = cell;
    for (int k = 0; k < 9; ++k) {
        at -= d;
        if (!InBoard(at)) {
            return false;
        }
        const int code = board[at];
        if (code != EMPTY) {
            if (static_cast<unsigned>(code - lo) >= 15u) {
                return false;
            }
            const uint16_t mask = k == 0 ? (kTables.stepMask[code] | kTables.slideMask[code])
                                         : kTables.slideMask[code];
            return (mask & (1u << ray)) != 0;
        }
    }
    return false;
}

bool MoveGenerator::Attacks(const int32_t* board, int from, int cell) {
    if (!InBoard(from) || !InBoard(cell)) {
        return false;
    }
    const int code = board[from];
    if (code <= EMPTY || code >= kCodeCount) {
        return false;
    }
    const int ray = kRays.ray[cell][from];
    if (ray >= 0) {
        const int d = kDirs[ray];
        int at = cell - d;
        for (; at != from; at -= d) {
            if (board[at] != EMPTY) {
                return false;
            }
        }
        const uint16_t mask = from == cell - d ? (kTables.stepMask[code] | kTables.slideMask[code])
                                                : kTables.slideMask[code];
        return (mask & (1u << ray)) != 0;
    }
    for (int r = 8; r < 12; ++r) {
        if (cell - kDirs[r] == from) {
            return (kTables.stepMask[code] & (1u << r)) != 0;
        }
    }
    return false;
}

int MoveGenerator::RayTowards(int cell, int other) {
    if (!InBoard(cell) || !InBoard(other)) {
        return -1;
    }
    return kRays.ray[cell][other];
}

} // namespace ShogiEngine
