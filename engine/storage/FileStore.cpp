// The store file: one SQLite table of text values, one connection behind a mutex.
#include "engine/core/Log.h"
#include "engine/storage/Store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace sol {
namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Files SQLite keeps beside the store; they belong to whichever main file sits at the path.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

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

// Why a file could not be used, and whether its contents are to blame (as opposed to a lock
// held by someone else, where the file is fine and only this run must do without it).
struct OpenFailure {
    std::string message;
    bool fileAtFault = true;
};

void fail(OpenFailure& why, sqlite3* db, int rc) {
    why.message = errorText(db, rc);
    const int primary = rc & 0xff;
    // "Out of memory" counts as damage: SQLite answers some damaged files so, on every open,
    // and keeping such a file would mean no setting is ever saved again. A file set aside
    // for a real shortage is still kept whole beside the fresh one.
    why.fileAtFault =
        primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_INTERRUPT;
}

StmtPtr prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return StmtPtr(raw);
}

class FileStore final : public Store {
public:
    FileStore(std::string path, DbPtr db, StmtPtr select, StmtPtr upsert)
        : path_(std::move(path)), db_(std::move(db)), select_(std::move(select)),
          upsert_(std::move(upsert)) {}

    std::optional<std::string> read(const std::string& key) const override {
        std::lock_guard lock(mutex_);
        if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;

        sqlite3_stmt* st = select_.get();
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::optional<std::string> result;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 0));
            const int size = sqlite3_column_bytes(st, 0);
            result = text ? std::string(text, static_cast<size_t>(size)) : std::string();
        }
        const bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
        const std::string message = failed ? errorText(db_.get(), rc) : std::string();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);

        // Scenes poll some keys several times a second: one line per key until it reads again.
        if (!failed) {
            readFailures_.erase(key);
        } else if (readFailures_.insert(key).second) {
            log("store: cannot read \"%s\" from %s (%s); using the default", key.c_str(),
                path_.c_str(), message.c_str());
        }
        return result;
    }

    void write(const std::string& key, const std::string& text) override {
        bool saved = false;
        {
            std::lock_guard lock(mutex_);
            sqlite3_stmt* st = upsert_.get();
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            const int rc = sqlite3_step(st);
            saved = rc == SQLITE_DONE;
            if (saved) {
                unsaved_.erase(key);
            } else {
                // The game talks between scenes through the store, so the value must still
                // hold in this run even though it will not survive it.
                unsaved_[key] = text;
                log("store: could not save \"%s\" to %s (%s); it holds until the game exits",
                    key.c_str(), path_.c_str(), errorText(db_.get(), rc).c_str());
            }
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        if (saved) notifyWrite(key, text);
    }

private:
    std::string path_;
    mutable std::mutex mutex_;
    DbPtr db_; // declared before the statements, so they are finalized first
    StmtPtr select_;
    StmtPtr upsert_;
    std::map<std::string, std::string> unsaved_;
    mutable std::set<std::string> readFailures_;
};

std::unique_ptr<Store> tryOpen(const std::string& path, OpenFailure& why) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    DbPtr db(raw); // a handle comes back even when opening fails, and must be closed
    if (rc != SQLITE_OK) {
        fail(why, db.get(), rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 2000);

    // Garbage files fail here already with "file is not a database". The full check, not the
    // quick one: an index out of step with its table passes the quick check, and then a set
    // "succeeds" into the wrong row. The table is small, so the full check costs nothing.
    {
        StmtPtr check = prepare(db.get(), "PRAGMA integrity_check(1)", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            fail(why, db.get(), rc);
            return nullptr;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::strcmp(verdict, "ok") != 0) {
            why.message = oneLine(std::string("integrity check: ") + (verdict ? verdict : "none"));
            why.fileAtFault = true;
            return nullptr;
        }
    }

    rc = sqlite3_exec(db.get(),
                      "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        fail(why, db.get(), rc);
        return nullptr;
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        why.message = "the file is read-only";
        why.fileAtFault = true;
        return nullptr;
    }

    // A "settings" table of another shape fails here: not our file.
    StmtPtr select = prepare(db.get(), "SELECT value FROM settings WHERE key = ?1", rc);
    if (rc != SQLITE_OK) {
        fail(why, db.get(), rc);
        return nullptr;
    }
    StmtPtr upsert = prepare(db.get(),
                             "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                             rc);
    if (rc != SQLITE_OK) {
        fail(why, db.get(), rc);
        return nullptr;
    }
    // Only now that the file is known to be ours: switching to WAL rewrites its header, and a
    // file set aside must stay as it was found. WAL with FULL syncs each commit to disk
    // before the set returns.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            fail(why, db.get(), rc);
            return nullptr;
        }
    }
    return std::make_unique<FileStore>(path, std::move(db), std::move(select), std::move(upsert));
}

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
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

} // namespace

std::unique_ptr<Store> openFileStore(const std::string& path) {
    std::error_code ec;
    const bool existed = exists(path);
    const bool regular = std::filesystem::is_regular_file(path, ec);

    OpenFailure why;
    if (auto store = tryOpen(path, why)) return store;

    if (!existed || !regular || !why.fileAtFault) {
        log("store: cannot open %s (%s); settings are kept in memory for this run", path.c_str(),
            why.message.c_str());
        return makeMemoryStore();
    }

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
    log("store: %s is damaged (%s); set aside as %s, but no fresh file can be made (%s); "
        "starting from defaults in memory",
        path.c_str(), why.message.c_str(), aside.c_str(), fresh.message.c_str());
    return makeMemoryStore();
}

} // namespace sol
