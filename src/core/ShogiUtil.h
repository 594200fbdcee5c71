#pragma once

#include "core/Koma.h"

namespace PirotanShogi {

// Conversions from the search engine's integer piece codes (1..15 bottom side, 16..30 top
// side, 0 empty, -1 wall, 102/117 the single-lance markers of the handicap lists).
namespace ShogiUtil {

KomaType ToShogiViewKomaType(int code);
bool IsSente(int code);

} // namespace ShogiUtil

} // namespace PirotanShogi
