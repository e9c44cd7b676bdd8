// The store file: one SQLite table of text values. The values live in memory for the run and
// every set is committed to the file before it returns; a thread of the store's own makes the
// commits safe from a power cut shortly after, so no set waits for the disk. No set waits for
// a lock either: while the file takes no writes (another process holds its lock, the disk is
// full, it is read-only or could not be opened) sets are held in memory and that thread tries
// again until they are in.
#include "engine/core/Log.h"
#include "engine/platform/Threads.h"
#include "engine/storage/Store.h"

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
namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
using Values = std::map<std::string, std::string>;

// Files SQLite keeps beside the store; they belong to whichever main file sits at the path.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// How long sets may gather before one sync makes them all safe from a power cut. A scene
// change writes several keys; they share one sync, well inside a second.
constexpr auto kSyncDelay = std::chrono::milliseconds(200);
// Past this many pages the log is copied into the file and starts over (about 500 sets).
constexpr int kCheckpointFrames = 1000;
// Sets held in memory are tried again after these pauses, doubling from the first to the last.
constexpr auto kFirstRetryDelay = std::chrono::milliseconds(10);
constexpr auto kLastRetryDelay = std::chrono::milliseconds(1000);
// When the store closes, what is still held waits this long for another process's lock.
constexpr int kClosingLockWaitMs = 500;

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

// Why a file could not be used, and whether its contents are to blame. Only a file that
// SQLite finds is no database or is corrupt is damaged; a full disk, an I/O error, a
// read-only file or a lock held elsewhere say nothing about the settings inside it.
struct OpenFailure {
    std::string message;
    bool damaged = false;
    bool locked = false; // another connection holds the lock: nothing can be read safely as is
};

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

// The open file: the writing connection with its statement, and the sync thread's own.
struct Connection {
    DbPtr db; // declared before the statement, so it is finalized first
    StmtPtr upsert;
    DbPtr syncDb;
};

// Opens the store file at path and reads what it holds; false with the reason otherwise.
bool openConnection(const std::string& path, Connection& out, Values& values, OpenFailure& why);
// A free name beside path for a damaged file, and moving it there with its companions.
std::string asidePath(const std::string& path);
bool setAside(const std::string& path, const std::string& aside, std::string& error);
bool exists(const std::string& path);
void removeMadeFiles(const std::string& path);

// A file that an open store finds no database, or corrupt, was written over while it was open.
bool damagedFile(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Which file a path names, to notice it taken away or replaced while it is open.
struct FileId {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

FileId fileIdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino};
}

class FileStore final : public Store {
public:
    // Without a connection (conn.upsert null) the file could not be opened for writing: values
    // are what it could be read for, and the first set sends the store's thread to try again.
    FileStore(std::string path, Connection conn, Values values)
        : path_(std::move(path)), conn_(std::move(conn)), values_(std::move(values)),
          fileId_(fileIdOf(path_)), failing_(!conn_.upsert) {
        if constexpr (kThreads) syncer_ = std::thread([this] { syncLoop(); });
        if (conn_.db) sqlite3_wal_hook(conn_.db.get(), &FileStore::committed, this);
    }

    ~FileStore() override {
        {
            std::lock_guard lock(syncMutex_);
            stopping_ = true;
        }
        syncCv_.notify_one();
        if (syncer_.joinable()) {
            syncer_.join(); // it saves and syncs what is pending before it ends
        } else {
            finish();
        }
    }

