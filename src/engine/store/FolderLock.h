#pragma once

#include <string>

namespace engine {

// Marks a save folder as in use by this process: an exclusive flock on "save.lock" in the
// folder, held until Release or the process's end. The kernel drops the lock with the last
// descriptor of the file, so no death (a crash, SIGKILL, a power cut) leaves a stale lock behind,
// and no pid file has to be guessed at. flock rather than SQLite's own locks: an EXCLUSIVE
// locking mode would lock the file against every reader too (the sqlite3 shell, the game's own
// second connections in tests) and only from the first write on, and POSIX record locks are
// per process, so they cannot tell two stores of one process apart and vanish when any
// descriptor of the file closes.
class FolderLock {
public:
    enum class Result {
        Held,         // this process writes the folder
        Busy,         // another store holds it (another running copy of the game)
        Unavailable,  // no lock file can be made or opened (a read-only folder)
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result Take(const std::string& folder);
    void Release();
    bool Held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "save.lock";

private:
    int fd_ = -1;
};

}  // namespace engine
