/*
 * Generates, counts and ranks shogi moves on a flat board of integer codes, and answers which
 * cells a side attacks. Compile-time tables give each piece code its offsets, direction masks and
 * cell sets, and both generation and attack tests read them. PieceMoves and PieceCaptures walk one
 * piece and hand each move to a sink that lists, counts or tallies it. Functions filling a list
 * append at the caller's count and do not test whether the mover's king is left attacked;
 * TallyQuietMoves makes that test for quiet moves. Cell sets passed in must agree with the board.
 */
#include "engine/MoveGenerator.h"

#include <algorithm>

namespace ShogiEngine {

// Namespace-scope definition of the array whose values stand in the class. Before C++17 a static
// constexpr member needs it as soon as it is odr-used, for example when indexed at run time.
constexpr int MoveGenerator::kDirection[12];

namespace {

// Per-code movement, built once at compile time from the step and slide rules.
struct PieceTables {
    int8_t stepCount[kCodeCount] = {};
    int8_t step[kCodeCount][8] = {}; // offsets in direction order
    int8_t slideCount[kCodeCount] = {};
    int8_t slide[kCodeCount][4] = {};    // offsets in the order they are walked
    int8_t slideDir[kCodeCount][4] = {}; // their indices in kDirs
    uint16_t stepMask[kCodeCount] = {};  // bit i: steps along kDirection[i]
    uint16_t slideMask[kCodeCount] = {}; // bit i: slides along kDirection[i]
    // The place among a piece's moves of those along kDirection[i]: slides first, in the
    // order walked, then steps in direction order (a piece's slides and steps never share a
    // direction).
    int8_t movePlace[kCodeCount][12] = {};
};

// The order carries meaning. Entries 0..7 are the neighbours, arranged so that the opposite of r
// is (r + 4) & 7: 11 at 0 faces -11 at 4, and -1 at 3 faces 1 at 7. Entries 8..11 are jumps, which
// no slide uses. Masks, rays and move ranks all store these indices, so reordering the array
// changes every one of them.
constexpr int kDirs[12] = {11, 10, 9, -1, -11, -10, -9, 1, -21, -19, 21, 19};

constexpr int DirIndex(int offset) {
    for (int i = 0; i < 12; ++i) {
        if (kDirs[i] == offset) {
            return i;
        }
    }
    // Reached only for an offset that is not in kDirs. While the tables are built this stops
    // compilation, since shifting by -1 or indexing with it is not a constant expression.
    return -1;
}

// Works in passes that depend on each other: the lists fill the step masks, the masks give the
// steps in direction order, then the slides are added, and last the places are taken from both
// finished lists.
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
            // Zero pads the shorter code lists. It is also the code of an empty cell, which must
            // keep no moves; zero offsets are padding in the same way.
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
                // Reading the mask from bit 0 upwards sorts the offsets into kDirs order, however
                // the list above wrote them. Code 4 has bits 0, 2, 4, 5 and 6, so its steps become
                // 11, 9, -11, -10, -9.
                t.step[code][t.stepCount[code]++] = static_cast<int8_t>(kDirs[i]);
            }
        }
    }
    // The order here is the order in which slides are walked, and so the order of the generated
    // moves; it differs from kDirs order because the four directions are picked out of eight.
    const int bishop[4] = {11, 9, -11, -9};
    const int rook[4] = {10, -1, -10, 1};
    // Codes 14 and 29 also have the four straight steps from the list above, while 6 and 21 have
    // slides alone. The loop after this one does the same for 15 and 30 with diagonal steps.
    for (int code : {6, 14, 21, 29}) {
        for (int off : bishop) {
            t.slideDir[code][t.slideCount[code]] = static_cast<int8_t>(DirIndex(off));
            // The index is written first because the increment in this statement moves slideCount
            // on; swapping the two statements would leave slide and slideDir out of step.
            t.slide[code][t.slideCount[code]++] = static_cast<int8_t>(off);
            t.slideMask[code] |= static_cast<uint16_t>(1u << DirIndex(off));
        }
    }
    for (int code : {7, 15, 22, 30}) {
        for (int off : rook) {
            t.slideDir[code][t.slideCount[code]] = static_cast<int8_t>(DirIndex(off));
            t.slide[code][t.slideCount[code]++] = static_cast<int8_t>(off);
            t.slideMask[code] |= static_cast<uint16_t>(1u << DirIndex(off));
        }
    }
    // Code 2 slides only towards lower rows and code 17 only towards higher ones, so each gets a
    // single entry instead of a loop.
    t.slideDir[2][t.slideCount[2]] = static_cast<int8_t>(DirIndex(-10));
    t.slide[2][t.slideCount[2]++] = -10;
    t.slideMask[2] |= static_cast<uint16_t>(1u << DirIndex(-10));
    t.slideDir[17][t.slideCount[17]] = static_cast<int8_t>(DirIndex(10));
    t.slide[17][t.slideCount[17]++] = 10;
    t.slideMask[17] |= static_cast<uint16_t>(1u << DirIndex(10));
    for (int code = 0; code < kCodeCount; ++code) {
        for (int s = 0; s < t.slideCount[code]; ++s) {
            t.movePlace[code][t.slideDir[code][s]] = static_cast<int8_t>(s);
        }
        for (int s = 0; s < t.stepCount[code]; ++s) {
            // Steps start at place 4 even when a code has fewer than four slides; only the order
            // matters, so gaps do no harm. Code 14 has slides at 0..3 and steps at 4..7, and the
            // eight steps of code 8 end at 11, which keeps every place below 12 as GenerationRank
            // needs.
            t.movePlace[code][DirIndex(t.step[code][s])] = static_cast<int8_t>(4 + s);
        }
    }
    return t;
}

