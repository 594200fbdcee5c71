#pragma once

#include "platform/base/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace Desktop {

// One line of a scripted run. Points are design units, y up; times are seconds.
//     wait SECONDS              advance game time
//     tap X Y                   press and release at one point
//     press X Y | move X Y | release X Y
//     drag X1 Y1 X2 Y2 [SECONDS]  press, move there over the time (0.3 s unless given), release
//     shot NAME                 write NAME.png of the current frame into the shots folder
//     dump NAME                 write NAME.txt, what is on screen (see platform/scene/SceneDump.h),
//     there too # comment
struct ScriptCommand {
    enum class Kind { Wait, Tap, Press, Move, Release, Drag, Shot, Dump };
    Kind kind = Kind::Wait;
    Platform::Vec2 from;
    Platform::Vec2 to;
    float seconds = 0.0f;
    std::string name; // shot, dump: a plain file name, without ".png" or ".txt"
    int line = 0;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads the script file at `path` into `text`. False with `error` saying why when the path is
// a folder, is missing, or cannot be read to its end.
[[nodiscard]] bool readScriptFile(const std::string& path, std::string& text, std::string& error);

// Reads a whole script before anything runs, so a bad line stops the run before it starts.
// False with the line and the reason for an unknown command, a missing or extra argument, a
// number that does not read, a negative time, or a shot name that is not a plain file name
// (letters, digits, '-', '_', '.'; not starting with '.').
[[nodiscard]] bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands,
                               ScriptError& error);

// Plays a script on a virtual clock of fixed frames, so a run is the same every time and
// takes no real time.
class ScriptPlayer {
public:
    static constexpr float kFrameSec = 1.0f / 60.0f;

    struct Hooks {
        std::function<void(float dt)> step;
        std::function<void(int phase, const Platform::Vec2& point)> touch; // TouchPhase value
        std::function<bool(const std::string& name, std::string& error)> shot;
        std::function<bool(const std::string& name, std::string& error)> dump;
        // Asked before every frame: true ends the run there (the window was closed, or the
        // process was asked to end). May be empty.
        std::function<bool()> quit;
    };

    explicit ScriptPlayer(Hooks hooks) : m_hooks(std::move(hooks)) {}

    // Runs the commands in order; false with the failing line when a shot cannot be written.
    // A quit ends the run early with true; quitted() then says so.
    [[nodiscard]] bool play(const std::vector<ScriptCommand>& commands, ScriptError& error);
    bool quitted() const { return m_quitted; }

private:
    void frames(int count);
    // One frame, unless a quit came first.
    bool step();
    Hooks m_hooks;
    bool m_quitted = false;
};

} // namespace Desktop
