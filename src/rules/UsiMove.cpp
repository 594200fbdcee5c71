/*
 * Converts between move text and board points. MoveText reads and writes the text itself, while
 * this code maps its squares and piece kinds to those of the board model; text that MoveText
 * refuses comes back as nullopt.
 */
#include "rules/UsiMove.h"

#include "core/MoveText.h"
#include "core/ShogiUtil.h"

namespace PirotanShogi {

std::optional<Point> ParseUsiSquare(const std::string& text) {
    const std::optional<UsiSquare> square = MoveText::ParseSquare(text);
    if (!square) {
        return std::nullopt;
    }
    return Point::FromUsiSquare(*square);
}

std::optional<UsiMove> ParseUsiMove(const std::string& text) {
    const std::optional<MoveText::Parts> parts = MoveText::Parse(text);
    if (!parts) {
        return std::nullopt;
    }
    UsiMove move;
    move.to = Point::FromUsiSquare(parts->to);
    // A drop returns early, leaving from and promote at their defaults.
    if (parts->IsDrop()) {
        move.isDrop = true;
        move.dropKind = ShogiUtil::ToShogiViewKomaType(parts->dropKind);
        return move;
    }
    move.from = Point::FromUsiSquare(parts->from);
    move.promote = parts->promote;
    return move;
}

std::string UsiMove::ToString() const {
    // A drop has no start square, so from is not converted.
    if (isDrop) {
        return MoveText::Drop(ShogiUtil::ToEngineHandKind(dropKind), to.ToUsiSquare());
    }
    return MoveText::BoardMove(from.ToUsiSquare(), to.ToUsiSquare(), promote);
}

} // namespace PirotanShogi
