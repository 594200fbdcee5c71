#include "platform/services/KeyValueStore.h"

#include "support/KilledChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

using Platform::KeyValueStore;
using TestSupport::TempDir;

namespace {

constexpr int kKeys = 40;

std::string keyOf(int i) {
    return "kifu:" + std::to_string(i);
}

// The child's whole life: every round writes all keys with the next generation number and
// flushes, then reports the generation through the pipe; it runs until it is killed.
[[noreturn]] void writeForever(const std::string& path, int reportFd) {
    KeyValueStore store(path);
    int generation = store.getIntegerForKey("generation");
    for (;;) {
        ++generation;
        store.setIntegerForKey("generation", generation);
        for (int i = 0; i < kKeys; ++i)
            store.setStringForKey(keyOf(i), std::to_string(generation));
        store.flush();
        if (write(reportFd, &generation, sizeof generation) != sizeof generation)
            _exit(1);
    }
}

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// A writer killed with SIGKILL at random moments, many times over, always leaves an intact
// file holding one whole flushed generation: the last one it reported, or the one whose
// flush had completed when the kill came before the report.
TEST(KeyValueStoreCrash, KilledWriterLeavesExactlyTheLastFlush) {
    TempDir dir;
    const std::string path = dir.file("store.sqlite");
    std::mt19937 random(20240601u);
    std::uniform_int_distribution<int> delayUs(500, 15000);
    int previous = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const TestSupport::KilledChild run =
            TestSupport::RunAndKill([&path](int reportFd) { writeForever(path, reportFd); },
                                    std::chrono::microseconds(delayUs(random)));
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(run.killedBySignal);
        const int lastReported = run.reports.empty() ? previous : run.reports.back();

        if (!std::filesystem::exists(path)) {
            ASSERT_EQ(lastReported, 0) << "killed before it made the file";
            continue;
        }
        ASSERT_EQ(integrityOf(path), "ok");
        KeyValueStore store(path);
        const int stored = store.getIntegerForKey("generation");
        for (int i = 0; i < kKeys; ++i) {
            const std::string expected = stored == 0 ? "" : std::to_string(stored);
            ASSERT_EQ(store.getStringForKey(keyOf(i)), expected) << keyOf(i);
        }
        ASSERT_TRUE(stored == lastReported || stored == lastReported + 1)
            << "stored " << stored << ", last reported " << lastReported;
        ASSERT_GE(stored, previous);
        previous = stored;
    }
    EXPECT_GT(previous, 0) << "the writer never completed a flush";
}

} // namespace
