// The real desktop game: it starts at the title laid out for its frame, and killed in the
// middle of a game and started again on the same data folder it continues where it stood.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "DesktopChild.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using TestSupport::TempDir;

// Starts the game on a script, its shots and data in `dir`; the process id, or -1.
pid_t startShogi(const std::string& script, const TempDir& dir,
                 const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--script", script,       "--shots",
                                     dir.path(), "--data-dir", dir.path() + "/data"};
    args.insert(args.end(), more.begin(), more.end());
    return DesktopTesting::startDesktopGame(args);
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The pieces on the board and in the hands, with the hand counts.
std::multiset<std::string> position(const std::vector<std::string>& dump) {
    std::multiset<std::string> pieces;
    for (const std::string& line : dump) {
        if (line.rfind("sprite sgl", 0) == 0 || line.rfind("label ", 0) == 0) {
            pieces.insert(line);
        }
    }
    return pieces;
}

bool contains(const std::vector<std::string>& dump, const std::string& prefix) {
    for (const std::string& line : dump) {
        if (line.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Design units of a 640 x 960 frame: the title's start button, the mode selection's
// one-player button and OK; on the 4 x 4 board the bottom row is at y 331 and the squares
// are 140 apart.
const char* kPlayScript = R"(wait 0.5
tap 320 270
wait 2.5
tap 320 749
wait 0.5
dump settings
tap 320 418
wait 8
dump start
drag 530 331 530 471
wait 6
drag 111 331 111 471
wait 6
dump before
# Long enough for the test to kill the game here.
wait 3000
)";

const char* kResumeScript = R"(wait 0.5
dump title
tap 320 290
wait 9
dump after
)";

// A 4 x 4 game against the CPU resigned at once through the menu (640 x 960 design units).
const char* kResignScript = R"(wait 7
tap 60 78
wait 1
tap 320 595
wait 1
tap 233 400
# The frame that takes the answer ends the game.
wait 0.05
dump resigned
# Long enough for the test to end the game here.
wait 3000
dump late
)";

// The game ended by a signal right after a resignation: the record is already written, and
// the title offers nothing to continue. SIGTERM and SIGINT end a scripted run as they end a
// windowed one, by the game's own way out; SIGKILL gives it no chance at all.
TEST(DesktopGame, EndedRightAfterAResignationTheGameIsRecorded) {
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const pid_t pid =
            startShogi(dir.write("resign.txt", kResignScript), dir, {"--board", "4x4"});
        ASSERT_GT(pid, 0);
        const std::string resigned = dir.path() + "/resigned.txt";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int status = 0;
        while (!fs::exists(resigned) && std::chrono::steady_clock::now() < deadline) {
            ASSERT_NE(waitpid(pid, &status, WNOHANG), pid) << "the game ended by itself";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(pid, signal);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (signal == SIGKILL) {
            ASSERT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        ASSERT_TRUE(fs::exists(resigned));
        EXPECT_FALSE(fs::exists(dir.path() + "/late.txt")) << "the script ran on to its end";
        size_t records = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir.path() + "/data/kifu", ec)) {
            records += entry.path().extension() == ".kifu";
        }
        EXPECT_EQ(records, 1u);

        const pid_t again = startShogi(dir.write("title.txt", "wait 0.5\ndump title\n"), dir);
        ASSERT_GT(again, 0);
        ASSERT_EQ(waitpid(again, &status, 0), again);
        const std::vector<std::string> title = readLines(dir.path() + "/title.txt");
        ASSERT_FALSE(title.empty());
        EXPECT_FALSE(contains(title, "button images/title/button/continue1.png"));
    }
}

// The frame decides the visible design area, so the start button stays 210 units below the
// centre and the gear 34 units in from the corner, whatever the window.
TEST(DesktopGame, StartsAtTheTitleLaidOutForTheFrame) {
    struct Case {
        const char* frame;
        float w, h;
    };
    const Case cases[] = {{"640x960", 640, 960},
                          {"1080x1920", 640, 1920 / 1.6875f},
                          {"480x800", 640, 800 / 0.75f},
                          {"768x1024", 720, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        TempDir dir;
        const pid_t pid =
            startShogi(dir.write("title.txt", "wait 0.5\ndump title\n"), dir, {"--frame", c.frame});
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::vector<std::string> dump = readLines(dir.path() + "/title.txt");
        char start[96], gear[96];
        std::snprintf(start, sizeof start, "button images/title/button/start1.png %.1f %.1f",
                      c.w / 2, c.h / 2 - 210);
        std::snprintf(gear, sizeof gear, "button support/setting_w.png %.1f %.1f", c.w - 34,
                      static_cast<float>(static_cast<int>(c.h - 34)));
        EXPECT_TRUE(contains(dump, start)) << start;
        EXPECT_TRUE(contains(dump, gear)) << gear;
    }
}

TEST(DesktopGame, KilledMidGameItContinuesFromTheTitleWhereItStood) {
    TempDir dir;
    const pid_t pid = startShogi(dir.write("play.txt", kPlayScript), dir);
    ASSERT_GT(pid, 0);
    const std::string before = dir.path() + "/before.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(before) && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            FAIL() << "the game ended before it was killed";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(fs::exists(before)) << "no dump of the game before the kill";
    ASSERT_TRUE(
        contains(readLines(dir.path() + "/settings.txt"), "button images/menu/button/OK1.png"));
    const std::multiset<std::string> stood = position(readLines(before));
    ASSERT_FALSE(stood.empty());
    EXPECT_NE(stood, position(readLines(dir.path() + "/start.txt"))) << "no move was made";

    const pid_t again = startShogi(dir.write("resume.txt", kResumeScript), dir);
    ASSERT_GT(again, 0);
    ASSERT_EQ(waitpid(again, &status, 0), again);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(contains(readLines(dir.path() + "/title.txt"),
                         "button images/title/button/continue1.png 320.0 290.0"));
    EXPECT_EQ(position(readLines(dir.path() + "/after.txt")), stood);
}

} // namespace
