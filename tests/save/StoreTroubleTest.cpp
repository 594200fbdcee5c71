#include "save/SaveDataManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CShogiEngine.h"
#include "platform/KeyValueStore.h"
#include "support/board/BoardFromMoves.h"
#include "tests/save/SaveTestSupport.h"

// The store in a hostile place: files and folders the player may not write, a disk that
// fills up. The player's stored game is never lost, never moved, and still offered.
namespace PirotanShogi {
namespace {

namespace fs = std::filesystem;
using Platform::KeyValueStore;
using Moves = std::vector<std::string>;

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stores a vs-2-player game on the full board with `moves` and the matching ply counter.
void StoreGame(KeyValueStore& store, const Moves& moves) {
    Testing::ApplySetup(Testing::MakeSetup(BOARD_9, GameSettings::VS_2PLAYER, GameSettings::SENTE));
    Engine().Initialize(false, BOARD_9);
    Moves copy = moves;
    Engine().SetMoveHistory(copy);
    SaveDataManager(&store).suspendGame(static_cast<int>(moves.size()));
}

// What a run of the game finds in the store and what its saves do, as one line of text, and
// the store's log lines after it.
std::string ResumeAndSave(const std::string& path) {
    Testing::LogLines log;
    KeyValueStore store(path);
    SaveDataManager saver(&store);
    std::ostringstream out;
    const bool offered = saver.existsSuspendGame();
    int turn = -1;
    const bool resumed = offered && saver.resumeGame(turn);
    out << "offered=" << offered << " resumed=" << resumed << " turn=" << turn
        << " persistent=" << store.isPersistent() << " readOnly=" << store.isReadOnly();
    const size_t atOpen = log.lines.size();
    // The game goes on: three more plies stored.
    Moves moves = Engine().moveHistory;
    for (const char* move : {"2g2f", "8c8d", "2f2e"}) {
        moves.push_back(move);
        StoreGame(store, moves);
    }
    out << " saveLines=" << log.lines.size() - atOpen
        << " turnInMemory=" << store.getIntegerForKey("turn", -1) << "\n";
    for (const std::string& line : log.lines) {
        out << line << "\n";
    }
    return out.str();
}

// Runs `work` in a forked child and returns what it wrote; as the unprivileged user "nobody"
// when the tests run as root (root ignores file modes), else as the current user.
std::optional<std::string> RunAsPlayer(const std::function<std::string()>& work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        close(pipeFds[0]);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
                _exit(3);
            }
        }
        const std::string text = work();
        const ssize_t written = write(pipeFds[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class StoreTroubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player (nobody) must reach the folder of the test.
        chmod(fs::path(m_dir.StoreFile()).parent_path().c_str(), 0755);
        fs::create_directory(m_data);
        KeyValueStore store(m_path);
        StoreGame(store, m_game);
    }
    // Gives a file or folder to the player (when the tests run as root) with `mode`.
    void Own(const std::string& path, mode_t mode, bool byPlayer) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            const uid_t uid = byPlayer ? nobody->pw_uid : 0;
            const gid_t gid = byPlayer ? nobody->pw_gid : 0;
            ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
        }
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }

    Testing::StoreDir m_dir;
    std::string m_data = fs::path(m_dir.StoreFile()).parent_path().string() + "/data";
    std::string m_path = m_data + "/keyvalue.sqlite";
    const Moves m_game = {"7g7f", "3c3d"};
};

