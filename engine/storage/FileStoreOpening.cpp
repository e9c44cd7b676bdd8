// Opening the store file, and what happens when that fails: a damaged file is set aside whole
// and a fresh one made, a file that takes no writes is read as it is, and one that cannot be
// opened at all leaves the settings in memory until it can.
#include "engine/core/Log.h"
#include "engine/platform/Threads.h"
#include "engine/storage/StoreFile.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace sol {
namespace storefile {

// Messages go into single log lines; SQLite's integrity report spans several.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string errorText(sqlite3* db, int rc) {
    if (db && sqlite3_errcode(db) != SQLITE_OK) return oneLine(sqlite3_errmsg(db));
    return sqlite3_errstr(rc);
}

// "Out of memory" counts as damage: SQLite answers some damaged files so, on every open, and
// keeping such a file would mean no setting is ever saved again. A file set aside for a real
// shortage is still kept whole beside the fresh one.
bool damagingCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_NOMEM;
}

// Another connection (another process) holds the lock the statement needs.
bool lockedOut(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void fail(OpenFailure& why, sqlite3* db, int rc) {
    why.message = errorText(db, rc);
    why.damaged = damagingCode(rc);
    why.locked = lockedOut(rc);
}

StmtPtr prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return StmtPtr(raw);
}

std::string columnText(sqlite3_stmt* st, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, column));
    const int size = sqlite3_column_bytes(st, column);
    return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

bool hasSettingsTable(sqlite3* db) {
    int rc = SQLITE_OK;
    StmtPtr find =
        prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'", rc);
    return rc == SQLITE_OK && sqlite3_step(find.get()) == SQLITE_ROW;
}

// Every row of the settings table. A file without one (empty, or no table yet) holds no
// settings; a "settings" table of another shape fails here: not our file, so damaged.
bool readAll(sqlite3* db, Values& values, OpenFailure& why) {
    int rc = SQLITE_OK;
    StmtPtr all = prepare(db, "SELECT key, value FROM settings", rc);
    if (rc != SQLITE_OK) {
        fail(why, db, rc);
        if ((rc & 0xff) == SQLITE_ERROR) {
            if (!hasSettingsTable(db)) return true;
            why.damaged = true;
        }
        return false;
    }
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(all.get(), 0) == SQLITE_NULL ||
            sqlite3_column_type(all.get(), 1) == SQLITE_NULL)
            continue;
        values[columnText(all.get(), 0)] = columnText(all.get(), 1);
    }
    if (rc != SQLITE_DONE) {
        fail(why, db, rc);
        return false;
    }
    return true;
}

DbPtr openDb(const std::string& name, int flags, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    DbPtr db(raw); // a handle comes back even when opening fails, and must be closed
    // No busy timeout: a lock held elsewhere is answered at once, and the store's thread
    // tries again later, so the game never waits for another process.
    if (rc == SQLITE_OK) sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

// Companions made by a reader of a read-only file carry its mode (an older build did that):
// with the file writable again they would keep every connection to it read-only. They are
// the store's own files, so they get the file's mode back; their contents stay.
void makeCompanionsWritable(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || ::access(path.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        struct stat st {};
        if (::lstat(companion.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::access(companion.c_str(), W_OK) != 0) ::chmod(companion.c_str(), file.st_mode & 0666);
    }
}

bool openConnection(const std::string& path, Connection& out, Values& values, OpenFailure& why) {
    makeCompanionsWritable(path);
    int rc = SQLITE_OK;
    DbPtr db = openDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (rc != SQLITE_OK) {
        fail(why, db.get(), rc);
        return false;
    }
    // Asked before anything is read: reading a file in WAL mode makes its log and index
    // files, with the file's own mode, which a read-only file must not leave behind.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        why.message = "the file is read-only";
        return false;
    }

    // Garbage files fail here already with "file is not a database". The full check, not the
    // quick one: an index out of step with its table passes the quick check, and then a set
    // "succeeds" into the wrong row. The table is small, so the full check costs nothing.
    {
        StmtPtr check = prepare(db.get(), "PRAGMA integrity_check(1)", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            fail(why, db.get(), rc);
            // A schema SQLite cannot read (an unsupported format, say) is no lock and no
            // read-only file: the settings in it can never be used, so it is damaged.
            if ((rc & 0xff) == SQLITE_ERROR) why.damaged = true;
            return false;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::strcmp(verdict, "ok") != 0) {
            why.message = oneLine(std::string("integrity check: ") + (verdict ? verdict : "none"));
            why.damaged = true;
            return false;
        }
    }
    rc = sqlite3_exec(db.get(),
                      "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        fail(why, db.get(), rc);
        return false;
    }
    values.clear();
    if (!readAll(db.get(), values, why)) return false;
    StmtPtr upsert = prepare(db.get(),
                             "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                             rc);
    if (rc != SQLITE_OK) {
        fail(why, db.get(), rc);
        if ((rc & 0xff) == SQLITE_ERROR) why.damaged = true; // a table of another shape
        return false;
    }
    // Only now that the file is known to be ours: switching to WAL rewrites its header, and a
    // file set aside must stay as it was found. A commit then only appends to the log (no
    // sync), and only the sync thread checkpoints.
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0"}) {
        rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            fail(why, db.get(), rc);
            return false;
        }
    }
    DbPtr syncDb = openDb(path, SQLITE_OPEN_READWRITE, rc);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(syncDb.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        fail(why, syncDb.get(), rc);
        return false;
    }
    out = Connection{std::move(db), std::move(upsert), std::move(syncDb)};
    return true;
}

