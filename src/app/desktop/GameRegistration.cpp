// The desktop game starts as the phone app does: through the game's application delegate;
// with a game chosen on the command line, straight into that game.
#include "DesktopOptions.h"
#include "DirectGame.h"
#include "game/CpuTurnTiming.h"
#include "platform/base/Log.h"
#include "platform/scene/Application.h"
#include "scenes/AppDelegate.h"

#include <memory>

static const Platform::ApplicationRegistration
    registration([]() -> std::unique_ptr<Platform::ApplicationDelegate> {
        const Desktop::DesktopOptions& options = Desktop::currentOptions();
        // A script on its virtual clock waits in the frame for the CPU's answer, so that every
        // run is the same; on the wall clock the frames go on while the CPU thinks.
        PirotanShogi::CpuTurnTiming timing;
        timing.limitSec = options.cpuLimitSec;
        timing.waitInFrame = !options.scriptFile.empty() && !options.realtime;
        // The same goes for the first CPU's choices: its seeds are counted, not drawn.
        timing.countedSeeds = timing.waitInFrame;
        const Desktop::DirectGame& game = options.game;
        if (game.requested) {
            return std::make_unique<Desktop::DirectGameDelegate>(game, timing);
        }
        return std::make_unique<AppDelegate>(timing);
    });
