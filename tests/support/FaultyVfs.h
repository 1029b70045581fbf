#pragma once

#include <sqlite3.h>

namespace tornado::test {

// A SQLite file system that hands everything to the real one and fails on demand; it is the
// default for its lifetime, so a store under test uses it without knowing. It makes a full disk
// or a read-only save real to SQLite also for a test that runs as root, whom chmod does not stop.
// Every connection opened through it must close before it goes.
class FaultyVfs {
public:
    // While not SQLITE_OK, every write of a file answers this instead (SQLITE_FULL: the disk is full).
    int writeError = SQLITE_OK;
    // Files open as for a user who may read but not write them: an open for writing falls back to
    // reading, as the unix file system does on EACCES, and a file that does not exist cannot be made.
    bool readOnly = false;
    // Writes refused so far: proof that a failure came from here.
    int refusedWrites = 0;

    FaultyVfs() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
        vfs_.zName = "tornado-test-faulty";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs* vfs, const char* name, int syncDir) {
            return Self(vfs).real_->xDelete(Self(vfs).real_, name, syncDir);
        };
        vfs_.xAccess = [](sqlite3_vfs* vfs, const char* name, int flags, int* out) {
            return Self(vfs).real_->xAccess(Self(vfs).real_, name, flags, out);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

private:
    // SQLite allocates szOsFile bytes: this header, then the real file system's own file.
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        sqlite3_file* real;
    };

    static FaultyVfs& Self(sqlite3_vfs* vfs) { return *static_cast<FaultyVfs*>(vfs->pAppData); }
    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).real; }
    static const sqlite3_io_methods& RealMethods(sqlite3_file* file) { return *Real(file)->pMethods; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
        FaultyVfs& self = Self(vfs);
        File& file = Of(out);
        file.base.pMethods = nullptr;
        file.owner = &self;
        file.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(out) + sizeof(File));
        int realFlags = flags;
        if (self.readOnly && (flags & SQLITE_OPEN_READWRITE) != 0) {
            realFlags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = self.real_->xOpen(self.real_, name, file.real, realFlags, outFlags);
        if (rc == SQLITE_OK) file.base.pMethods = &kMethods;
        return rc;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        FaultyVfs& owner = *Of(file).owner;
        if (owner.writeError != SQLITE_OK) {
            ++owner.refusedWrites;
            return owner.writeError;
        }
        return RealMethods(file).xWrite(Real(file), data, amount, offset);
    }

    static int Close(sqlite3_file* file) { return RealMethods(file).xClose(Real(file)); }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return RealMethods(f).xRead(Real(f), data, amount, offset);
        },
        &Write,
        [](sqlite3_file* f, sqlite3_int64 size) { return RealMethods(f).xTruncate(Real(f), size); },
        [](sqlite3_file* f, int flags) { return RealMethods(f).xSync(Real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f).xFileSize(Real(f), size); },
        [](sqlite3_file* f, int level) { return RealMethods(f).xLock(Real(f), level); },
        [](sqlite3_file* f, int level) { return RealMethods(f).xUnlock(Real(f), level); },
        [](sqlite3_file* f, int* out) { return RealMethods(f).xCheckReservedLock(Real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return RealMethods(f).xFileControl(Real(f), op, arg); },
        [](sqlite3_file* f) { return RealMethods(f).xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return RealMethods(f).xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return RealMethods(f).xShmMap(Real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) { return RealMethods(f).xShmLock(Real(f), offset, n, flags); },
        [](sqlite3_file* f) { RealMethods(f).xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return RealMethods(f).xShmUnmap(Real(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            return RealMethods(f).xFetch(Real(f), offset, amount, out);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, void* page) { return RealMethods(f).xUnfetch(Real(f), offset, page); },
    };

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

}  // namespace tornado::test
