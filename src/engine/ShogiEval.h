#pragma once

#include "engine/CShogiEngineKomaType.h"

namespace ShogiEngine {

class Kyokumen;

// Material-only evaluation of the position.
class ShogiEval {
public:
    // Piece values by code; side-1 codes carry the negated value of the side-0 code.
    static constexpr int kKomaValue[kCodeCount] = {
        0,                                              // empty
        87,  232,  257,  369,  444,  569,  642,  15000, // FU KY KE GI KI KA HI OU
        534, 489,  510,  495,  0,    827,  945,         // TO NY NE NG NK UM RY
        -87, -232, -257, -369, -444, -569, -642, -15000, -534, -489, -510, -495, 0, -827, -945,
    };

    // The material of the position from the view of `side`: the pieces on cells 11..109 plus
    // both hands. Adds 1 to the position's evalCount.
    static int eval(Kyokumen& position, int side);

    // The same sum for side 0 without counting an evaluation.
    static int Material(const Kyokumen& position);
};

} // namespace ShogiEngine