std::unique_ptr<Store> tryOpen(const std::string& path, OpenFailure& why) {
    Connection conn;
    Values values;
    if (!openConnection(path, conn, values, why)) return nullptr;
    return runningStore(path, std::move(conn), std::move(values));
}

// A URI for SQLite: its own delimiters escaped, so any path names the file it is.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// What a file that cannot be written holds, read without making a file beside it. With its log
// and its index file both there it is read as by any reader, which also sees a log a killed
// run left; otherwise as a file nothing changes, as a reader would make them, with the file's
// own mode. (A log without its index file is then left for a run that can write the file.) A
// file locked by another process is read the first way only: its bytes may be half written.
bool readOnly(const std::string& path, Values& values, OpenFailure& why, bool locked) {
    const bool companions = exists(path + "-wal") && exists(path + "-shm");
    for (const bool asReader : {true, false}) {
        if (asReader ? !companions : locked) continue;
        int rc = SQLITE_OK;
        DbPtr db = openDb(fileUri(path, asReader ? "mode=ro" : "immutable=1"),
                          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc);
        values.clear();
        if (rc != SQLITE_OK) {
            fail(why, db.get(), rc);
        } else if (readAll(db.get(), values, why)) {
            return true;
        }
        if (why.damaged) return false;
    }
    return false;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// An open that failed on a path that held nothing leaves no file behind.
void removeMadeFiles(const std::string& path) {
    std::remove(path.c_str());
    for (const char* suffix : kCompanions)
        std::remove((path + suffix).c_str());
}

std::string asidePath(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(std::time(nullptr));
    std::string candidate = base;
    // Two damaged files within one second must not overwrite each other.
    for (int n = 2; exists(candidate); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

bool setAside(const std::string& path, const std::string& aside, std::string& error) {
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // A stale log left at the path would be replayed into the fresh file.
    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        if (!exists(from)) continue;
        if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0) std::remove(from.c_str());
    }
    return true;
}

std::unique_ptr<Store> startAfresh(const std::string& path, const OpenFailure& why) {
    const std::string aside = asidePath(path);
    std::string renameError;
    if (!setAside(path, aside, renameError)) {
        log("store: %s is damaged (%s) and cannot be set aside (%s); starting from defaults in "
            "memory",
            path.c_str(), why.message.c_str(), renameError.c_str());
        return makeMemoryStore();
    }
    OpenFailure fresh;
    if (auto store = tryOpen(path, fresh)) {
        log("store: %s is damaged (%s); set aside as %s, starting from defaults", path.c_str(),
            why.message.c_str(), aside.c_str());
        return store;
    }
    removeMadeFiles(path);
    log("store: %s is damaged (%s); set aside as %s, but no fresh file can be made (%s); "
        "starting from defaults in memory",
        path.c_str(), why.message.c_str(), aside.c_str(), fresh.message.c_str());
    return makeMemoryStore();
}

} // namespace storefile

using namespace storefile;

std::unique_ptr<Store> openFileStore(const std::string& path) {
    std::error_code ec;
    const bool existed = exists(path);
    const bool regular = std::filesystem::is_regular_file(path, ec);

    OpenFailure why;
    Connection conn;
    Values values;
    if (openConnection(path, conn, values, why))
        return runningStore(path, std::move(conn), std::move(values));

    // From here the store starts without a connection; its thread tries the file again once
    // there are settings to save.
    if (!existed) {
        removeMadeFiles(path);
    } else if (regular && why.damaged) {
        return startAfresh(path, why);
    } else if (regular) {
        // The settings are fine, the file only takes no writes now: keep reading them.
        OpenFailure reading;
        if (readOnly(path, values, reading, why.locked)) {
            log("store: cannot write to %s (%s); using the %zu settings it holds, new settings "
                "are kept in memory until it takes writes",
                path.c_str(), why.message.c_str(), values.size());
            return runningStore(path, Connection{}, std::move(values));
        }
        if (reading.damaged) return startAfresh(path, reading);
    }
    log("store: cannot open %s (%s); settings are kept in memory until it can be opened",
        path.c_str(), why.message.c_str());
    return runningStore(path, Connection{}, Values{});
}

} // namespace sol
