#include "save/SaveDataManager.h"
#include "support/SettingsSetup.h"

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
#include <sqlite3.h>

#include "engine/CShogiEngine.h"
#include "platform/services/KeyValueStore.h"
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
    TestSupport::NewEngineGame();
    Moves copy = moves;
    Engine().SetMoveHistory(copy);
    SaveDataManager(&store).suspendGame(TestSupport::SettingsSetup(),
                                        static_cast<int>(moves.size()));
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
    const bool resumed = offered && saver.resumeGame(turn, TestSupport::ResumedSetup());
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

// Runs `work` in a forked child and returns what it wrote into `text`; false when the child
// could not be started or did not end well.
bool RunInChild(const std::function<std::string()>& work, std::string& text) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const std::string out = work();
        const ssize_t written = write(pipeFds[1], out.data(), out.size());
        _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 4);
    }
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Runs `work` in a forked child and returns what it wrote; as the unprivileged user "nobody"
// when the tests run as root (root ignores file modes), else as the current user.
std::optional<std::string> RunAsPlayer(const std::function<std::string()>& work) {
    std::string text;
    const bool ran = RunInChild(
        [&work] {
            if (geteuid() == 0) {
                const passwd* nobody = getpwnam("nobody");
                if (nobody == nullptr || setgid(nobody->pw_gid) != 0 ||
                    setuid(nobody->pw_uid) != 0) {
                    _exit(3);
                }
            }
            return work();
        },
        text);
    if (!ran) {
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
        bool rootOnly; // needs a file of another user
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
            const bool resumed =
                SaveDataManager(&store).resumeGame(turn, TestSupport::ResumedSetup());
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

// A disk that fills up, as one scenario: a game saved, the disk full, six more plies saved,
// a new run meanwhile, the disk freed, one more ply. Its outcome as a line of text and the
// store's log lines.
std::string FullDiskScenario(const std::string& path, const std::function<void()>& fill,
                             const std::function<void()>& free) {
    const Moves first = {"7g7f", "3c3d"};
    Testing::LogLines log;
    KeyValueStore store(path);
    StoreGame(store, first);
    fill();
    Moves longer = first;
    for (const char* move : {"2g2f", "8c8d", "2f2e", "8d8e", "6i7h", "4a3b"}) {
        longer.push_back(move);
        StoreGame(store, longer);
    }
    std::string out = "failLines=" + std::to_string(log.lines.size()) +
                      " unsaved=" + std::to_string(store.unsavedCount() > 0) +
                      " inMemory=" + std::to_string(store.getIntegerForKey("turn", -1));
    auto resumeInANewRun = [&path] {
        KeyValueStore next(path);
        int turn = -1;
        const bool resumed = SaveDataManager(&next).resumeGame(turn, TestSupport::ResumedSetup());
        return std::to_string(resumed) + "/" + std::to_string(turn) + "/" +
               std::to_string(Engine().moveHistory.size());
    };
    out += " nextRun=" + resumeInANewRun();
    free();
    longer.push_back("3i3h");
    StoreGame(store, longer);
    out += " lines=" + std::to_string(log.lines.size()) + " afterFree=" + resumeInANewRun() + "\n";
    for (const std::string& line : log.lines) {
        out += line + "\n";
    }
    return out;
}

// Write failures injected below the store: a VFS over the default one whose writes answer
// SQLITE_FULL while `full` is set. Installed as the default VFS while it exists.
class FullDiskVfs {
public:
    FullDiskVfs() {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "full-disk";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    static inline bool full = false;

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        File* own = reinterpret_cast<File*>(file);
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        const int rc = s_real->xOpen(s_real, name, own->real, flags, outFlags);
        own->base.pMethods = own->real->pMethods ? &s_methods : nullptr;
        return rc;
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (full) {
            return SQLITE_FULL;
        }
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }

    static inline sqlite3_vfs* s_real = nullptr;
    static inline const sqlite3_io_methods s_methods = {
        3,
        [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), d, n, o);
        },
        &Write,
        [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        },
        [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
        [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int deleteFlag) {
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
            return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
        },
    };
    sqlite3_vfs m_vfs{};
};

// The scenario on a real small tmpfs, in a child with a mount namespace of its own; "skip: "
// and the reason where no tmpfs can be mounted.
std::string FullTmpfs(const std::string& mountPoint) {
    std::string text;
    const bool ran = RunInChild(
        [&mountPoint] {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=512k") != 0) {
                return "skip: cannot mount a tmpfs here (" + std::string(std::strerror(errno)) +
                       ")";
            }
            const std::string filler = mountPoint + "/filler";
            return FullDiskScenario(
                mountPoint + "/keyvalue.sqlite",
                [&filler] {
                    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
                    const std::string block(4096, 'f');
                    while (write(fd, block.data(), block.size()) > 0) {
                    }
                    close(fd);
                },
                [&filler] { fs::remove(filler); });
        },
        text);
    if (!ran) {
        return "the child failed: " + text;
    }
    return text;
}

// A disk that fills up: saving fails with one log line however often the game saves, the
// file keeps the last save whole (a new run resumes it), the game goes on in memory, and one
// line says so when saving works again. On a real full tmpfs where one can be mounted, and
// with write failures injected below the store.
TEST_F(StoreTroubleTest, AFullDiskKeepsTheLastSavedGameWhole) {
    const std::string mountPoint = m_data + "/small";
    fs::create_directory(mountPoint);
    struct Case {
        const char* name;
        std::string path;
        std::function<std::string()> run;
    };
    const Case cases[] = {
        {"a full tmpfs", mountPoint + "/keyvalue.sqlite", [&] { return FullTmpfs(mountPoint); }},
        {"injected write failures", m_data + "/injected.sqlite",
         [&] {
             FullDiskVfs vfs;
             return FullDiskScenario(
                 m_data + "/injected.sqlite", [] { FullDiskVfs::full = true; },
                 [] { FullDiskVfs::full = false; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.run();
        if (text.rfind("skip: ", 0) == 0) {
            std::printf("[  SKIPPED ] %s: %s\n", c.name, text.c_str());
            continue;
        }
        const std::vector<std::string> lines = Lines(text);
        ASSERT_GE(lines.size(), 3u) << text;
        EXPECT_EQ(lines[0],
                  "failLines=1 unsaved=1 inMemory=8 nextRun=1/2/2 lines=2 afterFree=1/9/9")
            << text;
        EXPECT_NE(lines[1].find("KVStore: cannot save to " + c.path), std::string::npos)
            << lines[1];
        EXPECT_NE(lines[2].find("KVStore: saving to " + c.path + " works again"), std::string::npos)
            << lines[2];
    }
}

} // namespace
} // namespace PirotanShogi