constexpr PieceTables kTables = MakeTables();

// The directions along which a code attacks, for the attacks of one side: by step or slide
// (a neighbour), by slide alone (further away); 0 for the other side's codes, empty cells and
// walls. Indexed by code + 1.
struct AttackMasks {
    uint16_t near[2][kCodeCount + 1] = {};
    uint16_t far[2][kCodeCount + 1] = {};
};

// Folds the test for the side into the table, so an attack check is one lookup. Code 2 belongs to
// side 0 and slides along direction 5: near[0][3] and far[0][3] are both 32, while near[1][3]
// stays 0. The shift by one gives the wall code -1 the index 0.
constexpr AttackMasks MakeAttackMasks() {
    AttackMasks m{};
    for (int side = 0; side < 2; ++side) {
        for (int code = 1; code < kCodeCount; ++code) {
            if (IsPieceOf(side, code)) {
                m.near[side][code + 1] =
                    static_cast<uint16_t>(kTables.stepMask[code] | kTables.slideMask[code]);
                m.far[side][code + 1] = kTables.slideMask[code];
            }
        }
    }
    return m;
}

constexpr AttackMasks kAttack = MakeAttackMasks();

// Cell sets for the slides and the drops. A slide along kDirs[r] from a cell visits the cells
// of ray[cell][r] in the order of the walk (rising cells for a positive offset, falling for a
// negative one) and stops at the first occupied one, which is never more than 9 steps away.
struct CellTables {
    // Rays ignore the ends of rows: from cell 18 along offset 1 the ray holds 19, 20 and on to 27.
    // A slide is therefore cut at the edge by the wall cells, which have to be present in the
    // occupied set.
    MoveGenerator::CellSet ray[kCellCount][8];
    MoveGenerator::CellSet all;         // cells 0..110
    MoveGenerator::CellSet column[10];  // the cells of column c, every row
    MoveGenerator::CellSet pawnRows[2]; // where each side may drop a pawn (rows 2..9, 1..8)
    MoveGenerator::CellSet lance[2];    // where each side may drop a lance (20.., ..89)
    MoveGenerator::CellSet knight[2];   // and a knight (30.., ..79)
    // Only the index range is checked when these are built, so a set may include wall cells.
    // GenerateCaptures intersects it with the enemies; Reached passes it on as it is.
    MoveGenerator::CellSet steps[kCodeCount][kCellCount]; // the cells a step or jump reaches
};

constexpr void AddCell(MoveGenerator::CellSet& set, int cell) {
    // Cells 0..63 lie in word 0 and the others in word 1: cell 70 is bit 6 of word 1.
    set.word[cell >> 6] |= uint64_t{1} << (cell & 63);
}

constexpr CellTables MakeCells() {
    CellTables t{};
    for (int cell = 0; cell < kCellCount; ++cell) {
        for (int r = 0; r < 8; ++r) {
            int to = cell;
            for (int k = 0; k < 9; ++k) {
                to += kDirs[r];
                // Leaving the index range ends the ray for good, since further steps in the same
                // direction only go further out.
                if (to < 0 || to >= kCellCount) {
                    break;
                }
                AddCell(t.ray[cell][r], to);
            }
        }
        AddCell(t.all, cell);
        // The last digit is the column, so wall cells of the rows above and below are included;
        // users of the set combine it with row or empty sets.
        AddCell(t.column[cell % 10], cell);
        for (int code = 0; code < kCodeCount; ++code) {
            for (int s = 0; s < kTables.stepCount[code]; ++s) {
                const int to = cell + kTables.step[code][s];
                if (to >= 0 && to < kCellCount) {
                    AddCell(t.steps[code][cell], to);
                }
            }
        }
        const int row = cell / 10;
        if (row >= 2 && row <= 9)
            AddCell(t.pawnRows[0], cell);
        if (row >= 1 && row <= 8)
            AddCell(t.pawnRows[1], cell);
        if (cell >= 20)
            AddCell(t.lance[0], cell);
        if (cell <= 89)
            AddCell(t.lance[1], cell);
        if (cell >= 30)
            AddCell(t.knight[0], cell);
        if (cell <= 79)
            AddCell(t.knight[1], cell);
    }
    return t;
}

constexpr CellTables kCells = MakeCells();

inline bool InBoard(int cell) {
    // The cast turns a negative cell into a very large number, so one comparison checks both ends
    // of the range.
    return static_cast<unsigned>(cell) < kCellCount;
}

// Side 0 may enter an empty cell or one holding 16..30, side 1 an empty cell or 1..15.
inline bool CanEnter(int side, int code) {
    // A wall is neither EMPTY nor a piece of the other side, so it is refused here like an own
    // piece. This is what stops a walk at the edge of the board.
    return code == EMPTY || IsPieceOf(1 - side, code);
}

