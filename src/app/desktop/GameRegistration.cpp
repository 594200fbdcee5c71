// The desktop game starts as the phone app does: through the game's application delegate;
// with a game chosen on the command line, straight into that game.
#include "DesktopOptions.h"
#include "DirectGame.h"
#include "platform/base/Log.h"
#include "platform/scene/Application.h"
#include "scenes/AppDelegate.h"

#include <memory>

static const Platform::ApplicationRegistration
    registration([]() -> std::unique_ptr<Platform::ApplicationDelegate> {
        const Desktop::DirectGame& game = Desktop::currentOptions().game;
        if (game.requested) {
            return std::make_unique<Desktop::DirectGameDelegate>(game);
        }
        return std::make_unique<AppDelegate>();
    });
