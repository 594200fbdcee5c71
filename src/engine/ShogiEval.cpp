/*
 * Adds up fixed piece values over the board and both hands from side 0's view, and flips the sign
 * for side 1.
 */
#include "engine/ShogiEval.h"

#include "engine/Kyokumen.h"

namespace ShogiEngine {

constexpr int ShogiEval::kKomaValue[kCodeCount];

int ShogiEval::Material(const Kyokumen& k) {
    int sum = 0;
    for (int i = 11; i <= 109; ++i) {
        const int code = k.board[i];
        if (code > 0 && code < kCodeCount) {
            // Side 1's entries are negative, so one addition serves both sides: pawns give 87 or
            // -87.
            sum += kKomaValue[code];
        }
    }
    for (int kind = 1; kind <= 7; ++kind) {
        if (k.haveKoma[0][kind] > 0) {
            sum += k.haveKoma[0][kind] * kKomaValue[kind];
        }
        if (k.haveKoma[1][kind] > 0) {
            sum -= k.haveKoma[1][kind] * kKomaValue[kind];
        }
    }
    return sum;
}

int ShogiEval::eval(Kyokumen& position, int side) {
    const int sum = Material(position);
    ++position.evalCount;
    return side == 0 ? sum : -sum;
}

} // namespace ShogiEngine
