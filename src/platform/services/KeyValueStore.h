#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// The game's persistent key-value store: integers, booleans and strings under string keys,
// kept in one SQLite file (WAL journal, synchronous=FULL).
//
// Writes are held in memory until flush() saves all of them in one transaction, so the file
// always holds exactly the state of the last completed flush: a crash, a kill or a full disk
// at any instant never leaves half of a flush behind. Reads see the writes not yet flushed.
// A flush that fails keeps its values in memory and is tried again by the next flush (one log
// line when saving starts failing, one when it works again). Destroying a store commits what
// is pending; the process-wide instance is never destroyed, so what it has not flushed when
// the process ends is not kept.
//
// An existing file is judged through a read-only connection before anything writes to it. A
// file that really is damaged (not a database, failing the integrity check, an entries table
// of another shape) is logged once, moved aside byte for byte with its "-wal" and "-shm" to
// "<file>.damaged-<date>-<time>" (never deleted) and replaced by an empty store. A healthy
// file that cannot be written (permissions, a read-only folder) stays untouched and is read
// through that read-only connection: saving is off for this run, said in one log line, and
// writes live in memory. A file that cannot be read at all (permissions, a lock held by
// another process) is left as it is too, and the store keeps its values in memory.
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
    // TooLong: a string longer than the `maxBytes` the caller accepts; `value` is untouched
    // and the text is never copied out of the store.
    enum class Lookup : int32_t { Missing, Found, WrongType, TooLong };
    Lookup findInteger(const std::string& key, int& value);
    Lookup findString(const std::string& key, std::string& value);
    Lookup findString(const std::string& key, std::string& value, size_t maxBytes);

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Saves the writes since the last flush in one transaction; does nothing when there are
    // none. When saving is off, or this save fails, the values stay in memory.
    void flush();

    // Called after every flush that saved to the file (the browser build copies the file to
    // the browser's persistent storage then). One for all stores; empty: nothing is called.
    static void setSavedObserver(std::function<void()> observer);
    // Files beside the store were written or removed (the game records): the saved observer
    // is told as after a save, so that the browser build keeps them too.
    static void notifyFilesChanged();

    // The file the store was asked to use.
    const std::string& getFilePath() const { return m_path; }
    // True when flushes save to the file; false when saving is off for this run (the file is
    // read-only, unreadable or could not be made) and the values of this run live in memory.
    bool isPersistent() const { return m_mode == Mode::ReadWrite; }
    // True when the values come from the file but nothing is saved to it (saving is off).
    bool isReadOnly() const { return m_mode == Mode::ReadOnly; }
    // Values set and not yet saved to the file (all of this run's writes when saving is off).
    size_t unsavedCount() const { return m_pending.size(); }

private:
    enum class Mode : int32_t { Memory, ReadOnly, ReadWrite };
    enum class ValueType : int32_t { Missing, Integer, Text, Other };
    struct Value {
        ValueType type = ValueType::Missing;
        int64_t integer = 0;
        std::string text;
    };

    void open(const std::string& path);
    void close();
    void set(const std::string& key, Value value);
    // Looks a key up in the unsaved writes, then in the file. Texts longer than `maxBytes`
    // come back as Text with `tooLong` set and an empty text.
    Value lookup(const std::string& key, size_t maxBytes, bool& tooLong);
    bool save(std::string& error);

    std::string m_path;
    Mode m_mode = Mode::Memory;
    bool m_saveFailing = false; // the last flush failed (logged once)
    std::map<std::string, Value> m_pending;
    sqlite3* m_db = nullptr;          // owned; closed in close()
    sqlite3_stmt* m_select = nullptr; // owned prepared statements, finalized in close()
    sqlite3_stmt* m_upsert = nullptr; // null when saving is off
};

} // namespace Platform
