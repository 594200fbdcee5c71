#pragma once

#include <cstdint>

#include "engine/Kyokumen.h"
#include "engine/Te.h"

namespace ShogiEngine {

// Pseudo-legal move generation on the engine position: board moves, drops, making and taking
// back a move, and the king-capture test. Moves that leave the mover's king attacked are
// generated like any other; the search finds them out one ply later.
//
// Move lists hold kMaxMoves records. No position the game can reach comes near it (a side
// has at most 396 board moves and 7 kinds x 81 cells of drops, 963 together), and the
// generators stop adding at the bound, so a list is never written past its end.
class MoveGenerator {
public:
    static constexpr int kMaxMoves = 1024;

    // The twelve step directions in the order they are tried: the eight neighbours, then the
    // knight jumps of side 0 and of side 1.
    static constexpr int kDirection[12] = {11, 10, 9, -1, -11, -10, -9, 1, -21, -19, 21, 19};

    // A set of cells: bit c % 64 of word c / 64.
    struct CellSet {
        uint64_t word[2] = {0, 0};
        void Add(int cell) { word[cell >> 6] |= uint64_t{1} << (cell & 63); }
        void Remove(int cell) { word[cell >> 6] &= ~(uint64_t{1} << (cell & 63)); }
        bool Has(int cell) const { return (word[cell >> 6] >> (cell & 63)) & 1u; }
        bool Any() const { return (word[0] | word[1]) != 0; }
        CellSet operator&(const CellSet& o) const {
            return CellSet{{word[0] & o.word[0], word[1] & o.word[1]}};
        }
        CellSet operator|(const CellSet& o) const {
            return CellSet{{word[0] | o.word[0], word[1] | o.word[1]}};
        }
        bool operator==(const CellSet& o) const {
            return word[0] == o.word[0] && word[1] == o.word[1];
        }
    };

    // The index of the highest set bit of a non-zero word.
    static int HighestBit(uint64_t bits) {
#if defined(__GNUC__) || defined(__clang__)
        return 63 - __builtin_clzll(bits);
#else
        int n = 63;
        for (; (bits >> 63) == 0; bits <<= 1) {
            --n;
        }
        return n;
#endif
    }

    // The number of set bits of a word.
    static int BitCount(uint64_t bits) {
#if defined(__POPCNT__) || defined(__aarch64__)
        return __builtin_popcountll(bits);
#else
        bits -= (bits >> 1) & 0x5555555555555555u;
        bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
        bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        return static_cast<int>((bits * 0x0101010101010101u) >> 56);
#endif
    }
    static int Count(const CellSet& cells) {
        return BitCount(cells.word[0]) + BitCount(cells.word[1]);
    }

    // The index of the lowest set bit of a non-zero word.
    static int LowestBit(uint64_t bits) {
#if defined(__GNUC__) || defined(__clang__)
        return __builtin_ctzll(bits);
#else
        int n = 0;
        for (; (bits & 1u) == 0; bits >>= 1) {
            ++n;
        }
        return n;
#endif
    }
    // The lowest cell of a non-empty set.
    static int FirstCell(const CellSet& cells) {
        return cells.word[0] != 0 ? LowestBit(cells.word[0]) : 64 + LowestBit(cells.word[1]);
    }

    // The cells holding `side`'s pieces.
    static CellSet PiecesOf(const int32_t* board, int side);
    // The cells holding a code other than EMPTY: pieces and walls.
    static CellSet Occupied(const int32_t* board);
    // The cells the pieces on `pieces` reach with a step, a jump or a slide, whatever stands
    // there (a slide ends on the first occupied cell).
    static CellSet Reached(const int32_t* board, const CellSet& pieces);
    // The cells of `pieces` holding a piece that slides.
    static CellSet Sliders(const int32_t* board, const CellSet& pieces);
    // The cells holding `side`'s unpromoted pawns.
    static CellSet PawnsOf(const int32_t* board, int side);

