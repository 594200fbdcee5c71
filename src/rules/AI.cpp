#include "rules/AI.h"

#include "engine/CShogiEngine.h"
#include <cassert>

namespace PirotanShogi {

void AI::Initialize(int level_, bool isSente_, bool resume) {
    (void)resume;
    level = level_;
    isSente = isSente_;
}

bool AI::Think(std::vector<Point>& moves) {
    ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
    // 1. The engine's position from its own move list; the board model plays no part.
    // The list is the game's own (a stored one is checked before it is resumed), so a list
    // the engine cannot replay is a bug; the CPU then has no move.
    const bool replayed = engine.CommandPosition();
    assert(replayed && "engine could not replay its own move list");
    if (!replayed) {
        return false;
    }
    // 2. The search; no move when the game is decided.
    if (!engine.CommandGo()) {
        return false;
    }
    // 3.-6. The move as board points.
    const ShogiEngine::Te& te = engine.bestTe;
    moves.push_back(te.utu != 0 ? Point::None() : Point::FromEngineSquare(te.from));
    moves.push_back(Point::FromEngineSquare(te.to));
    return true;
}

} // namespace PirotanShogi
