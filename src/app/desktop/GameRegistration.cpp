// The desktop game starts as the phone app does: through the game's application delegate.
#include "platform/Application.h"
#include "scenes/AppDelegate.h"

#include <memory>

static const Platform::ApplicationRegistration registration(
    [] { return std::make_unique<AppDelegate>(); });