    // Appends every board move of `side`, cells in index order, each piece's slides before
    // its steps. A pawn, lance or knight arriving on its must-promote rows gets only the
    // promoting move; unpromoted pieces entering the promotion zone (rows 1..3 for side 0,
    // 7..9 for side 1) get both, in the order fixed per piece kind. `pieces`, when the
    // caller keeps it, is PiecesOf(board, side): the pieces are then not looked for.
    static void GenerateMove(const int32_t* board, int side, int& count, Te* moves);
    static void GenerateMove(const int32_t* board, int side, const CellSet& pieces, int& count,
                             Te* moves);
    // The first of those board moves: the moves of the pieces in cell order until at least
    // `atLeast` are written (or all are). `rest` receives the pieces not yet done, whose
    // moves GenerateMove then appends to complete the list.
    static void GenerateMovePrefix(const int32_t* board, int side, const CellSet& pieces,
                                   int atLeast, int& count, Te* moves, CellSet& rest);
    // A count of the quiet board moves (onto empty cells) of `side`'s pieces on `pieces`, in
    // the order GenerateMove gives them, for a side whose king stands on `king` (0 for none)
    // and is not attacked now: how many there are, how many keep the king, and the largest
    // gain of a kept move (`gain[koma]` for a promotion, 0 for a plain move). The count ends
    // with the first kept move whose gain reaches `gainNeeded`. The king's cell is emptied
    // while its own moves are tested and restored after.
    struct QuietTally {
        int moves = 0;
        int kept = 0;
        int bestGain = INT32_MIN; // no move kept
        bool reached = false;
    };
    static void TallyQuietMoves(int32_t* board, int side, const CellSet& pieces, int king,
                                const int* gain, int gainNeeded, QuietTally& tally);
    // The number of board moves GenerateMove gives for the pieces on `pieces` below `cell`,
    // counted up to `enough` (the count may pass it by one piece's moves).
    static int CountMovesBelow(const int32_t* board, int side, const CellSet& pieces, int cell,
                               int enough);
    // The captures among those board moves, in the same order, found without walking the
    // other moves; `enemies` is PiecesOf(board, 1 - side) and `occupied` Occupied(board).
    static void GenerateCaptures(const int32_t* board, int side, const CellSet& pieces,
                                 const CellSet& enemies, const CellSet& occupied, int& count,
                                 Te* moves);

    // The captures by `side` onto `cell`, which holds an opposing piece: every move of those
    // lists that ends there, each attacker's moves in their order. `sliders` holds at least
    // the cells of `side`'s lances, bishops and rooks (promoted too) away from the cell.
    static void CapturesOnto(const int32_t* board, int side, int cell, const CellSet& occupied,
                             const CellSet& sliders, int& count, Te* moves);
    // The captures of `side`'s slides that pass the empty `cell`, apart from those onto
    // `except`; `sliders` as above.
    static void CapturesThrough(const int32_t* board, int side, int cell, int except,
                                const CellSet& occupied, const CellSet& sliders, int& count,
                                Te* moves);
    // The order of the board moves GenerateMove gives: of two moves, the one with the lower
    // rank comes first.
    static int GenerationRank(const Te& te);

    // Appends every drop of `side`, kinds in the order pawn .. rook, one drop per empty
    // allowed cell however many pieces of the kind are in hand. A pawn is never dropped on a
    // column holding an unpromoted pawn of its side (two-pawn rule), and no pawn, lance or
    // knight is dropped where it could never move.
    static void GenerateUtu(const Kyokumen& pos, int side, int& count, Te* moves);

    // The cells on which `side` may drop a piece of `kind` when they are empty: the rows a
    // pawn, lance or knight may use and, for a pawn, the columns without one of the side's
    // unpromoted pawns (`pawns`, PawnsOf(board, side)); every cell for the other kinds.
    static CellSet DropCells(int side, int kind, const CellSet& pawns);

    // The number of drops GenerateUtu would append, without writing them; `perKind`, when
    // given, receives the count of each kind (indices 1..7).
    static int CountUtu(const Kyokumen& pos, int side, int* perKind = nullptr);
    // The same from the sets the caller keeps: the empty cells (the complement of Occupied)
    // and PawnsOf(board, side). `perKind` receives the count of each kind (indices 1..7).
    static int CountUtu(const int32_t* hand, int side, const CellSet& empty, const CellSet& pawns,
                        int* perKind);

    // True when `bySide` has a board move onto `cell` (which must hold an opposing piece):
    // looks outward from the cell along the eight rays and the knight jumps.
    static bool IsAttacked(const int32_t* board, int cell, int bySide);

