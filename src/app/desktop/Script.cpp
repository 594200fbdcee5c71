/*
 * Turns the text of a script into checked commands and plays them through hooks. The text is read
 * whole, then parsed into commands that each keep their line number, and nothing is handed over
 * unless the whole script is good. While playing, time passes only in waits and drags, one fixed
 * frame a step, and touches go out between the frames. A quit answer, once seen, is remembered and
 * ends the frames and the commands after it.
 */
#include "Script.h"

#include "platform/scene/EventDispatcher.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace Desktop {

namespace {

// strtof stops at the first character it cannot use, so the word counts only when that is its end:
// "12px" fails. An empty word ends at once too and needs its own test. "inf", "nan" and
// overflowing numbers such as 1e99 are refused by the finite test.
bool readNumber(const std::string& word, float& value) {
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(value);
}

// The name becomes part of a file name in the shots folder, so path separators are refused, and
// the ban on a leading dot rules out "..".
bool plainFileName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // On some systems a folder opens like a file and fails only when read, so it is caught first.
    // The error-code form does not throw; a missing path passes here and is reported by the open
    // below.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read the script " + path + ": it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read the script " + path + ": a read failed";
        return false;
    }
    return true;
}

bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands,
                 ScriptError& error) {
    using Kind = ScriptCommand::Kind;
    struct Form {
        Kind kind;
        size_t numbers;      // required numbers
        size_t optional = 0; // further numbers allowed
    };
    // The counts of shot and dump are not used: both take a name and are handled before the
    // numbers are counted.
    static const std::map<std::string, Form> forms = {
        {"wait", {Kind::Wait, 1}}, {"tap", {Kind::Tap, 2}},         {"press", {Kind::Press, 2}},
        {"move", {Kind::Move, 2}}, {"release", {Kind::Release, 2}}, {"drag", {Kind::Drag, 4, 1}},
        {"shot", {Kind::Shot, 0}}, {"dump", {Kind::Dump, 0}},
    };
    // Filled apart and moved out at the end, so a bad line leaves the caller's commands as they
    // were.
    std::vector<ScriptCommand> result;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) {
        error.line = number;
        error.message = message;
        return false;
    };
    while (std::getline(in, line)) {
        // Blank and comment lines count as well, so an error names the line an editor shows.
        ++number;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        // A comment is known only by the first word of a line: in "wait 1 # pause" the rest counts
        // as arguments, and the line is refused.
        if (w.empty() || w[0][0] == '#') {
            continue;
        }
        const auto form = forms.find(w[0]);
        if (form == forms.end()) {
            return fail("unknown command '" + w[0] + "'");
        }
        ScriptCommand c;
        c.kind = form->second.kind;
        c.line = number;
        const size_t given = w.size() - 1;
        if (c.kind == Kind::Shot || c.kind == Kind::Dump) {
            if (given != 1) {
                return fail(w[0] + " needs one name");
            }
            if (!plainFileName(w[1])) {
                return fail(w[0] + " name '" + w[1] + "' is not a plain file name");
            }
            c.name = w[1];
            result.push_back(c);
            continue;
        }
        if (given < form->second.numbers || given > form->second.numbers + form->second.optional) {
            return fail(w[0] + " takes " + std::to_string(form->second.numbers) +
                        (form->second.optional > 0
                             ? " or " + std::to_string(form->second.numbers + form->second.optional)
                             : std::string()) +
                        " numbers");
        }
        std::vector<float> v(given);
        for (size_t i = 0; i < given; ++i) {
            if (!readNumber(w[i + 1], v[i])) {
                return fail("'" + w[i + 1] + "' is not a number");
            }
        }
        switch (c.kind) {
        case Kind::Wait:
            c.seconds = v[0];
            break;
        case Kind::Drag:
            c.from = {v[0], v[1]};
            c.to = {v[2], v[3]};
            c.seconds = given == 5 ? v[4] : 0.3f;
            break;
        default:
            c.from = c.to = {v[0], v[1]};
            break;
        }
        // Where a time is given it is the last word, so the message can quote it; commands without
        // one keep 0 and pass. The upper end makes 216000 frames, well within an int.
        if (c.seconds < 0.0f || c.seconds > 3600.0f) {
            return fail("time " + w.back() + " is out of range (0 to 3600 seconds)");
        }
        result.push_back(c);
    }
    commands = std::move(result);
    return true;
}

bool ScriptPlayer::step() {
    if (!m_quitted && m_hooks.quit && m_hooks.quit()) {
        m_quitted = true;
    }
    if (m_quitted) {
        return false;
    }
    m_hooks.step(kFrameSec);
    return true;
}

void ScriptPlayer::frames(int count) {
    for (int i = 0; i < count && step(); ++i) {
    }
}

bool ScriptPlayer::play(const std::vector<ScriptCommand>& commands, ScriptError& error) {
    using Kind = ScriptCommand::Kind;
    using Platform::TouchPhase;
    auto touch = [&](TouchPhase phase, const Platform::Vec2& p) {
        m_hooks.touch(static_cast<int>(phase), p);
    };
    for (const ScriptCommand& c : commands) {
        if (m_quitted) {
            break;
        }
        switch (c.kind) {
        case Kind::Wait:
            // Rounded to the nearest frame: 0.01 s is 0.6 of a frame and runs one, 0.008 s is 0.48
            // and runs none.
            frames(static_cast<int>(std::lround(c.seconds / kFrameSec)));
            break;
        case Kind::Tap:
            // Both phases go out with no frame between them; game time moves on only with a later
            // wait or drag.
            touch(TouchPhase::Began, c.from);
            touch(TouchPhase::Ended, c.from);
            break;
        case Kind::Press:
            touch(TouchPhase::Began, c.from);
            break;
        case Kind::Move:
            touch(TouchPhase::Moved, c.from);
            break;
        case Kind::Release:
            touch(TouchPhase::Ended, c.from);
            break;
        case Kind::Drag: {
            // One move a frame along the line, the last one on the end point.
            const int n = std::max(1, static_cast<int>(std::lround(c.seconds / kFrameSec)));
            touch(TouchPhase::Began, c.from);
            for (int i = 1; i <= n; ++i) {
                const float f = static_cast<float>(i) / static_cast<float>(n);
                // Sent before the frame, so that the frame already has the new point. The default
                // 0.3 s gives 18 moves; 0 s still gives one, straight to the end point.
                touch(TouchPhase::Moved, c.from + (c.to - c.from) * f);
                if (!step()) {
                    break;
                }
            }
            // Sent after a quit too, so that the touch begun above does not stay down.
            touch(TouchPhase::Ended, c.to);
            break;
        }
        case Kind::Shot:
        case Kind::Dump: {
            std::string reason;
            const auto& hook = c.kind == Kind::Shot ? m_hooks.shot : m_hooks.dump;
            if (!hook || !hook(c.name, reason)) {
                if (reason.empty()) {
                    reason = "nothing can be written here";
                }
                error.line = c.line;
                error.message = reason;
                return false;
            }
            break;
        }
        }
    }
    return true;
}

} // namespace Desktop
