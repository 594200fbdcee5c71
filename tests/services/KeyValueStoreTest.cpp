#include "platform/services/KeyValueStore.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>

using Platform::KeyValueStore;
using ::testing::HasSubstr;
using TestSupport::LogCapture;
using TestSupport::TempDir;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets or unsets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = std::make_unique<std::string>(old);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::unique_ptr<std::string> m_old;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    TempDir m_dir;
    std::string m_path = m_dir.file("store.sqlite");
};

// Values of every type, awkward keys and texts included, survive a flush and are read back
// by a fresh store on the same file; missing keys give the caller's default.
TEST_F(KeyValueStoreTest, ValuesRoundTripThroughTheFile) {
    struct Text {
        std::string key;
        std::string value;
    };
    const Text texts[] = {
        {"kifu:0", "7g7f"},
        {"empty", ""},
        {"日本語のキー", "先手の勝ち"},
        {"it's \"quoted\"; DROP TABLE entries; --", "'); DELETE FROM entries; --"},
        {"", "the empty key"},
        {"nul", std::string("a\0b", 3)},
    };
    const std::pair<const char*, int> integers[] = {
        {"kifu_num", 42}, {"negative", -7}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}};
    {
        KeyValueStore store(m_path);
        for (const Text& t : texts)
            store.setStringForKey(t.key, t.value);
        for (const auto& [key, value] : integers)
            store.setIntegerForKey(key, value);
        store.setBoolForKey("bgm", false);
        store.setBoolForKey("init", true);
        store.setIntegerForKey("overwritten", 1);
        store.setIntegerForKey("overwritten", 2);
        store.flush();
    }
    KeyValueStore store(m_path);
    for (const Text& t : texts) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(store.getStringForKey(t.key, "default"), t.value);
    }
    for (const auto& [key, value] : integers)
        EXPECT_EQ(store.getIntegerForKey(key, 99), value) << key;
    EXPECT_FALSE(store.getBoolForKey("bgm", true));
    EXPECT_TRUE(store.getBoolForKey("init", false));
    EXPECT_EQ(store.getIntegerForKey("overwritten"), 2);

    EXPECT_EQ(store.getIntegerForKey("missing", 3), 3);
    EXPECT_EQ(store.getIntegerForKey("missing"), 0);
    EXPECT_TRUE(store.getBoolForKey("missing", true));
    EXPECT_FALSE(store.getBoolForKey("missing"));
    EXPECT_EQ(store.getStringForKey("missing", "2017/01/01 12:34:56"), "2017/01/01 12:34:56");
    EXPECT_EQ(store.getStringForKey("missing"), "");
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getFilePath(), m_path);
}

TEST_F(KeyValueStoreTest, ValueOfAnotherTypeReadsAsTheDefaultWithALogLine) {
    KeyValueStore store(m_path);
    store.setStringForKey("game_count", "three");
    store.setIntegerForKey("title", 5);
    LogCapture log;
    EXPECT_EQ(store.getIntegerForKey("game_count", 3), 3);
    EXPECT_TRUE(store.getBoolForKey("game_count", true));
    EXPECT_EQ(store.getStringForKey("title", "none"), "none");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_THAT(log.lines()[0], HasSubstr("'game_count' is not an integer"));
}

// Writes after a flush stay in one open transaction: the writer reads them back at once,
// another reader of the file sees only the last flush until the next flush commits them.
TEST_F(KeyValueStoreTest, OnlyAFlushMakesWritesVisibleToOtherReaders) {
    KeyValueStore writer(m_path);
    writer.setIntegerForKey("kifu_num", 1);
    writer.setStringForKey("kifu:0", "7g7f");
    writer.flush();

    writer.setIntegerForKey("kifu_num", 2);
    writer.setStringForKey("kifu:1", "3c3d");
    EXPECT_EQ(writer.getIntegerForKey("kifu_num"), 2);
    EXPECT_EQ(writer.getStringForKey("kifu:1"), "3c3d");
    {
        KeyValueStore reader(m_path);
        EXPECT_EQ(reader.getIntegerForKey("kifu_num"), 1);
        EXPECT_EQ(reader.getStringForKey("kifu:1", "none"), "none");
    }

    writer.flush();
    writer.flush(); // nothing pending: no effect
    KeyValueStore reader(m_path);
    EXPECT_EQ(reader.getIntegerForKey("kifu_num"), 2);
    EXPECT_EQ(reader.getStringForKey("kifu:1"), "3c3d");
}

TEST_F(KeyValueStoreTest, ClosingAStoreKeepsItsPendingWrites) {
    {
        KeyValueStore store(m_path);
        store.setIntegerForKey("LaunchAppKey", 4);
    }
    KeyValueStore store(m_path);
    EXPECT_EQ(store.getIntegerForKey("LaunchAppKey"), 4);
}

