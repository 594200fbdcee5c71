#pragma once

namespace PirotanShogi {

// Where the board model stores the unfinished game after every ply. The stored-game manager
// implements it; the board model only passes the new turn counter.
class ISuspendStore {
public:
    virtual ~ISuspendStore() = default;
    virtual void suspendGame(int turn) = 0;
};

} // namespace PirotanShogi
