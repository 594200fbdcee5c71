/*
 * Covers the script language from text to playback. parseScript turns text into commands that
 * remember their source line, and ScriptPlayer carries them out through three hooks for stepping,
 * touching and taking shots. The tests put recording hooks in place of a real game, so timing and
 * touches can be counted exactly. Both stages report failure through the same ScriptError, whose
 * line points back into the script.
 */
#include "Script.h"

#include "platform/scene/EventDispatcher.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Desktop;

namespace {

TEST(Script, ReadsEveryCommand) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    ASSERT_TRUE(parseScript("# a comment\n\nwait 1.5\ntap 320 480\npress 1 2\nmove 3 4\n"
                            "release 5 6\ndrag 10 20 30 40\ndrag 1 1 2 2 0.5\nshot title-1\n",
                            commands, error))
        << error.line << ": " << error.message;
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_FLOAT_EQ(commands[0].seconds, 1.5f);
    // The comment and the blank line before it yield no command but still count as lines.
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].kind, ScriptCommand::Kind::Tap);
    EXPECT_FLOAT_EQ(commands[1].from.y, 480.0f);
    EXPECT_FLOAT_EQ(commands[5].to.x, 30.0f);
    EXPECT_FLOAT_EQ(commands[5].seconds, 0.3f); // drag's default time
    EXPECT_FLOAT_EQ(commands[6].seconds, 0.5f);
    EXPECT_EQ(commands[7].name, "title-1");
}

// The cases cover an unknown command, too few and too many arguments, values that are not usable
// numbers, and names that are missing, contain a slash or start with a dot.
TEST(Script, RejectsBadLinesByLineLeavingTheCommands) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"wait 1\nfly 2\n", 2},    {"tap 1\n", 1},      {"tap 1 2 3\n", 1},
        {"wait soon\n", 1},        {"wait -1\n", 1},    {"drag 1 2 3\n", 1},
        {"drag 1 2 3 4 5 6\n", 1}, {"shot\n", 1},       {"shot a/b\n", 1},
        {"shot .hidden\n", 1},     {"move 1 nan\n", 1}, {"wait 1\n\nshot x y\n", 3},
        {"dump ../store\n", 1},    {"dump\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting with one element shows that a failed parse neither clears nor extends the list,
        // even when a good line came before the bad one, as in the first case.
        std::vector<ScriptCommand> commands(1);
        ScriptError error;
        EXPECT_FALSE(parseScript(c.text, commands, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_FALSE(error.message.empty());
        EXPECT_EQ(commands.size(), 1u);
    }
}

// The virtual clock: waits are whole frames of 1/60 s; a drag moves once a frame and ends
// on its end point.
TEST(Script, PlaysOnFixedFrames) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    ASSERT_TRUE(parseScript("wait 0.5\ndrag 0 0 60 0 0.1\nshot x\n", commands, error));
    int frames = 0;
    std::vector<std::pair<int, Platform::Vec2>> touches;
    std::vector<std::string> shots;
    ScriptPlayer::Hooks hooks;
    hooks.step = [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
        ++frames;
    };
    hooks.touch = [&](int phase, const Platform::Vec2& p) { touches.push_back({phase, p}); };
    hooks.shot = [&](const std::string& name, std::string&) {
        shots.push_back(name);
        return true;
    };
    ScriptPlayer player(hooks);
    ASSERT_TRUE(player.play(commands, error));
    // 0.5 s is 30 frames and 0.1 s is 6. Nothing is left over, so the touch down, the touch up and
    // the shot take no frame of their own.
    EXPECT_EQ(frames, 30 + 6);
    ASSERT_EQ(touches.size(), 8u); // began, 6 moves, ended
    EXPECT_EQ(touches.front().first, static_cast<int>(Platform::TouchPhase::Began));
    EXPECT_EQ(touches.back().first, static_cast<int>(Platform::TouchPhase::Ended));
    // 60 units over 6 frames is 10 a frame, and the first move already stands one step along.
    EXPECT_FLOAT_EQ(touches[1].second.x, 10.0f);
    EXPECT_FLOAT_EQ(touches.back().second.x, 60.0f);
    EXPECT_EQ(shots, std::vector<std::string>{"x"});
}

TEST(Script, AFailedShotStopsTheRunAtItsLine) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    ASSERT_TRUE(parseScript("shot a\nshot b\nshot c\n", commands, error));
    int shots = 0;
    ScriptPlayer::Hooks hooks;
    hooks.step = [](float) {};
    hooks.touch = [](int, const Platform::Vec2&) {};
    // The reason is filled in on every call, yet only the return value decides: the first shot
    // sets it and the run still goes on.
    hooks.shot = [&](const std::string& name, std::string& reason) {
        ++shots;
        reason = "cannot write " + name;
        return name != "b";
    };
    ScriptPlayer player(hooks);
    EXPECT_FALSE(player.play(commands, error));
    EXPECT_EQ(error.line, 2);
    // The hook ran for a and b; c was never reached.
    EXPECT_EQ(shots, 2);
}

} // namespace
