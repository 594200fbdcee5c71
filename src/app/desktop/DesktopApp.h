#pragma once

#include "DesktopOptions.h"

namespace Desktop {

// Runs the desktop game with its options: the window (or none, for a script on a machine
// without a display), sound, the registered game or the asset gallery, then either the
// real-time loop until the window closes or the script on its virtual clock. Returns the
// process exit code: 0, or 1 with the reason on standard error.
int runDesktop(const DesktopOptions& options);

} // namespace Desktop
