#include "platform/services/KeyValueStore.h"

#include "platform/base/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Platform {

namespace {

const char* const kTag = "KVStore";
const char* const kFileName = "keyvalue.sqlite";
const char* const kGameFolder = "pirotan-shogi";
const char* const kMemory = ":memory:";

std::string& instancePathSetting() {
    static std::string path;
    return path;
}

KeyValueStore*& instancePointer() {
    static KeyValueStore* instance = nullptr;
    return instance;
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return ".";
}

const char* const kSelectSql = "SELECT value FROM entries WHERE key = ?1";
const char* const kUpsertSql = "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// What judging a file found.
enum class Verdict { Usable, Damaged, Unreadable };

// A connection with the reason it failed, if it did.
struct Connection {
    sqlite3* db = nullptr;
    std::string error;

    void release() {
        sqlite3_close(db);
        db = nullptr;
    }
    // The reason of a failed call; the connection stays open for the caller to release.
    int fail(int rc) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return rc;
    }
};

// Runs a statement that answers one text row (a pragma, a count) and returns that text.
int queryText(sqlite3* db, const char* sql, std::string& result) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            result.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// Only these say that the bytes of the file are not a store; anything else (permissions, a
// lock, an I/O fault, memory) says nothing about the file.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Whether the entries table has the store's shape: exactly "key" (the primary key) and
// "value". Answers an SQLite code; `shapeOk` is set when the query ran.
int checkShape(sqlite3* db, bool& shapeOk) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(entries)", -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    int columns = 0;
    bool key = false, value = false;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++columns;
        const unsigned char* raw = sqlite3_column_text(statement, 1);
        const std::string name = raw ? reinterpret_cast<const char*>(raw) : "";
        const int pk = sqlite3_column_int(statement, 5);
        key = key || (name == "key" && pk == 1);
        value = value || (name == "value" && pk == 0);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return rc;
    shapeOk = columns == 2 && key && value;
    return SQLITE_OK;
}

// Judges an existing file through a read-only connection, which writes nothing: it never
// checkpoints the write-ahead log into the file, never deletes the log and never changes
// the journal mode. A usable file keeps `c.db` open (the store falls back to it when the
// file cannot be written); otherwise `c.error` says why.
// The file as an SQLite URI that reads it without locks, log or index: for a file whose
// folder does not let SQLite make the "-shm" a WAL database needs, when no "-wal" holds
// anything the file does not.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

int openReadOnly(const std::string& name, int extraFlags, Connection& c) {
    const int rc = sqlite3_open_v2(
        name.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | extraFlags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(c.db, 1);
        sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(c.db, 2000);
    }
    return rc;
}

