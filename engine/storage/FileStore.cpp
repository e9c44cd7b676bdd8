// The running file store. The values live in memory for the run and every set is committed to
// the file before it returns; a thread of the store's own makes the commits safe from a power
// cut shortly after, so no set waits for the disk. No set waits for a lock either: while the
// file takes no writes (another process holds its lock, the disk is full, it is read-only or
// could not be opened) sets are held in memory and that thread tries again until they are in.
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
namespace {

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

} // namespace

std::unique_ptr<Store> runningStore(const std::string& path, Connection conn, Values values) {
    return std::make_unique<FileStore>(path, std::move(conn), std::move(values));
}

} // namespace storefile
} // namespace sol
