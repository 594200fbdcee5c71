#pragma once

#include "core/GameSetup.h"

namespace PirotanShogi {

// Where the board model stores the unfinished game after every ply. The stored-game manager
// implements it; the board model passes the game's set-up and the new turn counter.
class ISuspendStore {
public:
    virtual ~ISuspendStore() = default;
    virtual void suspendGame(const GameSetup& setup, int turn) = 0;
};

} // namespace PirotanShogi