Verdict judge(const std::string& path, Connection& c) {
    // Without a log holding anything, the file alone is the last save. It is then read as
    // immutable where the player may not write: a WAL database would otherwise need a "-shm"
    // (which a read-only folder refuses, and which would take the read-only file's mode and
    // keep the store read-only after the player has fixed the file's mode).
    std::error_code ec;
    const bool noLog = !fs::exists(path + "-wal", ec) || fs::file_size(path + "-wal", ec) == 0;
    const std::string folder = fs::path(path).parent_path().string();
    const bool writable =
        access(path.c_str(), W_OK) == 0 && access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
    const bool immutable = noLog && !writable;
    int rc =
        immutable ? openReadOnly(immutableUri(path), SQLITE_OPEN_URI, c) : openReadOnly(path, 0, c);
    std::string answer;
    if (rc == SQLITE_OK)
        rc = queryText(c.db, "PRAGMA quick_check", answer);
    const int primary = rc & 0xff;
    if (!immutable && noLog && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN)) {
        c.release();
        rc = openReadOnly(immutableUri(path), SQLITE_OPEN_URI, c);
        if (rc == SQLITE_OK)
            rc = queryText(c.db, "PRAGMA quick_check", answer);
    }
    if (rc != SQLITE_OK) {
        c.fail(rc);
        c.release();
        return isDamage(rc) ? Verdict::Damaged : Verdict::Unreadable;
    }
    if (answer != "ok") {
        c.error = "integrity check: " + answer;
        c.release();
        return Verdict::Damaged;
    }
    std::string entries, tables;
    if ((rc = queryText(c.db,
                        "SELECT count(*) FROM sqlite_schema "
                        "WHERE type = 'table' AND name = 'entries'",
                        entries)) != SQLITE_OK ||
        (rc = queryText(c.db, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK) {
        c.fail(rc);
        c.release();
        return isDamage(rc) ? Verdict::Damaged : Verdict::Unreadable;
    }
    if (entries == "0") {
        if (tables == "0")
            return Verdict::Usable; // an empty database: the table is made when it is written
        c.error = "a database without an entries table";
        c.release();
        return Verdict::Damaged;
    }
    bool shapeOk = false;
    if ((rc = checkShape(c.db, shapeOk)) != SQLITE_OK) {
        c.fail(rc);
        c.release();
        return isDamage(rc) ? Verdict::Damaged : Verdict::Unreadable;
    }
    if (!shapeOk) {
        c.error = "an entries table of another shape";
        c.release();
        return Verdict::Damaged;
    }
    return Verdict::Usable;
}

// Opens `path` for saving, creating it when missing: WAL journal, full sync, the table, and a
// write transaction tried once so that a file or folder that refuses writes says so now and
// not at the first save. Runs only on a file judged usable (or a new one).
bool openForWriting(const std::string& path, Connection& c) {
    int rc =
        sqlite3_open_v2(path.c_str(), &c.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        c.fail(rc);
        c.release();
        return false;
    }
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 2000);
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        c.error = "the file is read-only for this user";
        c.release();
        return false;
    }
    std::string answer;
    if ((rc = queryText(c.db, "PRAGMA journal_mode=WAL", answer)) != SQLITE_OK) {
        c.fail(rc);
        c.release();
        return false;
    }
    if (answer != "wal") {
        c.error = "journal mode '" + answer + "' instead of WAL";
        c.release();
        return false;
    }
    if ((rc = sqlite3_exec(c.db,
                           "PRAGMA synchronous=FULL;"
                           "CREATE TABLE IF NOT EXISTS entries ("
                           "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                           "BEGIN IMMEDIATE; COMMIT;",
                           nullptr, nullptr, nullptr)) != SQLITE_OK) {
        c.fail(rc);
        if (!sqlite3_get_autocommit(c.db))
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        c.release();
        return false;
    }
    return true;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames a damaged store file with its write-ahead log and shared-memory index to a free
// "<path>.damaged-<time>" name, byte for byte. Returns the new name, or an empty string with
// `error` set.
std::string moveAside(const std::string& path, std::string& error) {
    std::string aside = path + ".damaged-" + timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = path + ".damaged-" + timestamp() + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return "";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec) &&
            std::rename((path + suffix).c_str(), (aside + suffix).c_str()) != 0)
            logf(kTag, "could not move %s%s aside (%s)", path.c_str(), suffix,
                 std::strerror(errno));
    }
    return aside;
}

// What stands at a path that is not a regular file, for the log.
const char* describe(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    default:
        return "something other";
    }
}

bool ensureParentDirectory(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (parent.empty() || fs::is_directory(parent, ec))
        return true;
    if (!fs::create_directories(parent, ec)) {
        logf(kTag, "cannot create the folder %s (%s)", parent.c_str(), ec.message().c_str());
        return false;
    }
    fs::permissions(parent, fs::perms::owner_all, ec);
    return true;
}

} // namespace

KeyValueStore* KeyValueStore::getInstance() {
    KeyValueStore*& instance = instancePointer();
    if (!instance)
        instance = new KeyValueStore(instanceFilePath()); // kept until the process ends
    return instance;
}

std::string KeyValueStore::instanceFilePath() {
    const std::string& chosen = instancePathSetting();
    return chosen.empty() ? defaultDataDirectory() + "/" + kFileName : chosen;
}

std::string KeyValueStore::defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/" + kGameFolder;
    return homeDirectory() + "/.local/share/" + kGameFolder;
}

void KeyValueStore::setDataDirectory(const std::string& directory) {
    setInstanceFilePath(directory + "/" + kFileName);
}

void KeyValueStore::setInstanceFilePath(const std::string& path) {
    instancePathSetting() = path;
    if (KeyValueStore* instance = instancePointer()) {
        instance->close();
        instance->open(path);
    }
}

KeyValueStore::KeyValueStore(const std::string& path) {
    open(path);
}

KeyValueStore::~KeyValueStore() {
    close();
}