inline void Add(int& count, Te* moves, int from, int to, int capture, int koma, int nari) {
    // Once the list is full, further moves are dropped without notice and count stays at
    // kMaxMoves.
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

// A drop stores the bare kind 1..7 in koma for both sides, whereas a board move stores the full
// code, which for side 1 includes kSideOffset. Readers have to look at utu before they interpret
// koma.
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
    // The count is kept here and written back at the end: stores into the list could
    // otherwise alias the caller's counter and force it through memory at every move.
    int& out;
    // Starts from the caller's value, so new moves follow those already in the list and the limit
    // in Add covers both together.
    int count;
    Te* moves;
    ListSink(int& c, Te* m) : out(c), count(c), moves(m) {}
    // A copy would write its own count back when destroyed and could overwrite the right one.
    ListSink(const ListSink&) = delete;
    ListSink& operator=(const ListSink&) = delete;
    // The caller's counter is stale until the sink goes out of scope. Code that needs the running
    // number, as GenerateMovePrefix does, must read sink.count.
    ~ListSink() { out = count; }
    void operator()(int from, int to, int capture, int koma, int nari) {
        Add(count, moves, from, to, capture, koma, nari);
    }
};

// The moves of the piece `code` (kind `kind`) from `from` onto `to`, holding `target`,
// with the promotion rules of a slide and of a step. Zones and must-promote rows are fixed
// cell ranges, the same on every board.
template <typename Sink>
inline void AddSlide(Sink& add, int side, int kind, int code, int from, int to, int target) {
    // For side 0 a lance arriving on 45 gets only the plain move, on 25 the plain move and then
    // the promoting one, and on 15 only the promoting one, because it could not move on from
    // there.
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
        // The remaining sliding kinds are already promoted and get the plain move alone.
        if (zone && (kind == SKA || kind == SHI)) {
            add(from, to, target, code, 1);
        }
    }
}

template <typename Sink>
inline void AddStep(Sink& add, int side, int kind, int code, int from, int to, int target) {
    const bool zone = side == 0 ? to < 40 : to > 69;
    // Pawns and knights list the promoting move first, the opposite of slides and of SGI below.
    // GenerationRank encodes this order and has to change together with it.
    if (kind == SFU) {
        if (zone) {
            add(from, to, target, code, 1);
        }
        // Leaves out the plain move to the last row, from which a pawn has no step. For side 0
        // arriving on 35 gives promotion and plain, on 15 promotion only.
        if (side == 0 ? to >= 20 : to <= 89) {
            add(from, to, target, code, 0);
        }
    } else if (kind == SKE) {
        if (zone) {
            add(from, to, target, code, 1);
        }
        // A knight jumps two rows, so the plain move is left out on the last two rows: below 30
        // for side 0, above 79 for side 1.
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
// `add`.
template <typename Sink>
inline void PieceMoves(const int32_t* board, int side, int from, int code, Sink& add) {
    // Brings both sides to the same kinds for the promotion rules. The movement tables keep using
    // the full code, because the two sides move in opposite directions.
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
            AddSlide(add, side, kind, code, from, to, target);
            // An opposing piece can be captured but not passed, so the slide ends after this move
            // has been added.
            if (target != EMPTY) {
                break;
            }
        }
    }
    const int stepCount = kTables.stepCount[code];
    for (int s = 0; s < stepCount; ++s) {
        const int to = from + kTables.step[code][s];
        if (!InBoard(to)) {
            // Steps are independent of each other, so one that leaves the cells does not end the
            // loop as it does for a slide.
            continue;
        }
        const int target = board[to];
        if (CanEnter(side, target)) {
            AddStep(add, side, kind, code, from, to, target);
        }
    }
}

// The first occupied cell of a slide from `from` along kDirs[r], -1 when the slide leaves
// the cells first.
inline int FirstOccupied(const MoveGenerator::CellSet& occupied, int from, int r) {
    // The ray lies across two words, and the nearest cell is the lowest set bit when the offset is
    // positive and the highest when it is negative. From 75 along -10, with 55 and 35 occupied,
    // the high word holds nothing and the highest bit of the low word gives 55. Taking the words
    // in the other order would return a piece behind the nearest one.
    const MoveGenerator::CellSet& ray = kCells.ray[from][r];
    const uint64_t low = occupied.word[0] & ray.word[0];
    const uint64_t high = occupied.word[1] & ray.word[1];
    if (kDirs[r] > 0) {
        return low != 0 ? MoveGenerator::LowestBit(low)
                        : (high != 0 ? 64 + MoveGenerator::LowestBit(high) : -1);
    }
    return high != 0 ? 64 + MoveGenerator::HighestBit(high)
                     : (low != 0 ? MoveGenerator::HighestBit(low) : -1);
}

// The captures of the piece `code` of `side` on `from`, in the order PieceMoves gives them:
// each slide ends on the first occupied cell, a capture when an opposing piece stands there,
// and a step captures on the cells of `targets`, the opposing pieces its steps reach.
template <typename Sink>
inline void PieceCaptures(const int32_t* board, int side, int from, int code,
                          const MoveGenerator::CellSet& occupied,
                          const MoveGenerator::CellSet& targets, Sink& add) {
    const int kind = side == 0 ? code : code - kSideOffset;
    const int slides = kTables.slideCount[code];
    for (int s = 0; s < slides; ++s) {
        // Goes straight to the blocking cell instead of walking. The occupied set must therefore
        // match the board, walls included, or a slide would appear to pass through a piece.
        const int to = FirstOccupied(occupied, from, kTables.slideDir[code][s]);
        if (to >= 0) {
            const int target = board[to];
            // CanEnter alone would accept an empty cell, and the blocking cell may also be a wall
            // or an own piece; only an opposing piece passes both tests.
            if (target != EMPTY && CanEnter(side, target)) {
                AddSlide(add, side, kind, code, from, to, target);
            }
        }
    }
    if (!targets.Any()) {
        return;
    }
    const int stepCount = kTables.stepCount[code];
    for (int s = 0; s < stepCount; ++s) {
        const int to = from + kTables.step[code][s];
        // The side of the target is not tested again here: whatever the caller put into targets is
        // captured.
        if (InBoard(to) && targets.Has(to)) {
            AddStep(add, side, kind, code, from, to, board[to]);
        }
    }
}

