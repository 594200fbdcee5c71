/*
 * Gives piece kinds their step directions and maps kinds to and from their promoted forms.
 * Directions are tabled once for the bottom side, where positive y is forward, and mirrored when a
 * top side piece's list is filled. The tables hold single steps; IsSlidingDir answers separately
 * whether a step repeats.
 */
#include "core/Koma.h"

namespace PirotanShogi {

namespace {

const std::vector<Point> kForward = {{0, 1}};
const std::vector<Point> kKei = {{1, 2}, {-1, 2}};
const std::vector<Point> kDiagonals = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
const std::vector<Point> kOrthogonals = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
const std::vector<Point> kGin = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 1}};
const std::vector<Point> kKin = {{1, 1}, {-1, 1}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
const std::vector<Point> kAll = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1},
                                 {0, 1}, {0, -1}, {1, 0},  {-1, 0}};

const std::vector<Point>* DirsOf(KomaType kind) {
    switch (kind) {
    case Fu:
    case Kyo:
        return &kForward;
    case Kei:
        return &kKei;
    case Kaku:
        return &kDiagonals;
    case Hisya:
        return &kOrthogonals;
    case Gin:
        return &kGin;
    case Kin:
    case To:
    case NariKyo:
    case NariKei:
    case NariGin:
        return &kKin;
    // Uma and Ryu share the king's eight steps; IsSlidingDir tells which of them run on, diagonals
    // for Uma and orthogonals for Ryu.
    case Ou:
    case Uma:
    case Ryu:
        return &kAll;
    default:
        return nullptr;
    }
}

} // namespace

void Koma::CreateMovableDirs(KomaType kind, bool sente) {
    movableDirs.clear();
    const std::vector<Point>* dirs = DirsOf(kind);
    if (dirs == nullptr) {
        return;
    }
    // Flipping y alone is enough, as the tables are symmetric in x: the knight's (1, 2) becomes
    // (1, -2).
    const int sign = sente ? 1 : -1;
    for (const Point& d : *dirs) {
        movableDirs.emplace_back(d.x, d.y * sign);
    }
}

bool Koma::IsNari() const {
    return type > 10 || type == Kin || type == Ou;
}

Koma& Koma::Nari() {
    // Gold (7) and king (8) lie above this range and stay unchanged; silver goes from 6 to 16.
    if (type >= Fu && type <= Gin) {
        type = static_cast<KomaType>(type + 10);
    }
    return *this;
}

Koma& Koma::NotNari() {
    if (type >= To && type <= NariGin) {
        type = static_cast<KomaType>(type - 10);
    }
    return *this;
}

KomaType Koma::GetNariKomaType() const {
    return (type >= Fu && type <= Gin) ? static_cast<KomaType>(type + 10) : None;
}

KomaType Koma::GetDefaultKomaType() const {
    return (type >= To && type <= NariGin) ? static_cast<KomaType>(type - 10) : type;
}

bool Koma::IsSlidingDir(KomaType kind, const Point& dir) {
    const bool diagonal = dir.x != 0 && dir.y != 0;
    const bool orthogonal = (dir.x == 0) != (dir.y == 0);
    switch (kind) {
    case Kyo:
        return dir.x == 0 && dir.y != 0;
    case Kaku:
    case Uma:
        return diagonal;
    case Hisya:
    case Ryu:
        return orthogonal;
    default:
        return false;
    }
}

} // namespace PirotanShogi
