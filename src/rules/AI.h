#pragma once

#include <vector>

#include "core/Point.h"

namespace PirotanShogi {

class Shogi;

// The CPU opponent as the game flow sees it: asks the search engine for the next move and
// hands it back as board points. Every level plays through the engine, which takes its depth
// from the level setting.
class AI {
public:
    // `shogi` is owned by the game scene, which also owns this object.
    explicit AI(Shogi& shogi) : m_shogi(&shogi) {}
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    // Records the level and the CPU's side; the search does not depend on them.
    void Initialize(int level_, bool isSente_, bool resume);

    // Appends the CPU's move to `moves`: the origin ((-1, -1) for a drop), then the
    // destination, and returns true. The engine rebuilds its position from its own move list;
    // its `bestTe` then says whether the move is a drop, which kind and whether it promotes.
    // Returns false with nothing appended when the engine has no move: its `result` then says
    // whether the side to move has lost (1) or can take the king (2).
    bool Think(std::vector<Point>& moves);

    int level = 0;
    bool isSente = false;

private:
    // The board model of the same game; not used by the search itself.
    Shogi* m_shogi;
};

} // namespace PirotanShogi