void KeyValueStore::open(const std::string& path) {
    m_path = path;
    m_mode = Mode::Memory;
    m_saveFailing = false;
    m_pending.clear();
    if (path == kMemory)
        return; // a store for this run only, asked for by name

    Connection reader;
    Connection writer;
    std::string aside;
    std::error_code ec;
    if (!ensureParentDirectory(path)) {
        logf(kTag,
             "cannot open the store file %s (no folder for it); keeping values in memory "
             "for this run",
             path.c_str());
        return;
    }
    // Only a regular file (or none) can be a store: opening a FIFO would wait for a writer for
    // ever, and a folder or a device is no database either.
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        logf(kTag,
             "cannot use the store path %s (it is %s, not a file); keeping values in memory "
             "for this run",
             path.c_str(), describe(status.type()));
        return;
    }
    const bool exists = fs::exists(path, ec) || fs::exists(path + "-wal", ec);
    if (exists) {
        const bool hadLog = fs::exists(path + "-wal", ec);
        const bool hadIndex = fs::exists(path + "-shm", ec);
        const Verdict verdict = judge(path, reader);
        if (verdict != Verdict::Usable) {
            // An empty log and an index made by the judging connection are not the file's.
            if (!hadLog && fs::file_size(path + "-wal", ec) == 0)
                fs::remove(path + "-wal", ec);
            if (!hadIndex)
                fs::remove(path + "-shm", ec);
        }
        switch (verdict) {
        case Verdict::Usable:
            break;
        case Verdict::Unreadable:
            if (access(path.c_str(), R_OK) != 0)
                reader.error = std::string(std::strerror(errno)) + "; " + reader.error;
            logf(kTag,
                 "cannot read the store file %s (%s); it is left as it is and values are "
                 "kept in memory for this run",
                 path.c_str(), reader.error.c_str());
            return;
        case Verdict::Damaged: {
            std::string renameError;
            aside = moveAside(path, renameError);
            if (aside.empty()) {
                logf(kTag,
                     "the store file %s is damaged (%s) and could not be moved aside (%s); "
                     "keeping values in memory for this run",
                     path.c_str(), reader.error.c_str(), renameError.c_str());
                return;
            }
            break;
        }
        }
    }

    if (openForWriting(path, writer)) {
        reader.release();
        m_db = writer.db;
        m_mode = Mode::ReadWrite;
        if (!aside.empty())
            logf(kTag,
                 "the store file %s could not be read (%s); moved it aside to %s and "
                 "started an empty store",
                 path.c_str(), reader.error.c_str(), aside.c_str());
    } else if (reader.db) {
        const std::string folder = fs::path(path).parent_path().string();
        if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
            writer.error = "the folder " + folder + " cannot be written: " + std::strerror(errno) +
                           "; " + writer.error;
        m_db = reader.db;
        m_mode = Mode::ReadOnly;
        logf(kTag,
             "cannot save to the store file %s (%s); saving is off for this run, its values "
             "are read and changes are kept in memory",
             path.c_str(), writer.error.c_str());
    } else {
        logf(kTag, "cannot open the store file %s (%s%s); keeping values in memory for this run",
             path.c_str(),
             aside.empty() ? "" : ("moved a damaged file aside to " + aside + ", then: ").c_str(),
             writer.error.c_str());
        return;
    }
    if (sqlite3_prepare_v2(m_db, kSelectSql, -1, &m_select, nullptr) != SQLITE_OK)
        m_select = nullptr; // an empty read-only database: every key is missing
    if (m_mode == Mode::ReadWrite &&
        sqlite3_prepare_v2(m_db, kUpsertSql, -1, &m_upsert, nullptr) != SQLITE_OK) {
        logf(kTag, "cannot prepare saving to %s (%s); saving is off for this run", path.c_str(),
             sqlite3_errmsg(m_db));
        m_upsert = nullptr;
        m_mode = Mode::ReadOnly;
    }
}

void KeyValueStore::close() {
    flush();
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    sqlite3_close(m_db);
    m_select = m_upsert = nullptr;
    m_db = nullptr;
    m_mode = Mode::Memory;
    m_pending.clear();
}

