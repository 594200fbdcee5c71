#include "platform/services/KeyValueStore.h"

#include "platform/base/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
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

// The connection and statements of one opened file, or the reason it could not be opened.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::string error;
    bool transient = false; // busy or out of memory: the file itself may be fine

    void release() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        select = upsert = nullptr;
        db = nullptr;
    }

    bool fail(int rc) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        const int primary = rc & 0xff;
        transient = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
                    primary == SQLITE_NOMEM || primary == SQLITE_INTERRUPT;
        release();
        return false;
    }
};

// Runs a statement that answers one text row (a pragma) and returns that text.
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

// Opens `path` as a store. Nothing is written before the file has passed a structural check
// and, if it holds an entries table, that table has the right shape: a file that fails is
// kept exactly as it was. Then: WAL journal, full sync, the table, the two statements.
bool openConnection(const std::string& path, Connection& c) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &c.db, flags, nullptr);
    if (rc != SQLITE_OK)
        return c.fail(rc);
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 2000);

    std::string answer;
    if ((rc = queryText(c.db, "PRAGMA quick_check", answer)) != SQLITE_OK)
        return c.fail(rc);
    if (answer != "ok") {
        c.error = "integrity check: " + answer;
        c.release();
        return false;
    }
    if ((rc = queryText(c.db,
                        "SELECT count(*) FROM sqlite_schema "
                        "WHERE type = 'table' AND name = 'entries'",
                        answer)) != SQLITE_OK)
        return c.fail(rc);
    const bool hasTable = answer != "0";
    const char* const selectSql = "SELECT value FROM entries WHERE key = ?1";
    const char* const upsertSql = "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
    if (hasTable) {
        if ((rc = sqlite3_prepare_v2(c.db, selectSql, -1, &c.select, nullptr)) != SQLITE_OK ||
            (rc = sqlite3_prepare_v2(c.db, upsertSql, -1, &c.upsert, nullptr)) != SQLITE_OK)
            return c.fail(rc);
    }

    if ((rc = queryText(c.db, "PRAGMA journal_mode=WAL", answer)) != SQLITE_OK)
        return c.fail(rc);
    if (answer != "wal" && path != kMemory) {
        c.error = "journal mode '" + answer + "' instead of WAL";
        c.release();
        return false;
    }
    if ((rc = sqlite3_exec(c.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return c.fail(rc);
    if (!hasTable) {
        rc = sqlite3_exec(c.db,
                          "CREATE TABLE IF NOT EXISTS entries ("
                          "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK ||
            (rc = sqlite3_prepare_v2(c.db, selectSql, -1, &c.select, nullptr)) != SQLITE_OK ||
            (rc = sqlite3_prepare_v2(c.db, upsertSql, -1, &c.upsert, nullptr)) != SQLITE_OK)
            return c.fail(rc);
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

// Renames a damaged store file (and its write-ahead log) to a free "<path>.damaged-<time>"
// name; the shared-memory index is derived data and is removed. Returns the new name, or an
// empty string with `error` set.
std::string moveAside(const std::string& path, std::string& error) {
    std::string aside = path + ".damaged-" + timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path + ".damaged-" + timestamp() + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return "";
    }
    if (fs::exists(path + "-wal", ec))
        std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    fs::remove(path + "-shm", ec);
    return aside;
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

KeyValueStore::KeyValueStore(const std::string& path) { open(path); }

KeyValueStore::~KeyValueStore() { close(); }

void KeyValueStore::open(const std::string& path) {
    m_path = path;
    m_inTransaction = false;
    Connection c;
    std::string reason;
    if (ensureParentDirectory(path)) {
        if (openConnection(path, c)) {
            m_persistent = true;
        } else {
            reason = c.error;
            std::error_code ec;
            if (!c.transient && fs::exists(path, ec)) {
                std::string renameError;
                const std::string aside = moveAside(path, renameError);
                if (aside.empty()) {
                    reason += "; could not move it aside: " + renameError;
                } else if (openConnection(path, c)) {
                    logf(kTag, "the store file %s could not be read (%s); moved it aside to %s "
                               "and started an empty store",
                         path.c_str(), reason.c_str(), aside.c_str());
                    m_persistent = true;
                } else {
                    reason += "; moved it aside to " + aside + ", then: " + c.error;
                }
            }
        }
    } else {
        reason = "no folder for it";
    }
    if (!m_persistent) {
        logf(kTag, "cannot open the store file %s (%s); keeping values in memory for this run",
             path.c_str(), reason.c_str());
        if (!openConnection(kMemory, c))
            logf(kTag, "cannot open a store in memory either (%s)", c.error.c_str());
    }
    m_db = c.db;
    m_select = c.select;
    m_upsert = c.upsert;
}

void KeyValueStore::close() {
    if (m_inTransaction)
        flush();
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    sqlite3_close(m_db);
    m_select = m_upsert = nullptr;
    m_db = nullptr;
    m_persistent = false;
    m_inTransaction = false;
}

bool KeyValueStore::beginWrite() {
    if (!m_db)
        return false;
    if (m_inTransaction)
        return true;
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logf(kTag, "cannot start a write in %s (%s)", m_path.c_str(), sqlite3_errmsg(m_db));
        return false;
    }
    m_inTransaction = true;
    return true;
}

void KeyValueStore::flush() {
    if (!m_inTransaction)
        return;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        m_inTransaction = false;
        return;
    }
    // A failed commit either leaves the transaction open (retried at the next flush) or,
    // after an I/O error, rolls it back.
    const bool rolledBack = sqlite3_get_autocommit(m_db) != 0;
    logf(kTag, "cannot save to %s (%s); %s", m_path.c_str(), sqlite3_errmsg(m_db),
         rolledBack ? "the values set since the last save are lost"
                    : "trying again at the next save");
    if (rolledBack)
        m_inTransaction = false;
}

void KeyValueStore::upsert(const std::string& key, int64_t value, const std::string* text) {
    if (!beginWrite())
        return;
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (text)
        sqlite3_bind_text(m_upsert, 2, text->data(), static_cast<int>(text->size()),
                          SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(m_upsert, 2, value);
    if (sqlite3_step(m_upsert) != SQLITE_DONE)
        logf(kTag, "cannot write '%s' (%s)", key.c_str(), sqlite3_errmsg(m_db));
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
}

// Looks the key up and leaves the found row in m_select for the caller, who resets it.
KeyValueStore::ValueType KeyValueStore::lookup(const std::string& key) {
    if (!m_select)
        return ValueType::Missing;
    sqlite3_reset(m_select);
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_select);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(m_select, 0)) {
        case SQLITE_INTEGER: return ValueType::Integer;
        case SQLITE_TEXT: return ValueType::Text;
        default: return ValueType::Other;
        }
    }
    if (rc != SQLITE_DONE)
        logf(kTag, "cannot read '%s' (%s)", key.c_str(), sqlite3_errmsg(m_db));
    sqlite3_reset(m_select);
    return ValueType::Missing;
}