// The board moves of `side`'s pieces on the cells of `pieces`, cells in index order.
template <typename Sink>
void GenerateBoardMoves(const int32_t* board, int side, const MoveGenerator::CellSet& pieces,
                        Sink& add) {
    for (int w = 0; w < 2; ++w) {
        // Clearing the lowest set bit visits the cells in rising order, the order GenerationRank
        // reproduces: 1100 becomes 1000 and then 0000 in binary.
        for (uint64_t bits = pieces.word[w]; bits != 0; bits &= bits - 1) {
            const int from = w * 64 + MoveGenerator::LowestBit(bits);
            PieceMoves(board, side, from, board[from], add);
        }
    }
}

} // namespace

// Every code other than EMPTY counts, so walls are in the set too. FirstOccupied depends on that
// to end a slide at the edge.
MoveGenerator::CellSet MoveGenerator::Occupied(const int32_t* board) {
    CellSet cells;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (board[cell] != EMPTY) {
            cells.Add(cell);
        }
    }
    return cells;
}

// The cells in pieces must hold real piece codes, as each one is used directly as a table index; a
// wall's -1 would read before the table.
MoveGenerator::CellSet MoveGenerator::Sliders(const int32_t* board, const CellSet& pieces) {
    CellSet cells;
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = pieces.word[w]; bits != 0; bits &= bits - 1) {
            const int cell = w * 64 + LowestBit(bits);
            if (kTables.slideCount[board[cell]] != 0) {
                cells.Add(cell);
            }
        }
    }
    return cells;
}

// Collects the cells the pieces bear on, not those they can move to. The cell that blocks a slide
// is added whatever stands there, so own pieces, which are thereby defended, and walls can be in
// the result. CanEnter is deliberately not part of this test.
MoveGenerator::CellSet MoveGenerator::Reached(const int32_t* board, const CellSet& pieces) {
    CellSet cells;
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = pieces.word[w]; bits != 0; bits &= bits - 1) {
            const int from = w * 64 + LowestBit(bits);
            const int code = board[from];
            cells = cells | kCells.steps[code][from];
            for (int s = 0; s < kTables.slideCount[code]; ++s) {
                const int d = kTables.slide[code][s];
                int to = from;
                for (int k = 0; k < 9; ++k) {
                    to += d;
                    if (!InBoard(to)) {
                        break;
                    }
                    cells.Add(to);
                    if (board[to] != EMPTY) {
                        break;
                    }
                }
            }
        }
    }
    return cells;
}

// Promoted pawns carry another code and are not included, which is what the one-pawn-per-column
// rule for drops requires.
MoveGenerator::CellSet MoveGenerator::PawnsOf(const int32_t* board, int side) {
    CellSet cells;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (board[cell] == (side == 0 ? SFU : EFU)) {
            cells.Add(cell);
        }
    }
    return cells;
}

MoveGenerator::CellSet MoveGenerator::PiecesOf(const int32_t* board, int side) {
    const int lo = side == 0 ? 1 : 16;
    CellSet pieces;
    for (int cell = 0; cell < kCellCount; ++cell) {
        // One unsigned comparison accepts exactly fifteen codes. For side 1 code 16 gives 0 and
        // code 30 gives 14, while 0 and -1 wrap to huge values and fail.
        if (static_cast<unsigned>(board[cell] - lo) < 15u) {
            pieces.Add(cell);
        }
    }
    return pieces;
}

// Scans the whole board for the pieces; a caller that already keeps the set can use the overload
// below and skip the scan.
void MoveGenerator::GenerateMove(const int32_t* board, int side, int& count, Te* moves) {
    GenerateMove(board, side, PiecesOf(board, side), count, moves);
}

// Appends the moves of the given pieces, quiet ones and captures alike, piece by piece in cell
// order. The set must hold only pieces of this side, since the code is turned into a kind without
// a check.
void MoveGenerator::GenerateMove(const int32_t* board, int side, const CellSet& pieces, int& count,
                                 Te* moves) {
    ListSink sink{count, moves};
    // The side as a constant lets the inlined rules drop its tests.
    if (side == 0) {
        GenerateBoardMoves(board, 0, pieces, sink);
    } else {
        GenerateBoardMoves(board, 1, pieces, sink);
    }
}

namespace {

// Counts the quiet moves of one piece for TallyQuietMoves: `kingMoves` for the king's own
// moves (tested on their arrival), otherwise `ray` is the line from the king through the
// piece (-1 for none), which the piece may uncover by leaving it.
struct TallySink {
    const int32_t* board;
    int opponent;
    int king;
    int ray;
    bool kingMoves;
    const int* gain;
    int gainNeeded;
    MoveGenerator::QuietTally& tally;

