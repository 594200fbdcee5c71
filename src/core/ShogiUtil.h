#pragma once

#include "core/Koma.h"

namespace PirotanShogi {

// Conversions from the search engine's integer piece codes (1..15 bottom side, 16..30 top
// side, 0 empty, -1 wall, 102/117 the single-lance markers of the handicap lists).
namespace ShogiUtil {

KomaType ToShogiViewKomaType(int code);
bool IsSente(int code);
// The engine's hand kind (1 pawn, 2 lance, 3 knight, 4 silver, 5 gold, 6 bishop, 7 rook) of a
// kind that is held in hand (Fu..Kin); 0 for any other kind.
int ToEngineHandKind(KomaType kind);

} // namespace ShogiUtil

} // namespace PirotanShogi
