/*
 * Copies an engine position into the board model in three steps: squares, hands, then the material
 * snapshot, translating the engine's piece codes on the way.
 */
#include "rules/EngineBoard.h"

#include "core/ShogiUtil.h"
#include "engine/Kyokumen.h"
#include "rules/Shogi.h"

namespace PirotanShogi {

void FillFromEngine(Shogi& shogi, const ShogiEngine::Kyokumen& position) {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Point square(x, y);
            const int code = position.board[square.ToEngineSquare()];
            shogi.SetKoma(square,
                          Koma(ShogiUtil::ToShogiViewKomaType(code), ShogiUtil::IsSente(code)));
        }
    }
    for (int side = 0; side < 2; ++side) {
        Player& player = shogi.GetPlayer(side);
        // Initialize empties the hand first, so refilling twice does not double the pieces.
        player.Initialize(side == 0);
        for (int kind = 1; kind <= 7; ++kind) {
            for (int n = 0; n < position.haveKoma[side][kind]; ++n) {
                player.AddKoma(Koma(ShogiUtil::ToShogiViewKomaType(kind), false));
            }
        }
    }
    // Taken last, when squares and hands are both final.
    shogi.SnapshotMaterial();
}

} // namespace PirotanShogi
