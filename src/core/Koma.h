#pragma once

#include <cstdint>
#include <vector>

#include "core/Point.h"

namespace PirotanShogi {

// Piece kinds as the rules layer and the views know them. A promoted kind is its unpromoted
// kind plus 10. The order (bishop 4, rook 5, silver 6, gold 7) differs from the engine's codes;
// ShogiUtil converts between them.
enum KomaType : int32_t {
    None = 0,
    Fu = 1,
    Kyo = 2,
    Kei = 3,
    Kaku = 4,
    Hisya = 5,
    Gin = 6,
    Kin = 7,
    Ou = 8,
    To = 11,
    NariKyo = 12,
    NariKei = 13,
    Uma = 14,
    Ryu = 15,
    NariGin = 16,
    Wall = 20,
};

// A piece value: its kind, its owner and (on demand) its step directions. Copied freely.
struct Koma {
    std::vector<Point> movableDirs;
    KomaType type = None;
    bool isSente = false; // true for the bottom side (1P)

    Koma() = default;
    Koma(KomaType type_, bool isSente_) : type(type_), isSente(isSente_) {}

    // Fills movableDirs with the step directions of `kind` for the given side, in the fixed
    // order the board model lists destinations in. Does not change `type`.
    void CreateMovableDirs(KomaType kind, bool sente);

    // True for promoted kinds and for gold and king, which never promote.
    bool IsNari() const;
    // Promotes kinds 1..6; anything else stays.
    Koma& Nari();
    // Demotes kinds 11..16; anything else stays.
    Koma& NotNari();
    KomaType GetNariKomaType() const;
    KomaType GetDefaultKomaType() const;

    // True when `kind` continues along direction `dir` square by square.
    static bool IsSlidingDir(KomaType kind, const Point& dir);
};

} // namespace PirotanShogi