    // The number of `bySide`'s pieces with a board move onto `cell`, counted up to 2;
    // `first` receives the cell of one of them.
    static int CountAttackers(const int32_t* board, int cell, int bySide, int& first);

    // Whether the piece on `from` (either side) has a board move onto `cell`: a step, a
    // knight jump, or a slide across empty cells.
    static bool Attacks(const int32_t* board, int from, int cell);

    // The empty cells from which a piece of `code` would have a board move onto `cell`, the
    // other cells as on `board`: the test of Attacks for every cell at once.
    static CellSet AttackingCells(const int32_t* board, int code, int cell);

    // The same test along one ray only: whether a slider of `bySide` reaches `cell` moving
    // along kDirection[ray] across empty cells.
    static bool IsAttackedAlong(const int32_t* board, int cell, int bySide, int ray);
    // The same after a move from `from` to `to` not made on the board: `from` counts as
    // empty and `to` as holding a piece of the other side.
    static bool IsAttackedAlongAfter(const int32_t* board, int cell, int bySide, int ray, int from,
                                     int to);

    // The ray (0..7) on which `other` lies as seen from `cell`, i.e. other = cell -
    // k * kDirection[ray] for some k in 1..8; -1 when the two cells share no line.
    static int RayTowards(int cell, int other) {
        if (static_cast<unsigned>(cell) >= kCellCount ||
            static_cast<unsigned>(other) >= kCellCount) {
            return -1;
        }
        return kRays.ray[cell][other];
    }
    // RayTowards for every pair of cells.
    struct RayTable {
        int8_t ray[kCellCount][kCellCount] = {};
    };
    static const RayTable kRays;

    // Whether `cell` lies strictly between `from` and `to` on a line.
    static bool Between(int from, int to, int cell);
    // The cells strictly between `from` and `to` on a line (none when they share no line).
    static CellSet Path(int from, int to);

    // The kind the captor's hand gains when `side` captures `capture`; 0 for a king (which
    // goes to no hand) and for anything that is not an opposing piece.
    static int CapturedKind(int side, int capture) {
        return PirotanShogi::PieceCode::CapturedKind(side, capture);
    }

    // Makes the move of `side` on the position, hands included.
    static void Make(Kyokumen& pos, int side, const Te& te) {
        if (te.utu) {
            pos.board[te.to] = te.koma + (side == 1 ? kSideOffset : 0);
            --pos.haveKoma[side][te.koma];
            return;
        }
        if (te.capture != 0) {
            const int kind = CapturedKind(side, te.capture);
            if (kind != 0) {
                ++pos.haveKoma[side][kind];
            }
        }
        pos.board[te.from] = EMPTY;
        pos.board[te.to] = te.koma + (te.nari ? kPromoteOffset : 0);
    }

    // Takes back a move made by Make. When it returns, the position is exactly what it was
    // before the move was made (a promotion is undone, a capture goes back from the hand).
    static void TakeBack(Kyokumen& pos, int side, const Te& te) {
        if (te.utu) {
            pos.board[te.to] = EMPTY;
            ++pos.haveKoma[side][te.koma];
            return;
        }
        pos.board[te.to] = te.capture;
        pos.board[te.from] = te.koma;
        if (te.capture != 0) {
            const int kind = CapturedKind(side, te.capture);
            if (kind != 0) {
                --pos.haveKoma[side][kind];
            }
        }
    }
};

namespace MoveGeneratorDetail {

constexpr MoveGenerator::RayTable MakeRays() {
    MoveGenerator::RayTable t{};
    for (int a = 0; a < kCellCount; ++a) {
        for (int b = 0; b < kCellCount; ++b) {
            t.ray[a][b] = -1;
        }
    }
    for (int a = 0; a < kCellCount; ++a) {
        for (int r = 0; r < 8; ++r) {
            // Walk by row and column so that a ray never wraps around a row end.
            const int d = MoveGenerator::kDirection[r];
            const int dr = (d + 11) / 10 - 1;
            const int dc = d - dr * 10;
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

} // namespace MoveGeneratorDetail

inline constexpr MoveGenerator::RayTable MoveGenerator::kRays = MoveGeneratorDetail::MakeRays();

} // namespace ShogiEngine