// Runs SQL on a file through a connection that never checkpoints, so that what it commits
// in WAL mode stays in the "-wal" file, as after a crash.
void withLiveLog(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A file that is not a usable store is kept aside byte for byte with its "-wal" (judged
// without writing: its log is not checkpointed into it, its journal mode not changed),
// reported in one log line, and an empty store that saves normally takes its place.
TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndAnEmptyStoreTakesItsPlace) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
        bool liveLog = false; // the newest commit is in the -wal only
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             std::string bytes;
             for (int i = 0; i < 5000; ++i)
                 bytes += static_cast<char>((i * 7919 + 13) % 251);
             writeFile(path, bytes);
         }},
        {"a database of another shape, rollback journal",
         [](const std::string& path) {
             withLiveLog(path, "CREATE TABLE entries (a INTEGER); INSERT INTO entries VALUES (1)");
         }},
        {"another shape with its newest commit in the -wal",
         [](const std::string& path) {
             withLiveLog(path, "PRAGMA journal_mode=WAL;"
                               "CREATE TABLE entries (key TEXT PRIMARY KEY, value, extra);"
                               "INSERT INTO entries VALUES ('kifu_num', 1, 2)");
         },
         true},
        {"a database without the entries table",
         [](const std::string& path) {
             withLiveLog(path, "CREATE TABLE scores (name TEXT, points INTEGER)");
         }},
        {"a store cut short",
         [](const std::string& path) {
             {
                 KeyValueStore store(path);
                 for (int i = 0; i < 400; ++i)
                     store.setStringForKey("kifu:" + std::to_string(i), std::string(40, 'x'));
             }
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("store.sqlite");
        c.damage(path);
        const std::string damagedBytes = readFile(path);
        const bool hadLog = std::filesystem::exists(path + "-wal");
        const std::string logBytes = hadLog ? readFile(path + "-wal") : "";
        if (c.liveLog) {
            ASSERT_GT(logBytes.size(), 0u) << "the fixture left no live log";
        }

        LogCapture log;
        {
            KeyValueStore store(path);
            EXPECT_TRUE(store.isPersistent());
            EXPECT_EQ(store.getIntegerForKey("kifu_num", -1), -1);
            store.setIntegerForKey("kifu_num", 3);
            store.flush();
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("KVStore: the store file " + path));
        EXPECT_THAT(log.lines()[0], HasSubstr("moved it aside to " + path + ".damaged-"));

        const std::string aside =
            log.lines()[0].substr(log.lines()[0].rfind(" to ") + 4, path.size() + 24);
        ASSERT_EQ(aside.rfind(path + ".damaged-", 0), 0u) << aside;
        EXPECT_TRUE(readFile(aside) == damagedBytes) << "the damaged file changed";
        EXPECT_EQ(std::filesystem::exists(aside + "-wal"), hadLog);
        if (hadLog) {
            EXPECT_TRUE(readFile(aside + "-wal") == logBytes) << "its log changed";
        }
        KeyValueStore reopened(path);
        EXPECT_EQ(reopened.getIntegerForKey("kifu_num"), 3);
    }
}

// Where no file can be made, or the path holds something that is no file (a FIFO would block
// the open for ever), the store still works for this run, in memory, and leaves it alone.
TEST_F(KeyValueStoreTest, StoreThatCannotBeCreatedKeepsValuesInMemory) {
    struct Case {
        const char* name;
        const char* path;
        void (*prepare)(const std::string& path);
        const char* said;
        size_t lines; // the folder that cannot be made has a line of its own
    };
    const Case cases[] = {
        {"a file where the folder should be", "not-a-folder/store.sqlite",
         [](const std::string& path) {
             writeFile(std::filesystem::path(path).parent_path().string(), "x");
         },
         "no folder for it", 2},
        {"a folder at the path", "folder.sqlite",
         [](const std::string& path) { std::filesystem::create_directory(path); }, "a folder", 1},
        {"a FIFO at the path", "fifo.sqlite",
         [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "a FIFO", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.file(c.path);
        c.prepare(path);
        const auto before = std::filesystem::status(path).type();
        LogCapture log;
        KeyValueStore store(path);
        EXPECT_FALSE(store.isPersistent());
        ASSERT_EQ(log.lines().size(), c.lines);
        EXPECT_THAT(log.lines().back(), HasSubstr(c.said));
        EXPECT_THAT(log.lines().back(), HasSubstr("keeping values in memory for this run"));
        store.setBoolForKey("se", false);
        store.flush();
        EXPECT_FALSE(store.getBoolForKey("se", true));
        EXPECT_EQ(std::filesystem::status(path).type(), before);
    }
}

TEST_F(KeyValueStoreTest, DataDirectoryFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/pirotan-shogi"},
        {"relative/xdg", "/home/player/.local/share/pirotan-shogi"},
        {"", "/home/player/.local/share/pirotan-shogi"},
        {nullptr, "/home/player/.local/share/pirotan-shogi"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(KeyValueStore::defaultDataDirectory(), c.expected);
    }
}

// The process-wide store opens where it is told, and moving it reopens the same object.
TEST_F(KeyValueStoreTest, ProcessWideStoreUsesTheChosenDataDirectory) {
    KeyValueStore::setDataDirectory(m_dir.file("data"));
    EXPECT_EQ(KeyValueStore::instanceFilePath(), m_dir.file("data/keyvalue.sqlite"));
    KeyValueStore* store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getFilePath(), m_dir.file("data/keyvalue.sqlite"));
    store->setIntegerForKey("LaunchCountForReview", 2);
    store->flush();

    KeyValueStore::setInstanceFilePath(m_dir.file("other.sqlite"));
    EXPECT_EQ(KeyValueStore::getInstance(), store);
    EXPECT_EQ(store->getIntegerForKey("LaunchCountForReview"), 0);
    KeyValueStore::setDataDirectory(m_dir.file("data"));
    EXPECT_EQ(store->getIntegerForKey("LaunchCountForReview"), 2);
    // Leave the process-wide store on a file that outlives this test's folder.
    KeyValueStore::setInstanceFilePath(":memory:");
}

} // namespace