    std::optional<std::string> read(const std::string& key) const override {
        std::lock_guard lock(mutex_);
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    void write(const std::string& key, const std::string& text) override {
        bool saved = false;
        {
            std::lock_guard lock(mutex_);
            // The game talks between scenes through the store, so a value holds in this run
            // even when the file does not take it.
            values_[key] = text;
            if (conn_.upsert && !lockedOut_) {
                int rc = save(key, text);
                if (damagedFile(rc)) rc = remake(errorText(conn_.db.get(), rc));
                saved = rc == SQLITE_DONE;
                if (saved) {
                    unsaved_.erase(key);
                    if (failing_ || !unsaved_.empty()) saveHeldValues();
                } else {
                    hold(key, rc);
                }
            } else {
                // No file, or another process holds its lock: the store's thread is at it.
                unsaved_.insert(key);
                requestRetry();
            }
        }
        if (saved) {
            requestSync();
            notifyWrite(key, text);
        }
        if constexpr (!kThreads) retryOnThisThread();
    }

private:
    int save(const std::string& key, const std::string& text) {
        sqlite3_stmt* st = conn_.upsert.get();
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc;
    }

    // A set the file did not take: held in memory, one line for the first, and the store's
    // thread tries again. Under mutex_.
    void hold(const std::string& key, int rc) {
        unsaved_.insert(key);
        lockedOut_ = lockedOut(rc);
        if (!failing_) {
            failing_ = true;
            log("store: could not save \"%s\" to %s (%s); new settings are kept in memory until "
                "it takes writes again",
                key.c_str(), path_.c_str(), errorText(conn_.db.get(), rc).c_str());
        }
        requestRetry();
    }

    // Every value held in memory goes into the file, in one transaction so that one lock
    // takes them all. Returns SQLITE_DONE once all are in. Under mutex_.
    int saveHeldValues() {
        sqlite3* db = conn_.db.get();
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
            rc = save(*it, values_[*it]);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            lockedOut_ = lockedOut(rc);
            return rc;
        }
        unsaved_.clear();
        lockedOut_ = false;
        if (failing_) {
            failing_ = false;
            log("store: %s takes writes again; the settings held in memory are saved",
                path_.c_str());
        }
        return SQLITE_DONE;
    }

