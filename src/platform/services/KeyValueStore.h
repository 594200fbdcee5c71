#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// The game's persistent key-value store: integers, booleans and strings under string keys,
// kept in one SQLite file (WAL journal, synchronous=FULL).
//
// Every write after a flush opens one transaction and flush() commits it, so the file always
// holds exactly the state of the last completed flush: a crash or a kill at any instant never
// leaves half of a flush behind. Reads see the writes not yet flushed. Destroying a store
// commits what is pending; the process-wide instance is never destroyed, so what it has not
// flushed when the process ends is not kept.
//
// A file that cannot be read as a store is logged once, moved aside to
// "<file>.damaged-<date>-<time>" (never deleted) and replaced by an empty store. If no file
// can be opened at all, the store keeps its values in memory for this run.
//
// Used on the game thread only.
class KeyValueStore {
public:
    // The process-wide store, opened on first use at instanceFilePath().
    static KeyValueStore* getInstance();

    // Where the process-wide store lives: "<data directory>/keyvalue.sqlite", where the data
    // directory is the one set with setDataDirectory() or else defaultDataDirectory().
    static std::string instanceFilePath();
    // $XDG_DATA_HOME/pirotan-shogi when XDG_DATA_HOME is an absolute path, otherwise
    // ~/.local/share/pirotan-shogi.
    static std::string defaultDataDirectory();
    // Chooses the data directory of the process-wide store (the desktop game's --data-dir).
    static void setDataDirectory(const std::string& directory);
    // Chooses the exact file of the process-wide store. If the store is open already, its
    // pending writes are committed and it reopens on the new file; tests use this for a fresh
    // store per test.
    static void setInstanceFilePath(const std::string& path);

    // Opens (or creates) the store at `path`; missing folders are created.
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Reads answer `defaultValue` when the key is missing or holds a value of another type
    // (the latter with a log line).
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Reads that say nothing: Missing leaves `value` as it was, WrongType means the key holds
    // a value of another type. For readers that give their own reason once.
    enum class Lookup : int32_t { Missing, Found, WrongType };
    Lookup findInteger(const std::string& key, int& value);
    Lookup findString(const std::string& key, std::string& value);

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Commits the writes since the last flush; does nothing when there are none.
    void flush();

    // The file the store was asked to use.
    const std::string& getFilePath() const { return m_path; }
    // False when the store fell back to memory because no file could be opened.
    bool isPersistent() const { return m_persistent; }

private:
    enum class ValueType : int32_t { Missing, Integer, Text, Other };

    void open(const std::string& path);
    void close();
    bool beginWrite();
    void upsert(const std::string& key, int64_t value, const std::string* text);
    ValueType lookup(const std::string& key);

    std::string m_path;
    bool m_persistent = false;
    bool m_inTransaction = false;
    sqlite3* m_db = nullptr;            // owned; closed in close()
    sqlite3_stmt* m_select = nullptr;   // owned prepared statements, finalized in close()
    sqlite3_stmt* m_upsert = nullptr;
};

} // namespace Platform