    void operator()(int from, int to, int capture, int koma, int nari) {
        // PieceMoves cannot be interrupted, so once the goal is reached the rest of the piece's
        // moves are ignored here. The tallies are then partial, not totals.
        if (capture != EMPTY || tally.reached) {
            return;
        }
        ++tally.moves;
        // A move by another piece can expose the king only along the line that piece leaves, so
        // one ray is enough. An attack already coming from elsewhere does not show, so kept tells
        // the truth only if the king was not attacked beforehand.
        const bool lost = kingMoves ? MoveGenerator::IsAttacked(board, to, opponent)
                                    : ray >= 0 && MoveGenerator::IsAttackedAlongAfter(
                                                      board, king, opponent, ray, from, to);
        if (lost) {
            return;
        }
        ++tally.kept;
        // Only a promotion gains anything, looked up by the moving code. With gainNeeded at 0 or
        // below, the first kept move already ends the tally.
        const int g = nari ? gain[koma] : 0;
        tally.bestGain = std::max(tally.bestGain, g);
        tally.reached = g >= gainNeeded;
    }
};

template <int Side>
void TallyPieces(int32_t* board, const MoveGenerator::CellSet& pieces, int king, TallySink& sink) {
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = pieces.word[w]; bits != 0 && !sink.tally.reached; bits &= bits - 1) {
            const int from = w * 64 + MoveGenerator::LowestBit(bits);
            const int code = board[from];
            if (from == king) {
                sink.kingMoves = true;
                // The king is lifted off while its moves are tested, or it would shield the cells
                // behind it. With an enemy code 22 on 15 and the king on 25, a retreat to 35 is
                // still on that slide, which shows only when 25 is empty. The piece must be put
                // back before the next one is examined.
                board[from] = EMPTY;
                PieceMoves(board, Side, from, code, sink);
                board[from] = code;
                sink.kingMoves = false;
            } else {
                // A king cell of 0 means there is no king to guard, and then each move of the
                // piece counts as kept.
                sink.ray = king != 0 ? MoveGenerator::kRays.ray[king][from] : -1;
                PieceMoves(board, Side, from, code, sink);
            }
        }
    }
}

} // namespace

// Adds to the tally it is given and does nothing if reached is already set. The board is changed
// for a moment during the king's moves and restored before returning, so nothing else may read it
// meanwhile.
void MoveGenerator::TallyQuietMoves(int32_t* board, int side, const CellSet& pieces, int king,
                                    const int* gain, int gainNeeded, QuietTally& tally) {
    TallySink sink{board, 1 - side, king, -1, false, gain, gainNeeded, tally};
    if (side == 0) {
        TallyPieces<0>(board, pieces, king, sink);
    } else {
        TallyPieces<1>(board, pieces, king, sink);
    }
}

namespace {

struct CountSink {
    int count = 0;
    void operator()(int, int, int, int, int) { ++count; }
};

template <int Side>
int CountBelow(const int32_t* board, const MoveGenerator::CellSet& pieces, int cell, int enough) {
    CountSink sink;
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = pieces.word[w]; bits != 0; bits &= bits - 1) {
            const int from = w * 64 + MoveGenerator::LowestBit(bits);
            // Cells come in rising order, so the first one at or past the limit ends the count.
            // The test against enough is made between pieces, so the result may exceed it; a
            // result below enough is exact.
            if (from >= cell || sink.count >= enough) {
                return sink.count;
            }
            PieceMoves(board, Side, from, board[from], sink);
        }
    }
    return sink.count;
}

} // namespace

// Counts without writing a list, so kMaxMoves does not limit the result. Captures are included.
int MoveGenerator::CountMovesBelow(const int32_t* board, int side, const CellSet& pieces, int cell,
                                   int enough) {
    return side == 0 ? CountBelow<0>(board, pieces, cell, enough)
                     : CountBelow<1>(board, pieces, cell, enough);
}

void MoveGenerator::GenerateMovePrefix(const int32_t* board, int side, const CellSet& pieces,
                                       int atLeast, int& count, Te* moves, CellSet& rest) {
    ListSink sink{count, moves};
    const int start = count;
    // rest starts as the full set and loses a piece only after its moves are written. On return it
    // holds exactly the pieces still to do, and passing it to GenerateMove continues the list in
    // the same order.
    rest = pieces;
    for (int w = 0; w < 2; ++w) {
        for (; rest.word[w] != 0; rest.word[w] &= rest.word[w] - 1) {
            // Checked before each piece, so a piece is never split and the list may run past
            // atLeast. With atLeast at 0 nothing is written and rest equals pieces.
            if (sink.count - start >= atLeast) {
                return;
            }
            const int from = w * 64 + MoveGenerator::LowestBit(rest.word[w]);
            PieceMoves(board, side, from, board[from], sink);
        }
    }
}

void MoveGenerator::GenerateCaptures(const int32_t* board, int side, const CellSet& pieces,
                                     const CellSet& enemies, const CellSet& occupied, int& count,
                                     Te* moves) {
    ListSink sink{count, moves};
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = pieces.word[w]; bits != 0; bits &= bits - 1) {
            const int from = w * 64 + MoveGenerator::LowestBit(bits);
            const int code = board[from];
            const CellSet targets = kCells.steps[code][from] & enemies;
            // Most of the work is saved here: a piece without slides and without an enemy on its
            // step cells has no capture. Sliders always go on, as their targets depend on the
            // blockers.
            if (targets.Any() || kTables.slideCount[code] != 0) {
                PieceCaptures(board, side, from, code, occupied, targets, sink);
            }
        }
    }
}

