/*
 * Picks a move by weighted chance instead of searching. Choose generates the moves and drops, sets
 * king captures aside, splits the others into captures and quiet moves, and lets Dice decide
 * between the groups and within one. The dice start from a hash of position, side and seed, and no
 * state outlives the call, so equal input gives an equal answer.
 */
#include "rules/FirstCpu.h"

#include <vector>

#include "core/PieceCode.h"
#include "engine/MoveGenerator.h"

namespace PirotanShogi::FirstCpu {

namespace {

using ShogiEngine::Kyokumen;
using ShogiEngine::MoveGenerator;
using ShogiEngine::Te;

uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15u;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

// One number for the squares, the hands and the side to move (FNV-1a over the codes).
uint64_t PositionKey(const Kyokumen& pos, int side) {
    uint64_t key = 1469598103934665603u;
    // The cast to 32 bits keeps a negative code from filling the upper half of the key with ones.
    auto add = [&key](int32_t value) {
        key ^= static_cast<uint32_t>(value);
        key *= 1099511628211u;
    };
    for (int32_t code : pos.board) {
        add(code);
    }
    for (const auto& hand : pos.haveKoma) {
        for (int32_t count : hand) {
            add(count);
        }
    }
    add(side);
    return key;
}

// The dice of one choice: the same position and seed give the same throws.
class Dice {
public:
    Dice(uint64_t key, uint32_t seed) : m_state(Mix(key ^ (uint64_t{seed} << 17))) {}
    // 0 .. n-1, n > 0.
    int Below(int n) {
        m_state = Mix(m_state);
        return static_cast<int>(m_state % static_cast<uint64_t>(n));
    }
    bool Percent(int percent) { return Below(100) < percent; }

private:
    uint64_t m_state;
};

bool TakesKing(int side, const Te& te) {
    return te.utu == 0 && PieceCode::IsOfSide(1 - side, te.capture) &&
           PieceCode::OwnCode(te.capture) == PieceCode::kKing;
}

} // namespace

ShogiEngine::SearchOutcome Choose(const Kyokumen& position, int side, uint32_t seed,
                                  const std::function<bool(const Te&)>& allowed) {
    // A copy, because `allowed` may move pieces on the engine's own position, which `position` may
    // refer to.
    const Kyokumen pos = position;
    std::vector<Te> all(MoveGenerator::kMaxMoves);
    int count = 0;
    MoveGenerator::GenerateMove(pos.board, side, count, all.data());
    MoveGenerator::GenerateUtu(pos, side, count, all.data());

    // The moves it may play, sorted into captures and the rest; a king capture aside.
    bool kingThere = false;
    std::vector<Te> captures;
    std::vector<Te> quiet;
    for (int i = 0; i < count; ++i) {
        const Te& te = all[i];
        if (TakesKing(side, te)) {
            kingThere = true;
        } else if (!allowed || allowed(te)) {
            (te.capture != 0 ? captures : quiet).push_back(te);
        }
    }

    ShogiEngine::SearchOutcome outcome;
    Dice dice(PositionKey(pos, side), seed);
    // With no other move the king is taken whatever the throw; otherwise it is left alone in 70 of
    // 100 cases.
    if (kingThere && (dice.Percent(kTakesKingPercent) || (captures.empty() && quiet.empty()))) {
        outcome.result = ShogiEngine::SideToMoveWins;
        return outcome;
    }
    if (captures.empty() && quiet.empty()) {
        outcome.result = ShogiEngine::SideToMoveLoses;
        return outcome;
    }
    // A throw is made only when both groups have moves. With 2 captures and 15 quiet moves, each
    // capture has a 12.5 percent chance and each quiet move 5.
    const bool capture = !captures.empty() && (quiet.empty() || dice.Percent(kCapturesPercent));
    const std::vector<Te>& from = capture ? captures : quiet;
    outcome.found = true;
    outcome.best = from[static_cast<size_t>(dice.Below(static_cast<int>(from.size())))];
    return outcome;
}

} // namespace PirotanShogi::FirstCpu
