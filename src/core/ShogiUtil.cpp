#include "core/ShogiUtil.h"

#include "core/PieceCode.h"

namespace PirotanShogi {
namespace ShogiUtil {

KomaType ToShogiViewKomaType(int code) {
    if (code == 102 || code == 117) {
        return Kyo;
    }
    if (code == 0) {
        return None;
    }
    if (code < 1 || code > 30) {
        return Wall;
    }
    // Engine codes of one side: 1 Fu, 2 Kyo, 3 Kei, 4 Gin, 5 Kin, 6 Kaku, 7 Hisya, 8 Ou,
    // 9 To, 10 NariKyo, 11 NariKei, 12 NariGin, 13 (promoted gold: none, shown as gold),
    // 14 Uma, 15 Ryu. The top side's codes are the bottom side's plus 15.
    static const KomaType kByCode[16] = {None, Fu, Kyo,     Kei,     Gin,     Kin, Kaku, Hisya,
                                         Ou,   To, NariKyo, NariKei, NariGin, Kin, Uma,  Ryu};
    return kByCode[PieceCode::OwnCode(code)];
}

bool IsSente(int code) {
    return PieceCode::IsOfSide(0, code) || code == 102;
}

int ToEngineHandKind(KomaType kind) {
    switch (kind) {
    case Fu:
        return 1;
    case Kyo:
        return 2;
    case Kei:
        return 3;
    case Gin:
        return 4;
    case Kin:
        return 5;
    case Kaku:
        return 6;
    case Hisya:
        return 7;
    default:
        return 0;
    }
}

} // namespace ShogiUtil
} // namespace PirotanShogi
