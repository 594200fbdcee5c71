#pragma once

namespace PirotanShogi {

// Arithmetic on the search engine's integer piece codes: 1..15 are side 0's pieces (the
// bottom side), 16..30 the same pieces of side 1 (side-0 code + 15); a promoted piece is its
// unpromoted code + 8 (9..15 side 0). 0 is an empty cell, -1 a wall. The hand kinds are the
// side-0 codes of the unpromoted pieces that go to a hand: 1 pawn, 2 lance, 3 knight,
// 4 silver, 5 gold, 6 bishop, 7 rook.
namespace PieceCode {

constexpr int kSideOffset = 15;
constexpr int kPromoteOffset = 8;
constexpr int kKing = 8;

// A piece of either side (1..30).
constexpr bool IsPiece(int code) {
    return code >= 1 && code <= 30;
}

// A piece of `side` (0 or 1).
constexpr bool IsOfSide(int side, int code) {
    return side == 0 ? (code >= 1 && code <= 15) : (code >= 16 && code <= 30);
}

// The side owning a piece; -1 for an empty cell, a wall or an unknown code.
constexpr int SideOf(int code) {
    return (code >= 1 && code <= 15) ? 0 : (code >= 16 && code <= 30) ? 1 : -1;
}

// The side-0 code of a piece (1..15): the piece without its owner.
constexpr int OwnCode(int code) {
    return code > kSideOffset ? code - kSideOffset : code;
}

// The code of the side-0 piece `own` (1..15) as a piece of `side`.
constexpr int CodeOf(int side, int own) {
    return side == 1 ? own + kSideOffset : own;
}

// An unpromoted piece of either side other than the king: a piece that a hand holds and a
// drop puts down.
constexpr bool IsDroppable(int code) {
    return IsPiece(code) && OwnCode(code) < kKing;
}

// A piece that may still promote: pawn, lance, knight, silver, bishop or rook of either side.
constexpr bool CanPromote(int code) {
    const int own = OwnCode(code);
    return IsPiece(code) && own != 5 && own < kKing;
}

// The code of a piece after promotion (only for CanPromote codes).
constexpr int Promoted(int code) {
    return code + kPromoteOffset;
}

// The hand kind a piece becomes when it is captured (1..7); 0 for kings, empty cells, walls
// and unknown codes.
constexpr int HandKind(int code) {
    if (!IsPiece(code)) {
        return 0;
    }
    const int own = OwnCode(code);
    return own < kKing ? own : own > kKing ? own - kPromoteOffset : 0;
}

// The hand kind `side` gains by capturing `code`: 0 unless it is an opposing piece other than
// the king.
constexpr int CapturedKind(int side, int code) {
    return IsOfSide(1 - side, code) ? HandKind(code) : 0;
}

} // namespace PieceCode
} // namespace PirotanShogi
