/*
 * Starts the desktop game as a child process with command-line options, waits for it to end, and
 * judges it from outside: by its exit status, its standard error and the files it leaves behind.
 * Each test works in its own temporary folder, where writeScript puts the script the game is to
 * play, if the test needs one. runShogi returns only once the child has ended, so shots and dumps
 * are read after it. The checks run from the exit status to the pictures or text, and most print
 * the child's errors when they fail.
 */
#include "platform/resources/Image.h"
#include "support/TempDir.h"

#include "DesktopChild.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TestSupport::TempDir;

// The exit code stays -1 when the child could not be started or did not exit by itself, which no
// test takes for one of the expected statuses 0, 1 or 2.
struct Outcome {
    int exitCode = -1;
    std::string errors; // standard error
};

// Runs the desktop game and waits for it.
Outcome runShogi(const std::vector<std::string>& args, const TempDir& dir) {
    const std::string errPath = dir.path() + "/stderr.txt";
    Outcome run;
    const pid_t pid = DesktopTesting::startDesktopGame(args, errPath);
    if (pid > 0) {
        int status = 0;
        // Blocks until the child has ended, so its error file and its shots are complete when they
        // are read.
        waitpid(pid, &status, 0);
        // WEXITSTATUS means something only after a normal exit; a child ended by a signal gives -1
        // instead.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream err(errPath);
    std::stringstream text;
    // A missing or empty error file puts nothing into the text, so errors is then "".
    text << err.rdbuf();
    run.errors = text.str();
    return run;
}

std::string writeScript(const TempDir& dir, const std::string& text) {
    const std::string path = dir.path() + "/script.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game is started on it. A second call for the same folder replaces the
    // script.
    std::ofstream(path) << text;
    return path;
}

struct Picture {
    int width = 0, height = 0;
    // Four bytes a pixel, width * height * 4 in all.
    std::vector<uint8_t> rgba;
};

// Returns false and leaves the picture as it was when the file is missing or cannot be decoded.
bool loadPicture(const std::string& path, Picture& picture) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for four channels whatever the file holds, so the pixel loops can step by 4; n
    // receives the file's own channel count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (data == nullptr) {
        return false;
    }
    picture.width = w;
    picture.height = h;
    // The cast comes first so that the whole product is computed as size_t. The pixels are copied
    // because stb_image's buffer is freed on the next line.
    picture.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

TEST(DesktopRun, GalleryScriptWritesTwoDifferentShots) {
    TempDir dir;
    const std::string script = writeScript(dir, "# open the gallery, look, turn a page\n"
                                                "wait 0.5\n"
                                                "shot first\n"
                                                "tap 500 480\n"
                                                "wait 0.1\n"
                                                "shot second\n");
    const Outcome run = runShogi({"--gallery", "--script", script, "--shots", dir.path() + "/shots",
                                  "--data-dir", dir.path() + "/data"},
                                 dir);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Picture first, second;
    ASSERT_TRUE(loadPicture(dir.path() + "/shots/first.png", first)) << run.errors;
    ASSERT_TRUE(loadPicture(dir.path() + "/shots/second.png", second)) << run.errors;
    // Full design resolution of the default 640 x 960 frame.
    EXPECT_EQ(first.width, 640);
    EXPECT_EQ(first.height, 960);
    // The loop below indexes both pictures by the size of the first, so unequal sizes must end the
    // test here.
    ASSERT_EQ(first.rgba.size(), second.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.rgba.size(); i += 4) {
        // A pixel adds 1 when its red, green or blue differs, however slightly; alpha is left out.
        differing += first.rgba[i] != second.rgba[i] || first.rgba[i + 1] != second.rgba[i + 1] ||
                     first.rgba[i + 2] != second.rgba[i + 2];
    }
    // More than a twentieth of the pixels must differ: 640 * 960 = 614400 pixels, so over 30720. A
    // small change such as a pressed button is not meant to pass for a new page.
    EXPECT_GT(differing, first.rgba.size() / 4 / 20) << "the tap did not turn the page";
}

// A phone frame smaller than the design uses the half-size pictures under the fixed-width
// policy: the shot is the visible design area, 640 wide.
TEST(DesktopRun, FrameSizeSetsTheVisibleArea) {
    TempDir dir;
    const std::string script = writeScript(dir, "shot small\n");
    const Outcome run = runShogi({"--gallery", "--frame", "480x800", "--script", script, "--shots",
                                  dir.path(), "--data-dir", dir.path()},
                                 dir);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Picture shot;
    ASSERT_TRUE(loadPicture(dir.path() + "/small.png", shot));
    EXPECT_EQ(shot.width, 640);
    // 480 / 640 is 0.75 frame pixels to a design unit, and 800 / 0.75 = 1066.67 comes out as 1067.
    EXPECT_EQ(shot.height, 1067); // 800 / (480 / 640)
}

