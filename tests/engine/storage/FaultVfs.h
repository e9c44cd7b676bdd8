// A SQLite file system that passes every call to the real one unless a test asks for a fault:
// a full disk, I/O errors, a read-only file or folder. Installed as SQLite's default while it
// lives, so the store under test opens real files through it, unchanged.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sol::test {

class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs(); // every connection opened through it must be closed first
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // No space left: writes fail, and the lock file cannot grow (as a real full disk answers).
    std::atomic<bool> diskFull{false};
    // The device fails every write and sync.
    std::atomic<bool> ioErrors{false};
    // Writes succeed, syncs fail.
    std::atomic<bool> syncErrors{false};
    // The store file may be read, not written; with readOnlyFolder no file can be made beside it.
    std::atomic<bool> readOnlyFile{false};
    std::atomic<bool> readOnlyFolder{false};

    struct Sync {
        std::thread::id thread;
        bool mainFile; // the store file itself, not its log
    };
    [[nodiscard]] std::vector<Sync> syncs() const;
    void clearSyncs();

    // Called by the shim's functions.
    void recordSync(bool mainFile);
    sqlite3_vfs* real() const { return real_; }

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Sync> syncs_;
};

} // namespace sol::test
