#pragma once

namespace PirotanShogi {

// How the CPU's turns (and the hint's searches) meet the clock; the app chooses it for the run
// and the game scene hands it to them.
struct CpuTurnTiming {
    // The CPU's move comes at most this long after its turn began, on the wall clock: a
    // search still out by then is stopped and the move of its deepest completed depth is
    // played. 0: no limit (the level's move however long it takes).
    double limitSec = 8.0;
    // When the move is due and the answer is not in, the frame waits for it. Right for a
    // virtual clock (tests, scripted runs), whose frames take no time of their own; on the
    // wall clock the frames go on instead and a thinking sign shows.
    bool waitInFrame = true;
    // The first CPU's seeds of new games are counted 1, 2, ... instead of drawn, so that a run
    // on a virtual clock plays the same way each time.
    bool countedSeeds = false;
};

} // namespace PirotanShogi
