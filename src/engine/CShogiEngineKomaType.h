#pragma once

#include <cstdint>

#include "core/PieceCode.h"

namespace ShogiEngine {

// The engine's piece codes. Side 0 (the bottom side) owns 1..15, side 1 (the top side) owns
// the same pieces as 16..30 (side-0 code + 15). Promotion adds 8. 0 is an empty cell and -1 a
// wall. 102 and 117 appear only in handicap removal lists: the single lance on 9i (side 0) or
// on 1a (side 1).
enum CShogiEngineKomaType : int32_t {
    WALL = -1,
    EMPTY = 0,
    SFU = 1,
    SKY = 2,
    SKE = 3,
    SGI = 4,
    SKI = 5,
    SKA = 6,
    SHI = 7,
    SOU = 8,
    STO = 9,
    SNY = 10,
    SNE = 11,
    SNG = 12,
    SNK = 13, // reserved: never on the board
    SUM = 14,
    SRY = 15,
    EFU = 16,
    EKY = 17,
    EKE = 18,
    EGI = 19,
    EKI = 20,
    EKA = 21,
    EHI = 22,
    EOU = 23,
    ETO = 24,
    ENY = 25,
    ENE = 26,
    ENG = 27,
    ENK = 28, // reserved: never on the board
    EUM = 29,
    ERY = 30,
    SKY_OCHI = 102,
    EKY_OCHI = 117,
};

// The padded board: 111 cells, index = row * 10 + column, rows and columns 1..9 playable.
constexpr int kCellCount = 111;
// Codes 0..30 index the per-code tables.
constexpr int kCodeCount = 31;
constexpr int kPromoteOffset = PirotanShogi::PieceCode::kPromoteOffset;
constexpr int kSideOffset = PirotanShogi::PieceCode::kSideOffset;
// Kinds in hand: 1 pawn, 2 lance, 3 knight, 4 silver, 5 gold, 6 bishop, 7 rook.
constexpr int kHandKinds = 8;

constexpr bool IsPieceOf(int side, int code) {
    return PirotanShogi::PieceCode::IsOfSide(side, code);
}

} // namespace ShogiEngine
