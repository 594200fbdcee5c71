#pragma once

#include "DesktopOptions.h"
#include "scenes/AppDelegate.h"

namespace Desktop {

// Starts the game scene at once with the command line's choices instead of the title: the
// same start-up as the game's delegate (the start counted with its cross-promotion request,
// screen geometry, scene factories, the stored sound switches), then a new game. An interrupted
// game in the store is discarded first, as the title does when the player chooses a new game.
// Leaving the game leads to the title.
class DirectGameDelegate : public AppDelegate {
public:
    DirectGameDelegate(const DirectGame& game, const PirotanShogi::CpuTurnTiming& timing)
        : AppDelegate(timing), m_game(game) {}
    bool applicationDidFinishLaunching() override;

private:
    DirectGame m_game;
};

} // namespace Desktop
