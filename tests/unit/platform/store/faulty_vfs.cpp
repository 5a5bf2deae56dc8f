/*
 * Puts an SQLite VFS in front of the default one and makes file changes fail on demand. A test
 * arms it with failWrites(); writes, truncations, syncs and growth of the shared memory then ask
 * fault() first, while reads, locks and the other calls go straight to the real file.
 * FaultyVfs::get() registers the VFS on first use, so it must run before a database is opened
 * under its name. All files opened through it draw on the same fault count.
 */
#include "faulty_vfs.h"

#include <cstring>

namespace furrow::testing {

namespace {

// SQLite allocates one block per open file. This struct takes its start and the real VFS's file
// object follows directly after it, so neither is freed here.
struct File {
    sqlite3_file base;  // must come first: SQLite sees this part
    sqlite3_file* real;
};

// A null name finds the default VFS. The faulty one is registered as non-default, so it never
// finds itself.
sqlite3_vfs* realVfs() {
    static sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// Uses up one fault per call. SQLITE_OK is 0, so callers test the result as a condition and carry
// on when no fault is due.
int fault() {
    FaultyVfs& v = FaultyVfs::get();
    return v.takeFault() ? v.code() : SQLITE_OK;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
// A fault returns before the real write, so nothing of it reaches the file.
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (int rc = fault()) return rc;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int rc = fault()) return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (int rc = fault()) return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Only a call that may grow the file counts as a change. A full disk is reported here as
    // SQLITE_IOERR_SHMSIZE, the code SQLite has for failing to size shared memory.
    if (extend)
        if (int rc = fault()) return rc == SQLITE_FULL ? SQLITE_IOERR_SHMSIZE : rc;
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// Version 2 includes the shared-memory methods that WAL needs. The last two, for memory-mapped
// access, belong to version 3 and stay null.
const sqlite3_io_methods kMethods = {2,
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
                                     nullptr,
                                     nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Zeroed so that pMethods reads as null if the real open fails before setting it.
    std::memset(file->real, 0, static_cast<size_t>(realVfs()->szOsFile));
    int rc = realVfs()->xOpen(realVfs(), name, file->real, flags, outFlags);
    // SQLite calls xClose only when pMethods is set, so set it only on success.
    file->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    // SQLite will not close a file whose open failed, so a real file left half open is closed
    // here.
    if (rc != SQLITE_OK && file->real->pMethods) file->real->pMethods->xClose(file->real);
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return realVfs()->xDelete(realVfs(), name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs()->xAccess(realVfs(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs()->xFullPathname(realVfs(), name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return realVfs()->xRandomness(realVfs(), n, out);
}
int xSleep(sqlite3_vfs*, int micros) {
    return realVfs()->xSleep(realVfs(), micros);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return realVfs()->xCurrentTime(realVfs(), out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    FaultyVfs& v = FaultyVfs::get();
    // After a fault the armed errno is reported, until failWrites() resets the count.
    if (v.failed() > 0 && v.sysErrno() != 0) return v.sysErrno();
    return realVfs()->xGetLastError(realVfs(), n, out);
}

}  // namespace

FaultyVfs& FaultyVfs::get() {
    static FaultyVfs instance;
    static sqlite3_vfs vfs{};
    // A static initialiser, so registration happens once. SQLite keeps the pointer, hence the
    // static `vfs`.
    static const bool registered = [] {
        vfs.iVersion = 1;
        // Room for both objects: with 8-byte pointers File takes 16 bytes and the real file starts
        // at offset 16.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + realVfs()->szOsFile;
        vfs.mxPathname = realVfs()->mxPathname;
        vfs.zName = kName;
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    (void)registered;
    return instance;
}

// A positive count fails that many calls, a negative one fails them without end, and zero disarms.
void FaultyVfs::failWrites(int count, int code, int sysErrno) {
    remaining_ = count;
    code_ = code;
    sysErrno_ = sysErrno;
    failed_ = 0;
}

bool FaultyVfs::takeFault() {
    if (remaining_ == 0) return false;
    if (remaining_ > 0) --remaining_;
    ++failed_;
    return true;
}

}  // namespace furrow::testing
