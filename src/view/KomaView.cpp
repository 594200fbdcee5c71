/*
 * Maps a piece to its frame name and builds a sprite from it at the scale of the board type. It
 * holds no state.
 */
#include "view/KomaView.h"

#include "platform/scene/Sprite.h"
#include "view/BoardLook.h"

namespace PirotanShogi {

std::string KomaView::GetSpriteFrameName(const Koma& koma) {
    switch (koma.type) {
    case Fu:
        return "sgl08.png";
    case Kyo:
        return "sgl07.png";
    case Kei:
        return "sgl06.png";
    case Kaku:
        return "sgl03.png";
    case Hisya:
        return "sgl02.png";
    case Gin:
        return "sgl05.png";
    case Kin:
        return "sgl04.png";
    // The king is the one kind whose picture depends on the owner.
    case Ou:
        return koma.isSente ? "sgl11.png" : "sgl01.png";
    // A promoted piece's frame number is the plain one's plus 20, for example 08 and 28 for the
    // pawn.
    case To:
        return "sgl28.png";
    case NariKyo:
        return "sgl27.png";
    case NariKei:
        return "sgl26.png";
    case Uma:
        return "sgl23.png";
    case Ryu:
        return "sgl22.png";
    case NariGin:
        return "sgl25.png";
    default:
        return std::string();
    }
}

float KomaView::GetScale(int boardType) {
    const BoardLook* look = LookOf(boardType);
    return look != nullptr ? look->pieceScale : 0.0f;
}

Platform::Sprite* KomaView::CreateSprite(const Koma& koma, int boardType) {
    const std::string frame = GetSpriteFrameName(koma);
    // An empty name means there is nothing to draw, so callers must expect null.
    if (frame.empty()) {
        return nullptr;
    }
    Platform::Sprite* sprite = Platform::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) {
        // An unknown board type gives scale 0, so the sprite exists but can't be seen.
        sprite->setScale(GetScale(boardType));
    }
    return sprite;
}

} // namespace PirotanShogi