void MoveGenerator::CapturesOnto(const int32_t* board, int side, int cell, const CellSet& occupied,
                                 const CellSet& sliders, int& count, Te* moves) {
    // Nothing tests what stands on the target cell; it is recorded as the captured code, so the
    // caller must pass a cell holding an opposing piece. The moves come out by direction, not by
    // origin cell as in GenerateCaptures.
    ListSink sink{count, moves};
    const int lo = side == 0 ? 1 : 16;
    for (int r = 0; r < 8; ++r) {
        // The nearest piece on the far side of the ray that ends on the cell: next to it, or
        // further away when a slider stands on that side.
        const int near = cell - kDirs[r];
        int from = -1;
        // For target 55 and direction 5, offset -10, the neighbour is 65 and the ray searched is
        // direction 1: 65, 75 and onwards. The set test skips the search when no slider stands on
        // that ray.
        if (InBoard(near) && board[near] != EMPTY) {
            from = near;
        } else if ((kCells.ray[cell][(r + 4) & 7] & sliders).Any()) {
            from = FirstOccupied(occupied, cell, (r + 4) & 7);
        }
        if (from < 0) {
            continue;
        }
        const int code = board[from];
        // Drops walls, pieces of the other side and anything else outside the fifteen codes before
        // the code is used as a table index.
        if (static_cast<unsigned>(code - lo) >= 15u) {
            continue;
        }
        const int kind = side == 0 ? code : code - kSideOffset;
        if (kTables.slideMask[code] & (1u << r)) {
            AddSlide(sink, side, kind, code, from, cell, board[cell]);
        } else if (from + kDirs[r] == cell && (kTables.stepMask[code] & (1u << r))) {
            AddStep(sink, side, kind, code, from, cell, board[cell]);
        }
    }
    // Jumps pass over other pieces, so only the cell of origin matters. The masks tell the sides
    // apart: code 3 uses directions 8 and 9, code 18 uses 10 and 11.
    for (int r = 8; r < 12; ++r) {
        const int from = cell - kDirs[r];
        if (!InBoard(from)) {
            continue;
        }
        const int code = board[from];
        if (static_cast<unsigned>(code - lo) < 15u && (kTables.stepMask[code] & (1u << r))) {
            AddStep(sink, side, side == 0 ? code : code - kSideOffset, code, from, cell,
                    board[cell]);
        }
    }
}

// Finds captures by sliders whose line runs across the given cell, as if that cell were vacant:
// neither search looks at the cell itself. The first piece behind it must be an own slider moving
// in this direction, and the first piece beyond it is the target. A capture on except is left out.
void MoveGenerator::CapturesThrough(const int32_t* board, int side, int cell, int except,
                                    const CellSet& occupied, const CellSet& sliders, int& count,
                                    Te* moves) {
    ListSink sink{count, moves};
    const int lo = side == 0 ? 1 : 16;
    for (int r = 0; r < 8; ++r) {
        if (!(kCells.ray[cell][(r + 4) & 7] & sliders).Any()) {
            continue;
        }
        const int from = FirstOccupied(occupied, cell, (r + 4) & 7);
        if (from < 0) {
            continue;
        }
        const int code = board[from];
        if (static_cast<unsigned>(code - lo) >= 15u || !(kTables.slideMask[code] & (1u << r))) {
            continue;
        }
        // A ray does not contain its own starting cell, so the result is beyond the cell even when
        // something stands on it.
        const int to = FirstOccupied(occupied, cell, r);
        if (to < 0 || to == except) {
            continue;
        }
        const int target = board[to];
        if (target != EMPTY && CanEnter(side, target)) {
            AddSlide(sink, side, side == 0 ? code : code - kSideOffset, code, from, to, target);
        }
    }
}

// Gives a capture its place in the order of GenerateCaptures, so moves collected in another order
// can be sorted into it. Quiet moves along one slide share a rank whatever their distance. It is
// meant for board moves: a drop has no direction to find.
int MoveGenerator::GenerationRank(const Te& te) {
    int r = kRays.ray[te.to][te.from];
    if (r < 0) {
        // No ray joins the cells of a jump, so the index is searched among the four jump offsets.
        // The loop has an empty body; r itself is the result.
        for (r = 8; r < 12 && te.from + kDirs[r] != te.to; ++r) {
        }
    }
    const int code = te.koma;
    const int kind = code >= kSideOffset + 1 ? code - kSideOffset : code;
    const bool step = (kTables.slideMask[code] & (1u << r)) == 0;
    // The promoting move comes first for a pawn's step or a knight's jump, second otherwise.
    const bool promotionFirst = step && (kind == SFU || kind == SKE);
    const int variant = te.nari == (promotionFirst ? 1 : 0) ? 0 : 1;
    // Origin cell first, then direction, then variant. A plain pawn move of code 1 from 77 to 67
    // has direction 5 and place 4, and comes after the promoting variant: (77 * 12 + 4) * 2 + 1 =
    // 1857.
    return (te.from * 12 + kTables.movePlace[code][r]) * 2 + variant;
}