bool KeyValueStore::save(std::string& error) {
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    for (const auto& [key, value] : m_pending) {
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value.type == ValueType::Text)
            sqlite3_bind_text(m_upsert, 2, value.text.data(), static_cast<int>(value.text.size()),
                              SQLITE_STATIC);
        else
            sqlite3_bind_int64(m_upsert, 2, value.integer);
        const int rc = sqlite3_step(m_upsert);
        sqlite3_reset(m_upsert);
        sqlite3_clear_bindings(m_upsert);
        if (rc != SQLITE_DONE) {
            error = "writing '" + key + "': " + sqlite3_errmsg(m_db);
            break;
        }
    }
    if (error.empty() && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = sqlite3_errmsg(m_db);
    if (error.empty())
        return true;
    // Nothing of a failed save may stay: a later commit must never carry half of this one.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

namespace {
std::function<void()>& savedObserver() {
    static std::function<void()> observer;
    return observer;
}
} // namespace

void KeyValueStore::setSavedObserver(std::function<void()> observer) {
    savedObserver() = std::move(observer);
}

void KeyValueStore::notifyFilesChanged() {
    if (savedObserver())
        savedObserver()();
}

void KeyValueStore::flush() {
    if (m_pending.empty() || m_mode != Mode::ReadWrite)
        return; // with saving off the values stay in memory; that was said once at opening
    std::string error;
    if (save(error)) {
        m_pending.clear();
        if (m_saveFailing) {
            logf(kTag, "saving to %s works again", m_path.c_str());
            m_saveFailing = false;
        }
        if (savedObserver())
            savedObserver()();
        return;
    }
    if (!m_saveFailing) {
        logf(kTag,
             "cannot save to %s (%s); the file keeps the last save, the new values are "
             "kept in memory and saved again at the next flush",
             m_path.c_str(), error.c_str());
        m_saveFailing = true;
    }
}

void KeyValueStore::set(const std::string& key, Value value) {
    m_pending[key] = std::move(value);
}

KeyValueStore::Value KeyValueStore::lookup(const std::string& key, size_t maxBytes, bool& tooLong) {
    tooLong = false;
    if (const auto found = m_pending.find(key); found != m_pending.end()) {
        if (found->second.type == ValueType::Text && found->second.text.size() > maxBytes) {
            tooLong = true;
            return Value{ValueType::Text, 0, {}};
        }
        return found->second;
    }
    Value value;
    if (!m_select)
        return value;
    sqlite3_reset(m_select);
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_select);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(m_select, 0)) {
        case SQLITE_INTEGER:
            value.type = ValueType::Integer;
            value.integer = sqlite3_column_int64(m_select, 0);
            break;
        case SQLITE_TEXT: {
            value.type = ValueType::Text;
            const size_t bytes = static_cast<size_t>(sqlite3_column_bytes(m_select, 0));
            if (bytes > maxBytes) {
                tooLong = true;
                break;
            }
            if (const unsigned char* text = sqlite3_column_text(m_select, 0))
                value.text.assign(reinterpret_cast<const char*>(text), bytes);
            break;
        }
        default:
            value.type = ValueType::Other;
            break;
        }
    } else if (rc != SQLITE_DONE) {
        logf(kTag, "cannot read '%s' (%s)", key.c_str(), sqlite3_errmsg(m_db));
    }
    sqlite3_reset(m_select);
    return value;
}

KeyValueStore::Lookup KeyValueStore::findInteger(const std::string& key, int& value) {
    bool tooLong = false;
    const Value found = lookup(key, SIZE_MAX, tooLong);
    if (found.type == ValueType::Missing)
        return Lookup::Missing;
    if (found.type != ValueType::Integer || found.integer < INT_MIN || found.integer > INT_MAX)
        return Lookup::WrongType;
    value = static_cast<int>(found.integer);
    return Lookup::Found;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    int value = defaultValue;
    if (findInteger(key, value) == Lookup::WrongType) {
        logf(kTag, "the value of '%s' is not an integer; using %d", key.c_str(), defaultValue);
        return defaultValue;
    }
    return value;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    bool tooLong = false;
    const Value found = lookup(key, SIZE_MAX, tooLong);
    if (found.type == ValueType::Missing)
        return defaultValue;
    if (found.type != ValueType::Integer) {
        logf(kTag, "the value of '%s' is not a boolean; using %s", key.c_str(),
             defaultValue ? "true" : "false");
        return defaultValue;
    }
    return found.integer != 0;
}

KeyValueStore::Lookup KeyValueStore::findString(const std::string& key, std::string& value) {
    return findString(key, value, SIZE_MAX);
}

KeyValueStore::Lookup KeyValueStore::findString(const std::string& key, std::string& value,
                                                size_t maxBytes) {
    bool tooLong = false;
    Value found = lookup(key, maxBytes, tooLong);
    if (found.type == ValueType::Missing)
        return Lookup::Missing;
    if (found.type != ValueType::Text)
        return Lookup::WrongType;
    if (tooLong)
        return Lookup::TooLong;
    value = std::move(found.text);
    return Lookup::Found;
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
    std::string value = defaultValue;
    if (findString(key, value) == Lookup::WrongType) {
        logf(kTag, "the value of '%s' is not a string; using the default", key.c_str());
        return defaultValue;
    }
    return value;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Value{ValueType::Integer, value, {}});
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    set(key, Value{ValueType::Integer, value ? 1 : 0, {}});
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value{ValueType::Text, 0, value});
}

} // namespace Platform
