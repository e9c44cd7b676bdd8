/*
 * Registers a SQLite file system layered over the one that was default when FaultVfs was built,
 * and fails chosen calls while one of its flags is set. xOpen places a ShimFile in front of the
 * real file's storage and hands SQLite the kMethods table, so later file calls pass through here
 * and on to the real file. File calls reach the flags through the shim's owner, file system calls
 * through pAppData. Flags are read anew at each call, so a fault can start or end while a store is
 * open, though an open file keeps the access mode xOpen gave it.
 */
#include "tests/engine/storage/FaultVfs.h"

#include <cstring>

namespace sol::test {
namespace {

// SQLite allocates szOsFile bytes for each open file. The shim takes the front of that block and
// the real file system's own file object takes the rest.
struct ShimFile {
    sqlite3_file base; // first, so SQLite's pointer is ours
    FaultVfs* owner;
    bool mainFile;
    // The real file starts at the first byte past the shim, which holds only because the
    // constructor adds both sizes into szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shim(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f);
}
FaultVfs& owner(sqlite3_vfs* vfs) {
    return *static_cast<FaultVfs*>(vfs->pAppData);
}

// With both flags set, the I/O error wins over the full disk. SQLITE_OK is zero, so xWrite can
// test the result directly and go on to the real write.
int writeFault(const FaultVfs& v) {
    if (v.ioErrors) return SQLITE_IOERR_WRITE;
    if (v.diskFull) return SQLITE_FULL;
    return SQLITE_OK;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* real = shim(f)->real();
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return shim(f)->real()->pMethods->xRead(shim(f)->real(), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (const int rc = writeFault(*shim(f)->owner)) return rc;
    return shim(f)->real()->pMethods->xWrite(shim(f)->real(), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    // A full disk does not stop a truncate here, only I/O errors do.
    if (shim(f)->owner->ioErrors) return SQLITE_IOERR_TRUNCATE;
    return shim(f)->real()->pMethods->xTruncate(shim(f)->real(), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (shim(f)->owner->ioErrors || shim(f)->owner->syncErrors) return SQLITE_IOERR_FSYNC;
    // Noted after the fault check and before the real sync: an injected failure leaves no entry,
    // while a sync the real file then fails still counts.
    shim(f)->owner->recordSync(shim(f)->mainFile);
    return shim(f)->real()->pMethods->xSync(shim(f)->real(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return shim(f)->real()->pMethods->xFileSize(shim(f)->real(), size);
}
int xLock(sqlite3_file* f, int level) {
    return shim(f)->real()->pMethods->xLock(shim(f)->real(), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return shim(f)->real()->pMethods->xUnlock(shim(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return shim(f)->real()->pMethods->xCheckReservedLock(shim(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return shim(f)->real()->pMethods->xFileControl(shim(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return shim(f)->real()->pMethods->xSectorSize(shim(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return shim(f)->real()->pMethods->xDeviceCharacteristics(shim(f)->real());
}
// The lock file beside a log: a real full disk cannot grow it, a read-only folder cannot hold it.
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    const FaultVfs& v = *shim(f)->owner;
    if (v.readOnlyFolder) return SQLITE_CANTOPEN;
    // Only growth is refused: a call with extend at zero goes through on a full disk, whereas the
    // read-only folder above refuses both kinds.
    if (extend && (v.diskFull || v.ioErrors)) return SQLITE_IOERR_SHMSIZE;
    return shim(f)->real()->pMethods->xShmMap(shim(f)->real(), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return shim(f)->real()->pMethods->xShmLock(shim(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    shim(f)->real()->pMethods->xShmBarrier(shim(f)->real());
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return shim(f)->real()->pMethods->xShmUnmap(shim(f)->real(), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return shim(f)->real()->pMethods->xFetch(shim(f)->real(), off, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return shim(f)->real()->pMethods->xUnfetch(shim(f)->real(), off, p);
}

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 tells SQLite
// that the shared-memory calls, which WAL mode uses, and the fetch calls are present.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    FaultVfs& v = owner(vfs);
    ShimFile* file = shim(f);
    // SQLite calls xClose after a failed open if the method table is set, so it stays null until
    // the real open has succeeded.
    file->base.pMethods = nullptr;
    file->owner = &v;
    file->mainFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // Logs, journals and temporary files all count as not main. They are refused before the real
    // file system is asked, even if the file already exists.
    if (!file->mainFile && v.readOnlyFolder) return SQLITE_CANTOPEN;
    const bool demote = file->mainFile && (v.readOnlyFile || v.readOnlyFolder);
    // Create is dropped along with write, because SQLite allows it only together with read-write.
    // READWRITE, CREATE and MAIN_DB thus become READONLY and MAIN_DB.
    if (demote)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    std::memset(file->real(), 0, static_cast<size_t>(v.real()->szOsFile));
    const int rc = v.real()->xOpen(v.real(), name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}
int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    // Deleting changes the folder rather than the file, so readOnlyFile alone does not prevent it.
    if (owner(vfs).readOnlyFolder) return SQLITE_IOERR_DELETE;
    return owner(vfs).real()->xDelete(owner(vfs).real(), name, syncDir);
}
int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return owner(vfs).real()->xAccess(owner(vfs).real(), name, flags, out);
}
int xFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return owner(vfs).real()->xFullPathname(owner(vfs).real(), name, n, out);
}
void* xDlOpen(sqlite3_vfs* vfs, const char* name) {
    return owner(vfs).real()->xDlOpen(owner(vfs).real(), name);
}
void xDlError(sqlite3_vfs* vfs, int n, char* out) {
    owner(vfs).real()->xDlError(owner(vfs).real(), n, out);
}
void (*xDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return owner(vfs).real()->xDlSym(owner(vfs).real(), handle, symbol);
}
void xDlClose(sqlite3_vfs* vfs, void* handle) {
    owner(vfs).real()->xDlClose(owner(vfs).real(), handle);
}
int xRandomness(sqlite3_vfs* vfs, int n, char* out) {
    return owner(vfs).real()->xRandomness(owner(vfs).real(), n, out);
}
int xSleep(sqlite3_vfs* vfs, int micros) {
    return owner(vfs).real()->xSleep(owner(vfs).real(), micros);
}
int xCurrentTime(sqlite3_vfs* vfs, double* out) {
    return owner(vfs).real()->xCurrentTime(owner(vfs).real(), out);
}
int xGetLastError(sqlite3_vfs* vfs, int n, char* out) {
    return owner(vfs).real()->xGetLastError(owner(vfs).real(), n, out);
}
int xCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return owner(vfs).real()->xCurrentTimeInt64(owner(vfs).real(), out);
}

} // namespace

// A null name finds the current default. This has to happen before the registration below, or the
// lookup would return this object and calls would forward to themselves.
FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
    // Version 2 is the first with xCurrentTimeInt64; the system call hooks of version 3 are not
    // offered.
    vfs_.iVersion = 2;
    // Room for both objects: with a shim of 24 bytes and a real file of 120, SQLite allocates 144.
    vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "lagovine-faults";
    vfs_.pAppData = this;
    vfs_.xOpen = xOpen;
    vfs_.xDelete = xDelete;
    vfs_.xAccess = xAccess;
    vfs_.xFullPathname = xFullPathname;
    vfs_.xDlOpen = xDlOpen;
    vfs_.xDlError = xDlError;
    vfs_.xDlSym = xDlSym;
    vfs_.xDlClose = xDlClose;
    vfs_.xRandomness = xRandomness;
    vfs_.xSleep = xSleep;
    vfs_.xCurrentTime = xCurrentTime;
    vfs_.xGetLastError = xGetLastError;
    vfs_.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Removing the default leaves SQLite to pick another, so the former one is named explicitly.
    sqlite3_vfs_register(real_, 1);
}

// Returns a copy made under the lock, so a test can walk it while a store's thread is still adding
// entries.
std::vector<FaultVfs::Sync> FaultVfs::syncs() const {
    std::lock_guard lock(mutex_);
    return syncs_;
}

void FaultVfs::clearSyncs() {
    std::lock_guard lock(mutex_);
    syncs_.clear();
}

// The thread id is that of the caller, so this must run on the very thread that issued the sync.
void FaultVfs::recordSync(bool mainFile) {
    std::lock_guard lock(mutex_);
    syncs_.push_back({std::this_thread::get_id(), mainFile});
}

} // namespace sol::test