void MoveGenerator::GenerateUtu(const Kyokumen& pos, int side, int& count, Te* moves) {
    const int32_t* hand = pos.haveKoma[side];
    bool any = false;
    for (int kind = 1; kind <= 7; ++kind) {
        any = any || hand[kind] > 0;
    }
    // With no piece in hand the scan of the board below is saved.
    if (!any) {
        return;
    }
    const int32_t* board = pos.board;
    int16_t empty[kCellCount];
    int emptyCount = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (board[cell] == EMPTY) {
            // The empty cells are gathered once and reused for every kind except pawns. Walls are
            // not EMPTY and so never become drop targets.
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
                // The rows searched for a pawn are the rows a pawn may be dropped on. An
                // unpromoted pawn cannot stand on the one row left out, since AddStep gives no
                // plain move there.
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
        // The bounds start as the full range, and the side decides which end is tightened: a lance
        // of side 0 gets 20..110, one of side 1 gets 0..89.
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

// Counts what GenerateUtu would list without writing the moves. perKind may be null when only the
// total is wanted.
int MoveGenerator::CountUtu(const Kyokumen& pos, int side, int* perKind) {
    int ignored[kHandKinds];
    const CellSet occupied = Occupied(pos.board);
    // The intersection with all is needed because a plain complement would also set bits 47..63 of
    // word 1, which stand for no cell and would be counted as empty.
    const CellSet empty{
        {kCells.all.word[0] & ~occupied.word[0], kCells.all.word[1] & ~occupied.word[1]}};
    return CountUtu(pos.haveKoma[side], side, empty, PawnsOf(pos.board, side),
                    perKind != nullptr ? perKind : ignored);
}

namespace {

// The rows a pawn of `side` may be dropped on, less the columns holding one of its unpromoted
// pawns (`pawns`).
inline MoveGenerator::CellSet PawnDropCells(int side, const MoveGenerator::CellSet& pawns) {
    const MoveGenerator::CellSet mine = pawns & kCells.pawnRows[side];
    MoveGenerator::CellSet blocked;
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = mine.word[w]; bits != 0; bits &= bits - 1) {
            // Removes a whole column for each pawn found. A second pawn in the same column changes
            // nothing, as the sets are merged.
            blocked = blocked | kCells.column[(w * 64 + MoveGenerator::LowestBit(bits)) % 10];
        }
    }
    const MoveGenerator::CellSet& rows = kCells.pawnRows[side];
    return MoveGenerator::CellSet{
        {rows.word[0] & ~blocked.word[0], rows.word[1] & ~blocked.word[1]}};
}

} // namespace

// Occupancy is not considered: the result may hold occupied and wall cells, and the caller has to
// intersect it with the empty cells.
MoveGenerator::CellSet MoveGenerator::DropCells(int side, int kind, const CellSet& pawns) {
    switch (kind) {
    case SFU:
        return PawnDropCells(side, pawns);
    case SKY:
        return kCells.lance[side];
    case SKE:
        return kCells.knight[side];
    default:
        return kCells.all;
    }
}

// Works on sets alone and needs no board. perKind must have room for kHandKinds entries; kinds not
// in hand are left at 0.
int MoveGenerator::CountUtu(const int32_t* hand, int side, const CellSet& empty,
                            const CellSet& pawns, int* perKind) {
    for (int kind = 0; kind < kHandKinds; ++kind) {
        perKind[kind] = 0;
    }
    const int all = Count(empty);
    if (hand[SFU] > 0) {
        perKind[SFU] = Count(empty & PawnDropCells(side, pawns));
    }
    // The rows a lance or a knight keeps off lie in one word: cells below 20 and 30 for
    // side 0 (word 0), above 89 and 79 for side 1 (word 1, from bit 26 and 16).
    const uint64_t edge = empty.word[side];
    if (hand[SKY] > 0) {
        // Counts the forbidden empty cells and subtracts them. The side 1 mask keeps bits 26 and
        // up of word 1, cells 90 and above. With 40 empty cells, 3 of them on the last row, a
        // lance has 37 drops.
        const uint64_t rows = side == 0 ? (uint64_t{1} << 20) - 1 : ~((uint64_t{1} << 26) - 1);
        perKind[SKY] = all - BitCount(edge & rows);
    }
    if (hand[SKE] > 0) {
        const uint64_t rows = side == 0 ? (uint64_t{1} << 30) - 1 : ~((uint64_t{1} << 16) - 1);
        perKind[SKE] = all - BitCount(edge & rows);
    }
    int count = perKind[SFU] + perKind[SKY] + perKind[SKE];
    for (int kind = SGI; kind <= SHI; ++kind) {
        // These kinds may go to any empty cell, and holding several of one kind adds no further
        // moves.
        perKind[kind] = hand[kind] > 0 ? all : 0;
        count += perKind[kind];
    }
    return count;
}

// Does not read what stands on the cell itself, so it also answers for a cell a king is about to
// enter. Any hit ends the search.
bool MoveGenerator::IsAttacked(const int32_t* board, int cell, int bySide) {
    // Moving the pointers by one lets the code index them directly, including -1 for a wall. Empty
    // cells, walls and pieces of the other side all read 0.
    const uint16_t* near = kAttack.near[bySide] + 1;
    const uint16_t* far = kAttack.far[bySide] + 1;
    for (int r = 0; r < 8; ++r) {
        const int d = kDirs[r];
        int at = cell - d;
        if (!InBoard(at)) {
            continue;
        }
        int code = board[at];
        if (code != EMPTY) {
            // Direction r points from the attacker to the cell, which is why the search goes
            // against it and tests the attacker's own bit r.
            if (near[code] & (1u << r)) {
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
                if (far[code] & (1u << r)) {
                    return true;
                }
                // The first occupied cell decides for this direction: anything that does not slide
                // this way blocks whatever stands behind it.
                break;
            }
        }
    }
    for (int r = 8; r < 12; ++r) {
        const int at = cell - kDirs[r];
        if (InBoard(at) && (near[board[at]] & (1u << r))) {
            return true;
        }
    }
    return false;
}

