#pragma once

#include <string>
#include <vector>

namespace PirotanShogi {

class IKifuView;
class Shogi;

// The game record as the game scene uses it: a copy of the engine's move list, a position in
// it, and the refill of the board model from the engine. Used to set up every game (new or
// resumed), to step through a finished game and to take back the last two plies. The
// position is always rebuilt by replaying the recorded moves from the start in the engine;
// the board model never replays moves itself.
class KifuPlayer {
public:
    KifuPlayer() = default;
    KifuPlayer(const KifuPlayer&) = delete;
    KifuPlayer& operator=(const KifuPlayer&) = delete;

    // Copies the engine's move list and points at its last move. Both objects are owned by
    // the game scene and outlive every use of this record; call this before each use.
    void Initialize(Shogi& shogi, IKifuView& view);

    // Rebuilds the board model for the current index: the engine replays the first
    // currentIndex + 1 moves, the squares and both hands are copied from the engine position,
    // the last move's destination is marked (nothing at the start position), and the view
    // redraws. Turn and result are not touched.
    void Sync();

    int GetLastIndex() const { return static_cast<int>(moves.size()) - 1; }
    bool IsFirstIndex() const { return currentIndex <= 0; }
    bool IsLastIndex() const { return currentIndex >= GetLastIndex(); }

    // One ply forward or back, moving the board model's ply counter along; false at the ends.
    bool Next();
    bool Prev();

    // More than one move is recorded.
    bool CanRetract() const { return moves.size() > 1; }
    // Takes back the last two plies (the player's move and the reply) and shortens the
    // engine's move list to match. False with fewer than two moves.
    bool Retract();

    std::vector<std::string> moves;
    int currentIndex = 0; // index of the last move shown; -1 is the start position

private:
    // Both owned by the game scene; set by Initialize, valid while the scene lives.
    Shogi* m_shogi = nullptr;
    IKifuView* m_view = nullptr;
};

} // namespace PirotanShogi