    // False once the path names another file than the one open, or none: sets would go on into
    // a file that no later run reads. Under mutex_.
    [[nodiscard]] bool stillAtPath() const {
        if (!fileId_.known) return true;
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0) return errno != ENOENT && errno != ENOTDIR;
        return st.st_dev == fileId_.device && st.st_ino == fileId_.inode;
    }

    // The connection to use from now on (none: the file could not be made or opened).
    void connect(Connection fresh) {
        {
            // The sync thread's connection changes under its lock too.
            std::lock_guard sync(connMutex_);
            conn_ = std::move(fresh);
            ++generation_;
        }
        if (conn_.db) sqlite3_wal_hook(conn_.db.get(), &FileStore::committed, this);
        logFrames_ = 0;
        fileId_ = conn_.db ? fileIdOf(path_) : FileId{};
    }

    // The file was removed, replaced or damaged while the game ran: a damaged file is set
    // aside, a file is made at the path again (or the one put there is opened) and every
    // setting of the run goes into it. Returns SQLITE_DONE once all of them are in. damage:
    // why the open file is damaged, empty when it is gone. Under mutex_.
    int remake(std::string damage = {}) {
        // The old file's connections go first: closing them takes its log and index files
        // away, which the new file would otherwise take for its own.
        connect(Connection{});
        // No file at the path holds any setting of the run now.
        for (const auto& [key, text] : values_)
            unsaved_.insert(key);
        std::string what = damage.empty() ? "was removed or replaced while the game ran"
                                          : "was damaged while the game ran (" + damage + ")";
        std::string aside;
        Connection fresh;
        Values found;
        OpenFailure why;
        for (;;) {
            if (!damage.empty() && aside.empty()) {
                std::string error;
                if (const std::string to = asidePath(path_); setAside(path_, to, error)) aside = to;
            }
            for (const char* suffix : {"-wal", "-shm"})
                std::remove((path_ + suffix).c_str());
            if (openConnection(path_, fresh, found, why)) break;
            // A damaged file put in its place is set aside too, once.
            if (why.damaged && damage.empty()) {
                damage = why.message;
                continue;
            }
            if (!failing_) {
                failing_ = true;
                log("store: %s %s and cannot be made again (%s); new settings are kept in memory "
                    "until it can be",
                    path_.c_str(), what.c_str(), why.message.c_str());
            }
            requestRetry();
            return SQLITE_CANTOPEN;
        }
        connect(std::move(fresh));
        for (auto& [key, text] : found)
            values_.try_emplace(key, std::move(text));
        const std::string asideText = aside.empty() ? "" : "set aside as " + aside + ", ";
        log("store: %s %s; %smade again with the %zu settings of this run", path_.c_str(),
            what.c_str(), asideText.c_str(), values_.size());
        failing_ = false;
        const int rc = saveHeldValues();
        if (rc != SQLITE_DONE) {
            failing_ = true;
            requestRetry();
        }
        return rc;
    }

    // The file could not be opened for writing (at start, or when made again): try now. What
    // the file holds counts for every key not set since; the sets held go in. Under mutex_.
    void reopen() {
        const bool existed = exists(path_);
        Connection fresh;
        Values found;
        OpenFailure why;
        if (!openConnection(path_, fresh, found, why)) {
            if (!existed) removeMadeFiles(path_);
            if (why.damaged) remake(why.message);
            return;
        }
        connect(std::move(fresh));
        for (auto& [key, text] : found)
            if (!unsaved_.contains(key)) values_[key] = std::move(text);
        saveHeldValues();
    }

    // Whether the file is still the one at the path is asked here, off the writing thread,
    // once for every burst of sets: what was set since lives in memory and goes into the new
    // file with the rest.
    void remakeIfGone() {
        std::lock_guard lock(mutex_);
        if (conn_.upsert && !stillAtPath()) remake();
    }

    // The sync found the file damaged (written over in place): unless a set has remade it since.
    void remakeDamaged(const std::string& damage, int generation) {
        std::lock_guard lock(mutex_);
        if (conn_.upsert && generation == generation_) remake(damage);
    }

    // The store's thread tries the held sets again, never waiting for a lock but when the
    // store closes. True while some are still held.
    bool retryHeld(bool closing) {
        std::lock_guard lock(mutex_);
        if (unsaved_.empty()) return false;
        if (!conn_.upsert) {
            reopen();
        } else {
            if (closing) sqlite3_busy_timeout(conn_.db.get(), kClosingLockWaitMs);
            const int rc = saveHeldValues();
            if (damagedFile(rc)) remake(errorText(conn_.db.get(), rc));
        }
        return !unsaved_.empty();
    }

    // Called by SQLite on the writing thread after each commit.
    static int committed(void* self, sqlite3*, const char*, int frames) {
        static_cast<FileStore*>(self)->logFrames_ = frames;
        return SQLITE_OK;
    }

    void requestSync() {
        if constexpr (!kThreads) {
            // No thread to hand it to: every set is synced before it returns.
            syncPending();
            return;
        }
        {
            std::lock_guard lock(syncMutex_);
            if (dirty_) return;
            dirty_ = true;
        }
        syncCv_.notify_one();
    }

    // Under mutex_ (which is always taken before syncMutex_).
    void requestRetry() {
        {
            std::lock_guard lock(syncMutex_);
            if (retryWanted_) return;
            retryWanted_ = true;
            retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
        }
        syncCv_.notify_one();
    }

    // A set is in the file's log when it returns, which survives a kill of the process. Here
    // the log is synced, which makes it survive a power cut too, on a connection of this
    // thread's own, so no set waits for the disk. The log is copied into the file only now and
    // then: a log that starts over syncs its new header on the next writer. Sets held in
    // memory are tried again here, at growing intervals, until they are in.
    void syncLoop() {
        std::unique_lock lock(syncMutex_);
        for (;;) {
            syncCv_.wait(lock, [this] { return dirty_ || retryWanted_ || stopping_; });
            if (dirty_) {
                syncCv_.wait_for(lock, kSyncDelay, [this] { return stopping_; });
                dirty_ = false;
                lock.unlock();
                syncPending();
                lock.lock();
            }
            if (stopping_) break;
            if (retryWanted_ && std::chrono::steady_clock::now() < retryAt_) {
                syncCv_.wait_until(lock, retryAt_, [this] { return dirty_ || stopping_; });
                continue;
            }
            retryIfDue(lock);
        }
        lock.unlock();
        finish();
    }

    // Tries the values held if their time has come, and sets the next try, later each time,
    // while some are still held. lock holds syncMutex_; it is let go meanwhile.
    void retryIfDue(std::unique_lock<std::mutex>& lock) {
        if (!retryWanted_ || std::chrono::steady_clock::now() < retryAt_) return;
        retryWanted_ = false;
        lock.unlock();
        const bool held = retryHeld(false);
        lock.lock();
        if (held) {
            retryDelay_ = std::min<std::chrono::milliseconds>(retryDelay_ * 2, kLastRetryDelay);
            retryWanted_ = true;
            retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
        } else {
            retryDelay_ = kFirstRetryDelay;
            dirty_ = true; // what went in is synced as any set is
        }
    }

    // Without a thread of the store's own, the setting thread tries the values held, at the
    // same intervals, after its set.
    void retryOnThisThread() {
        std::unique_lock lock(syncMutex_);
        retryIfDue(lock);
        if (!std::exchange(dirty_, false)) return;
        lock.unlock();
        syncPending();
    }

    // The last chance for what is held; then everything goes to disk.
    void finish() {
        retryHeld(true);
        syncPending();
    }

    void syncPending() {
        remakeIfGone();
        int generation = 0;
        if (const std::string damage = syncLog(generation); !damage.empty()) {
            remakeDamaged(damage, generation);
            syncLog(generation);
        }
    }

    // Returns why the file is damaged when the sync finds it so (it was written over in
    // place), with the generation of the connection that found it; empty otherwise.
    std::string syncLog(int& generation) {
        std::lock_guard sync(connMutex_);
        generation = generation_;
        if (!conn_.syncDb) return {};
        int rc = SQLITE_OK;
        sqlite3_file* wal = logFile(rc);
        if (wal && rc == SQLITE_OK) rc = wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
        // The checkpoint syncs the log and then the file it copies the log into.
        if (rc == SQLITE_OK && logFrames_ > kCheckpointFrames)
            rc = sqlite3_wal_checkpoint_v2(conn_.syncDb.get(), "main", SQLITE_CHECKPOINT_PASSIVE,
                                           nullptr, nullptr);
        if (damagedFile(rc)) return errorText(conn_.syncDb.get(), rc);
        if (rc != SQLITE_OK && !syncFailing_) {
            log("store: could not sync %s to disk (%s); the settings are saved but may not "
                "survive a power cut",
                path_.c_str(), errorText(conn_.syncDb.get(), rc).c_str());
        }
        syncFailing_ = rc != SQLITE_OK;
        return {};
    }

    // The log file as this thread's connection has it open; a read opens it.
    sqlite3_file* logFile(int& rc) {
        rc = sqlite3_exec(conn_.syncDb.get(), "SELECT count(*) FROM settings WHERE 0", nullptr,
                          nullptr, nullptr);
        sqlite3_file* wal = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_file_control(conn_.syncDb.get(), "main", SQLITE_FCNTL_JOURNAL_POINTER,
                                      &wal);
        return wal && wal->pMethods ? wal : nullptr;
    }

    std::string path_;
    mutable std::mutex mutex_;
    // The sync thread uses conn_.syncDb under connMutex_ only; conn_ changes under both locks.
    std::mutex connMutex_;
    Connection conn_;
    int generation_ = 0; // counts the connections made, under both locks when it changes
    Values values_;
    FileId fileId_;
    std::set<std::string> unsaved_; // keys whose value is held in memory only
    bool failing_ = false;          // a line said so, and none yet that they are saved
    bool lockedOut_ = false;        // another process holds the lock: only the thread tries
    bool syncFailing_ = false;      // sync thread only
    std::atomic<int> logFrames_{0};

    std::mutex syncMutex_;
    std::condition_variable syncCv_;
    bool dirty_ = false;
    bool retryWanted_ = false;
    std::chrono::steady_clock::time_point retryAt_;
    std::chrono::milliseconds retryDelay_ = kFirstRetryDelay;
    bool stopping_ = false;
    std::thread syncer_; // started last, once everything above is in place; none without threads
};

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
    return std::make_unique<FileStore>(path, std::move(conn), std::move(values));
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

} // namespace

std::unique_ptr<Store> openFileStore(const std::string& path) {
    std::error_code ec;
    const bool existed = exists(path);
    const bool regular = std::filesystem::is_regular_file(path, ec);

    OpenFailure why;
    Connection conn;
    Values values;
    if (openConnection(path, conn, values, why))
        return std::make_unique<FileStore>(path, std::move(conn), std::move(values));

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
            return std::make_unique<FileStore>(path, Connection{}, std::move(values));
        }
        if (reading.damaged) return startAfresh(path, reading);
    }
    log("store: cannot open %s (%s); settings are kept in memory until it can be opened",
        path.c_str(), why.message.c_str());
    return std::make_unique<FileStore>(path, Connection{}, Values{});
}

} // namespace sol
