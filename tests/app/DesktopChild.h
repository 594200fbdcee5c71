#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace DesktopTesting {

// Starts the desktop game with `args` and the dummy video and audio drivers (no display, no
// sound device needed), its standard output going nowhere and its standard error into
// `errorFile` (nowhere when empty). The process id, or -1.
pid_t startDesktopGame(const std::vector<std::string>& args, const std::string& errorFile = "");

} // namespace DesktopTesting