KeyValueStore::Lookup KeyValueStore::findInteger(const std::string& key, int& value) {
    const ValueType type = lookup(key);
    if (type == ValueType::Missing)
        return Lookup::Missing;
    const int64_t stored = sqlite3_column_int64(m_select, 0);
    sqlite3_reset(m_select);
    if (type != ValueType::Integer || stored < INT_MIN || stored > INT_MAX)
        return Lookup::WrongType;
    value = static_cast<int>(stored);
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
    const ValueType type = lookup(key);
    if (type == ValueType::Missing)
        return defaultValue;
    const int64_t value = sqlite3_column_int64(m_select, 0);
    sqlite3_reset(m_select);
    if (type != ValueType::Integer) {
        logf(kTag, "the value of '%s' is not a boolean; using %s", key.c_str(),
             defaultValue ? "true" : "false");
        return defaultValue;
    }
    return value != 0;
}

KeyValueStore::Lookup KeyValueStore::findString(const std::string& key, std::string& value) {
    const ValueType type = lookup(key);
    if (type == ValueType::Missing)
        return Lookup::Missing;
    if (type == ValueType::Text) {
        const unsigned char* text = sqlite3_column_text(m_select, 0);
        value.clear();
        if (text)
            value.assign(reinterpret_cast<const char*>(text),
                         static_cast<size_t>(sqlite3_column_bytes(m_select, 0)));
    }
    sqlite3_reset(m_select);
    return type == ValueType::Text ? Lookup::Found : Lookup::WrongType;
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
    upsert(key, value, nullptr);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    upsert(key, value ? 1 : 0, nullptr);
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    upsert(key, 0, &value);
}

} // namespace Platform
