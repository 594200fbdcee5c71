/*
 * Starts the game executable as a child process with a chosen environment and redirected output,
 * and returns without waiting for it. The caller has to collect the child with waitpid.
 */
#include "DesktopChild.h"

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace DesktopTesting {

pid_t startDesktopGame(const std::vector<std::string>& args, const std::string& errorFile) {
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Inherited values of the two driver variables are left out, so the dummy entries are the
        // only ones the child sees.
        if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) {
            env.push_back(entry);
        }
    }
    std::vector<std::string> argv = {SHOGI_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    // These arrays point into the strings of argv and env, which must not change until the spawn
    // is done.
    std::vector<char*> cargv, cenv;
    for (std::string& a : argv) {
        cargv.push_back(a.data());
    }
    cargv.push_back(nullptr);
    for (std::string& e : env) {
        cenv.push_back(e.data());
    }
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = -1;
    // posix_spawn reports failure through its return value, and pid is then not dependable, so it
    // is set back to -1.
    if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace DesktopTesting