// A healthy store the player cannot write is not damage: it stays where it is, byte for
// byte; when it can be read the stored game is still offered and resumed, one log line names
// the file and says saving is off, and the game goes on in memory without a line per save.
// A store the player cannot even read is left alone the same way.
TEST_F(StoreTroubleTest, AStoreThePlayerCannotWriteIsReadAndLeftInPlace) {
    struct Case {
        const char* name;
        bool rootOnly;     // needs a file of another user
        mode_t folderMode;
        bool folderByPlayer;
        mode_t fileMode;
        bool fileByPlayer;
        const char* expected; // the first line of ResumeAndSave
        const char* reason;   // part of the store's one log line
    };
    const Case cases[] = {
        {"a read-only file in a writable folder", false, 0755, true, 0444, false,
         "offered=1 resumed=1 turn=2 persistent=0 readOnly=1 saveLines=0 turnInMemory=5",
         "saving is off for this run"},
        {"a read-only folder", false, 0555, false, 0644, true,
         "offered=1 resumed=1 turn=2 persistent=0 readOnly=1 saveLines=0 turnInMemory=5",
         "saving is off for this run"},
        {"another user's file with mode 0600", true, 0755, true, 0600, false,
         "offered=0 resumed=0 turn=-1 persistent=0 readOnly=0 saveLines=0 turnInMemory=5",
         "it is left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && geteuid() != 0) {
            std::printf("[  SKIPPED ] %s: needs root to make a file of another user\n", c.name);
            continue;
        }
        Own(m_path, c.fileMode, c.fileByPlayer);
        Own(m_data, c.folderMode, c.folderByPlayer);
        const std::string bytes = ReadBytes(m_path);
        const auto names = [this] {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(m_data)) {
                found.push_back(entry.path().filename().string());
            }
            return found;
        };
        const std::vector<std::string> before = names();

        const std::optional<std::string> run =
            RunAsPlayer([this] { return ResumeAndSave(m_path); });
        Own(m_data, 0755, true);
        Own(m_path, 0644, true);
        ASSERT_TRUE(run.has_value()) << "the player's run failed";
        const std::vector<std::string> lines = Lines(*run);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.expected);
        std::vector<std::string> storeLines;
        for (const std::string& line : lines) {
            if (line.rfind("KVStore: ", 0) == 0) {
                storeLines.push_back(line);
            }
        }
        ASSERT_EQ(storeLines.size(), 1u) << *run;
        EXPECT_NE(storeLines[0].find(m_path), std::string::npos) << storeLines[0];
        EXPECT_NE(storeLines[0].find(c.reason), std::string::npos) << storeLines[0];

        // Nothing moved, nothing changed: the next run that may write finds the game whole.
        for (const std::string& name : names()) {
            EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
        }
        EXPECT_EQ(names().size() >= before.size(), true);
        EXPECT_TRUE(ReadBytes(m_path) == bytes) << "the store file changed";
        // Once the player may write again, the next run resumes the game and saves.
        const std::optional<std::string> next = RunAsPlayer([this] {
            KeyValueStore store(m_path);
            int turn = -1;
            const bool resumed = SaveDataManager(&store).resumeGame(turn);
            return "resumed=" + std::to_string(resumed) + " turn=" + std::to_string(turn) +
                   " moves=" + std::to_string(Engine().moveHistory.size()) +
                   " persistent=" + std::to_string(store.isPersistent());
        });
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(*next, "resumed=1 turn=2 moves=2 persistent=1");
        Own(m_path, 0644, false);
        Own(m_data, 0755, false);
    }
}

// A disk that fills up: saving fails with one log line however often the game saves, the
// file keeps the last save whole (a new run resumes it), the game goes on in memory, and
// one line says so when saving works again. Runs in a child on a small tmpfs of its own.
TEST_F(StoreTroubleTest, AFullDiskKeepsTheLastSavedGameWhole) {
    const std::string mountPoint = m_data + "/small";
    fs::create_directory(mountPoint);
    const std::string path = mountPoint + "/keyvalue.sqlite";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        std::string out;
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=512k") != 0) {
            out = "skip: cannot mount a tmpfs here (" + std::string(std::strerror(errno)) + ")";
        } else {
            Testing::LogLines log;
            KeyValueStore store(path);
            StoreGame(store, m_game);
            // Fill the disk.
            const std::string filler = mountPoint + "/filler";
            const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
            const std::string block(4096, 'f');
            while (write(fd, block.data(), block.size()) > 0) {
            }
            close(fd);
            Moves longer = m_game;
            for (const char* move : {"2g2f", "8c8d", "2f2e", "8d8e", "6i7h", "4a3b"}) {
                longer.push_back(std::string(move));
                StoreGame(store, longer);
            }
            out += "failLines=" + std::to_string(log.lines.size());
            out += " unsaved=" + std::to_string(store.unsavedCount() > 0);
            out += " inMemory=" + std::to_string(store.getIntegerForKey("turn", -1));
            {
                KeyValueStore next(path); // a new run meanwhile
                int turn = -1;
                const bool resumed = SaveDataManager(&next).resumeGame(turn);
                out += " nextRun=" + std::to_string(resumed) + "/" + std::to_string(turn) + "/" +
                       std::to_string(Engine().moveHistory.size());
            }
            fs::remove(filler);
            longer.push_back("3i3h");
            StoreGame(store, longer);
            out += " lines=" + std::to_string(log.lines.size());
            {
                KeyValueStore next(path);
                int turn = -1;
                const bool resumed = SaveDataManager(&next).resumeGame(turn);
                out += " afterFree=" + std::to_string(resumed) + "/" + std::to_string(turn);
            }
            out += "\n";
            for (const std::string& line : log.lines) {
                out += line + "\n";
            }
        }
        const ssize_t written = write(pipeFds[1], out.data(), out.size());
        _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 4);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    if (text.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << text;
    }
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 3u) << text;
    EXPECT_EQ(lines[0], "failLines=1 unsaved=1 inMemory=8 nextRun=1/2/2 lines=2 afterFree=1/9")
        << text;
    EXPECT_NE(lines[1].find("KVStore: cannot save to " + path), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("KVStore: saving to " + path + " works again"), std::string::npos)
        << lines[2];
}

} // namespace
} // namespace PirotanShogi