// Stops at two, so a result of 2 means two or more. first is the attacker's cell when the result
// is 1, the one found second when it is 2, and untouched when it is 0.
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
                if (static_cast<unsigned>(code - lo) < 15u &&
                    (kTables.slideMask[code] & (1u << r))) {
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

// One direction of IsAttacked, with ray limited to 0..7. Useful when a single line can have
// changed.
bool MoveGenerator::IsAttackedAlong(const int32_t* board, int cell, int bySide, int ray) {
    const int d = kDirs[ray];
    int at = cell - d;
    if (!InBoard(at)) {
        return false;
    }
    int code = board[at];
    if (code != EMPTY) {
        return (kAttack.near[bySide][code + 1] & (1u << ray)) != 0;
    }
    for (int k = 1; k < 9; ++k) {
        at -= d;
        if (!InBoard(at)) {
            return false;
        }
        code = board[at];
        if (code != EMPTY) {
            return (kAttack.far[bySide][code + 1] & (1u << ray)) != 0;
        }
    }
    return false;
}

// Answers as if a piece had already gone from one cell to the other, without touching the board:
// the cell left counts as empty, and the cell entered blocks the line.
bool MoveGenerator::IsAttackedAlongAfter(const int32_t* board, int cell, int bySide, int ray,
                                         int from, int to) {
    const int d = kDirs[ray];
    const uint16_t* mask = kAttack.near[bySide] + 1;
    int at = cell - d;
    for (int k = 0; k < 9 && InBoard(at); ++k, at -= d) {
        // Tested before the code is read, because an attacker standing there would have been
        // captured by this move.
        if (at == to) {
            return false;
        }
        const int code = board[at];
        if (code != EMPTY && at != from) {
            return (mask[code] & (1u << ray)) != 0;
        }
        // Past the neighbour only slides reach the cell. With the cell on 55, ray 5, and 65 as the
        // cell left, code 2 on 75 is judged by the far mask and attacks.
        mask = kAttack.far[bySide] + 1;
    }
    return false;
}

bool MoveGenerator::Attacks(const int32_t* board, int from, int cell) {
    if (!InBoard(from) || !InBoard(cell)) {
        return false;
    }
    const int code = board[from];
    // Covers empty cells and walls as well, neither of which can index the piece tables.
    if (code <= EMPTY || code >= kCodeCount) {
        return false;
    }
    const int ray = kRays.ray[cell][from];
    if (ray >= 0) {
        const int d = kDirs[ray];
        int at = cell - d;
        // Walks back from the target until it meets the piece. There is no range check, since a
        // ray index of 0 or more means that these steps lead to from.
        for (; at != from; at -= d) {
            if (board[at] != EMPTY) {
                return false;
            }
        }
        // Steps count only when the piece stands next to the cell; further away the same direction
        // needs a slide.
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

// Gives the empty cells from which a piece of this code would attack the cell on the present
// board. For code 2 and cell 25 these are 35, 45 and so on up to the first occupied cell. Whether
// such a piece may be placed there is not considered.
MoveGenerator::CellSet MoveGenerator::AttackingCells(const int32_t* board, int code, int cell) {
    CellSet cells;
    if (!InBoard(cell) || code <= EMPTY || code >= kCodeCount) {
        return cells;
    }
    for (int r = 0; r < 8; ++r) {
        const bool slides = (kTables.slideMask[code] & (1u << r)) != 0;
        const bool steps = (kTables.stepMask[code] & (1u << r)) != 0;
        if (!slides && !steps) {
            continue;
        }
        for (int from = cell - kDirs[r]; InBoard(from) && board[from] == EMPTY; from -= kDirs[r]) {
            cells.Add(from);
            // A step reaches the cell from its neighbour alone, so the walk ends after one cell
            // unless the code slides this way.
            if (!slides) {
                break;
            }
        }
    }
    for (int r = 8; r < 12; ++r) {
        const int from = cell - kDirs[r];
        if ((kTables.stepMask[code] & (1u << r)) && InBoard(from) && board[from] == EMPTY) {
            cells.Add(from);
        }
    }
    return cells;
}

// True only for cells strictly inside the line. From 15 to 55 the offset is 10: cell 35 gives 2 <
// 4 and is between, while 55 itself gives 4 < 4 and is not.
bool MoveGenerator::Between(int from, int to, int cell) {
    const int ray = kRays.ray[to][from];
    if (ray < 0 || kRays.ray[cell][from] != ray) {
        return false;
    }
    const int d = kDirs[ray];
    return (cell - from) / d < (to - from) / d;
}

// Returns the cells strictly between the two, 25, 35 and 45 for 15 to 55. The set is empty for
// neighbours and for cells that share no line, so an empty result alone does not tell the two
// apart.
MoveGenerator::CellSet MoveGenerator::Path(int from, int to) {
    CellSet cells;
    const int ray = kRays.ray[to][from];
    if (ray >= 0) {
        for (int cell = from + kDirs[ray]; cell != to; cell += kDirs[ray]) {
            cells.Add(cell);
        }
    }
    return cells;
}

} // namespace ShogiEngine
