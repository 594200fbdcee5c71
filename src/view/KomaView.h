#pragma once

#include <string>

#include "core/Koma.h"

namespace Platform {
class Sprite;
} // namespace Platform

namespace PirotanShogi {

// Turns a piece into its picture: the sheet frame by kind (and, for the king, by owner), scaled
// for the board type in play.
class KomaView {
public:
    // "sgl08.png" for a pawn and so on; "" for None, Wall and any other value.
    static std::string GetSpriteFrameName(const Koma& koma);
    // The piece scale of the board type (its BoardLook row); 0 outside them.
    static float GetScale(int boardType);
    // A sprite of the piece's frame with the piece scale of `boardType` (in the release pool),
    // or null when the piece has no picture.
    static Platform::Sprite* CreateSprite(const Koma& koma, int boardType);
};

} // namespace PirotanShogi