// A bad line stops the run before it starts, names its line, and exits non-zero; nothing
// of the lines before it has run.
TEST(DesktopRun, BadScriptLineExitsNamingTheLine) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"shot before\n# fine so far\njump 1 2\n", "script.txt:3: unknown command 'jump'"},
        {"wait 1\ntap 10\n", "script.txt:2:"},
        {"shot ../outside\n", "script.txt:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        const std::string script = writeScript(dir, c.script);
        const Outcome run = runShogi(
            {"--gallery", "--script", script, "--shots", dir.path(), "--data-dir", dir.path()},
            dir);
        EXPECT_NE(run.exitCode, 0);
        // This also catches a child that never ran: its -1 passes the check above, but its errors
        // lack the expected text.
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << run.errors;
        // Only the first case has a "shot before" line, so it is the one that proves the script is
        // checked whole before any of it is played.
        EXPECT_FALSE(fs::exists(dir.path() + "/before.png"));
    }
}

// A script that is a folder or cannot be read stops the run the same way.
TEST(DesktopRun, UnreadableScriptExitsWithAMessage) {
    TempDir dir;
    // The folder comes first because on Linux opening a folder for reading can succeed and only
    // the read fails, unlike a missing file, which fails to open.
    for (const std::string& script : {dir.path(), dir.path() + "/missing.txt"}) {
        const Outcome run = runShogi(
            {"--gallery", "--script", script, "--shots", dir.path(), "--data-dir", dir.path()},
            dir);
        EXPECT_EQ(run.exitCode, 1) << script;
        EXPECT_NE(run.errors.find("shogi: cannot read the script " + script), std::string::npos)
            << run.errors;
    }
}

// The game options open a new game at once with those choices, in place of the title.
TEST(DesktopRun, GameOptionsOpenThatGameAtOnce) {
    TempDir dir;
    const std::string script = writeScript(dir, "wait 6.5\ndump game\n");
    const Outcome run = runShogi({"--board", "5x6", "--players", "2", "--script", script, "--shots",
                                  dir.path(), "--data-dir", dir.path()},
                                 dir);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::ifstream in(dir.path() + "/game.txt");
    std::stringstream dump;
    dump << in.rdbuf();
    // The board picture's name carries the size given as 5x6.
    EXPECT_NE(dump.str().find("5_6.png"), std::string::npos) << dump.str();
    // Two players: a menu button for each.
    size_t buttons = 0;
    // The search goes on one character past each hit. str() returns a new copy every time, so the
    // position is kept as an index, which is valid in each copy.
    for (size_t at = dump.str().find("menu1.png"); at != std::string::npos;
         at = dump.str().find("menu1.png", at + 1)) {
        ++buttons;
    }
    EXPECT_EQ(buttons, 2u) << dump.str();
}

TEST(DesktopRun, BadGameOptionValueShowsUsage) {
    // "nan" has a case of its own beside "soon" because the standard number parsers accept it as a
    // number, so a check for unparsable text alone would let it through.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--board", "3x3"},    {"--players", "3"},      {"--first", "both"},   {"--level", "9"},
        {"--cpu-limit", "-1"}, {"--cpu-limit", "soon"}, {"--cpu-limit", "nan"}};
    for (const auto& [option, value] : cases) {
        SCOPED_TRACE(option);
        TempDir dir;
        const Outcome run = runShogi({option, value}, dir);
        EXPECT_EQ(run.exitCode, 2);
        // Both the option and the refused value must be named: for --board 3x3 the errors hold
        // "--board takes" and "'3x3'".
        EXPECT_NE(run.errors.find(option + " takes"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("'" + value + "'"), std::string::npos) << run.errors;
    }
}

// Every run ends with the frame line; --realtime plays a script on the wall clock and needs
// one.
TEST(DesktopRun, ARealtimeScriptEndsWithTheFrameLine) {
    TempDir dir;
    const std::string script = writeScript(dir, "wait 0.5\n");
    const Outcome run = runShogi({"--realtime", "--cpu-limit", "0", "--script", script, "--shots",
                                  dir.path(), "--data-dir", dir.path()},
                                 dir);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Half a second of script is 30 frames at 60 a second. The longest frame and the slow-frame
    // count depend on the machine, so only the words around them are checked.
    EXPECT_NE(run.errors.find("frames 30, longest frame "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(" ms, frames over 50 ms "), std::string::npos) << run.errors;

    // Without a script the option is refused as a usage error, with status 2 rather than the 1 of
    // an unreadable script.
    const Outcome alone = runShogi({"--realtime"}, dir);
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.errors.find("--realtime plays a --script"), std::string::npos) << alone.errors;
}

TEST(DesktopRun, UnknownOptionShowsUsage) {
    TempDir dir;
    const Outcome run = runShogi({"--fast"}, dir);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("unknown option '--fast'"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("usage:"), std::string::npos);
}

} // namespace
