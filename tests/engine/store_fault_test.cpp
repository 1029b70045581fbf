/*
 * Drives the key-value store through disk, permission and locking faults, then checks that values
 * stay usable and that the file keeps what was committed. Faults come from a SQLite file system
 * shim switched on and off in this process, or from real chmod calls in a forked child that has
 * given up root. Most tests use the store singleton; those that need a child or two rivals make
 * stores of their own. Results are judged by health and pending count, by the captured log, and by
 * rows or bytes read past the store. The shim has to be in place before the store opens its
 * connection.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "support/FaultyVfs.h"

// The save under the faults of a real machine: a full disk, a file or folder the player may not
// write, another running copy on the same folder. Each fault is real to SQLite: a file system
// shim that fails as the disk would, or the permissions of an unprivileged user.

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::SaveState;
using tornado::test::FaultyVfs;

// A file that cannot be opened reads as an empty string.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows of kv as "key=value", read by a connection of its own; `asIs` reads a file that has
// no write-ahead log beside it and no right to make one.
std::vector<std::string> FileRows(const fs::path& db, bool asIs = false) {
    std::vector<std::string> rows;
    sqlite3* raw = nullptr;
    // With immutable=1 SQLite takes no locks and looks for no log, so it can read a
    // write-ahead-log database in a folder where it may not create the helper files.
    const std::string name = asIs ? "file:" + db.string() + "?immutable=1" : db.string();
    // A failed open or a missing kv table leaves the list empty, which differs from the non-empty
    // lists the tests expect.
    if (sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            raw, "SELECT key || '=' || value FROM kv ORDER BY key",
            [](void* out, int, char** cells, char**) {
                // A NULL value makes the whole concatenation NULL, and this keeps such a row as an
                // empty string. Returning 0 lets sqlite3_exec go on to the next row; anything else
                // would stop it.
                static_cast<std::vector<std::string>*>(out)->emplace_back(cells[0] ? cells[0] : "");
                return 0;
            },
            &rows, nullptr);
    }
    // Stands outside the if because SQLite usually hands back a handle even when opening fails;
    // closing a null one does nothing.
    sqlite3_close(raw);
    return rows;
}

// The folder has to exist, as directory_iterator throws otherwise.
bool AnyMovedAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

// Runs `body` in a child process as a user without root's right to ignore permissions, so
// chmod means what it means for a player. The child reports its failed checks through a pipe.
class Unprivileged {
public:
    using Check = std::function<void(const std::string&)>;

    // An empty result means every check passed. The child works on a copy of this process's
    // memory, so neither its changes to objects nor a gtest failure recorded there would reach the
    // parent; only files and the pipe are shared.
    static std::string Run(const fs::path& dir, const std::function<void(const Check&)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return "no pipe";
        const pid_t child = fork();
        if (child < 0) return "no fork";
        if (child == 0) {
            close(fds[0]);
            // Unlike an ASSERT, calling this does not leave the body, so one run can report
            // several failures, one per line.
            const Check fail = [fd = fds[1]](const std::string& what) {
                const std::string line = what + "\n";
                if (write(fd, line.data(), line.size()) < 0) _exit(4);
            };
            // Only root needs the drop; an ordinary user is already bound by permissions.
            if (geteuid() == 0 && !DropRoot(dir)) fail("cannot run as an unprivileged user");
            body(fail);
            // _exit skips exit handlers and the flushing of stdio buffers inherited from the
            // parent, which could print buffered test output twice.
            _exit(0);
        }
        // Without this the parent would hold a write end itself, and the read loop below would
        // never see the end of the pipe.
        close(fds[1]);
        std::string failures;
        char buffer[256];
        // Drained before waitpid: a child with more text than the pipe holds would block in write
        // while the parent waited for it.
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) failures.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A crash or a non-zero exit adds a line, so a child that dies silently does not pass for
        // one with no failures.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures += "the child died\n";
        return failures;
    }

private:
    static constexpr uid_t kNobody = 65534;

    // Ownership is handed over while the process is still root, because only the owner or root may
    // chmod the files later. lchown changes a link itself and not its target.
    static bool DropRoot(const fs::path& dir) {
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
        }
        // The group goes before the user: after setuid the process no longer has the right to
        // change its group.
        return chown(dir.c_str(), kNobody, kNobody) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
    }
};

// Gives each test a folder of its own, the captured log and, on request, one fault shim.
class StoreFaultTest : public ::testing::Test {
protected:
    // The test name and process id keep parallel runs apart. The folder is only cleared, not made,
    // so Open has to create it unless a test does so first.
    void SetUp() override {
        engine::SingletonRegistry::ResetAll();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("tornado-store-fault-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        // Captured after the reset, so the sink belongs to the Log instance the test goes on to
        // use.
        sink_ = engine::Log::Instance().Capture();
    }
    void TearDown() override {
        engine::SingletonRegistry::ResetAll();
        disk_.reset();
        std::error_code ec;
        // A test may leave the folder at 0555, from which nothing can be deleted without write
        // permission. The error code swallows the case where no folder was made.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    static KeyValueStore& Store() { return KeyValueStore::Instance(); }
    // The faulty file system, installed from the first call to the end of the test: it outlives
    // the store's connection, which the tear-down closes.
    FaultyVfs& Disk() {
        // Made on first use, so tests built on chmod alone run on the ordinary file system.
        if (!disk_) disk_.emplace();
        return *disk_;
    }
    fs::path Db() const { return dir_ / "save.db"; }

    // A save of a few committed values, closed.
    void WriteSave() {
        // Nothing calls CommitFrame here: Close writes both values. Several tests compare against
        // coins=5 and name=old literally, so the values must change together.
        ASSERT_TRUE(Store().Open(dir_.string()));
        Store().SetInt("coins", 5);
        Store().SetString("name", "old");
        Store().Close();
    }

    fs::path dir_;
    std::shared_ptr<engine::MemoryLogSink> sink_;
    std::optional<FaultyVfs> disk_;
};

// ---- a full disk ----

TEST_F(StoreFaultTest, AFullDiskKeepsEveryFailedFrameForTheFirstCommitWithSpace) {
    // Installed before Open so that the store's connection goes through the shim.
    FaultyVfs& disk = Disk();
    ASSERT_TRUE(Store().Open(dir_.string()));
    Store().SetInt("coins", 1);
    Store().SetString("gone", "x");
    Store().CommitFrame();
    EXPECT_EQ(Store().Health().state, SaveState::Saving);

    disk.writeError = SQLITE_FULL;
    Store().SetInt("coins", 2);
    Store().DeleteKey("gone");
    Store().CommitFrame();
    // Guards against an empty pass: if no write had been refused, the checks below would prove
    // nothing about a full disk.
    ASSERT_GT(disk.refusedWrites, 0) << "the commit never reached the disk";
    // Two keys changed since the last good commit: coins was set and gone was deleted.
    EXPECT_EQ(Store().PendingChanges(), 2u);
    EXPECT_EQ(Store().Health().state, SaveState::Failing);
    EXPECT_EQ(Store().Health().reason, "database or disk is full");
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Error, "database or disk is full"));

    // Later frames pile up on the failed one; what was committed before stays in the file.
    Store().SetInt("coins", 3);
    Store().SetFloat("speed", 1.5f);
    Store().CommitFrame();
    // Coins was set again but still counts once, so the three are coins, gone and speed.
    EXPECT_EQ(Store().PendingChanges(), 3u);
    // Both rows are from the first commit, so no part of either failed frame reached the file.
    EXPECT_EQ(FileRows(Db()), (std::vector<std::string>{"coins=1", "gone=x"}));

    disk.writeError = SQLITE_OK;
    Store().CommitFrame();
    EXPECT_EQ(Store().PendingChanges(), 0u);
    EXPECT_EQ(Store().Health().state, SaveState::Saving);
    EXPECT_TRUE(Store().Health().reason.empty());
    // One commit delivers both frames: the latest coins, the deletion and the new speed.
    EXPECT_EQ(FileRows(Db()), (std::vector<std::string>{"coins=3", "speed=1.5"}));

    Store().Close();
    ASSERT_TRUE(Store().Open(dir_.string()));
    EXPECT_EQ(Store().GetInt("coins"), 3);
    EXPECT_FALSE(Store().HasKey("gone"));
}

TEST_F(StoreFaultTest, AFullDiskAtQuitSaysWhatStaysUnsaved) {
    FaultyVfs& disk = Disk();
    WriteSave();
    ASSERT_TRUE(Store().Open(dir_.string()));
    disk.writeError = SQLITE_FULL;
    Store().SetInt("coins", 9);
    // Close makes the last attempt to write; with the disk still full it can only log the loss,
    // while the value stays readable in memory.
    Store().Close();
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Error, "unsaved"));
    EXPECT_EQ(Store().GetInt("coins"), 9);
    disk.writeError = SQLITE_OK;
    EXPECT_EQ(FileRows(Db()), (std::vector<std::string>{"coins=5", "name=old"}));
}

// ---- a save that cannot be written ----

// What every read-only start promises: the values load, nothing is written, nothing moved aside.
void ExpectPlayedReadOnly(const fs::path& dir, const std::function<void(const std::string&)>& fail) {
    // Expects the save that WriteSave leaves. Failures go through a callback because this runs
    // both inside the test process and in an unprivileged child.
    const fs::path db = dir / "save.db";
    // Whole bytes are compared as well as rows, since a rewritten header or a merged log could
    // change the file and leave its rows alike.
    const std::string before = FileBytes(db);
    KeyValueStore store;
    if (!store.Open(dir.string())) fail("a read-only save did not open");

    if (!store.IsReadOnly()) fail("the save did not open read-only");
    if (store.Health().state != SaveState::ReadOnly) fail("the health is not ReadOnly");
    if (store.GetInt("coins") != 5 || store.GetString("name") != "old") fail("the values did not load");
    store.SetInt("coins", 6);
    store.CommitFrame();
    // The change to coins stays counted as pending, so the game can still be told that it is not
    // saved.
    if (store.PendingChanges() != 1) fail("a read-only commit dropped its change");
    if (store.GetInt("coins") != 6) fail("the game's value is not kept in memory");
    store.Close();
    // Checked after Close, the store's last chance to write.
    if (FileBytes(db) != before) fail("the read-only file changed");
    if (AnyMovedAside(dir)) fail("a read-only save was moved aside");
    if (FileRows(db, true) != std::vector<std::string>{"coins=5", "name=old"}) fail("the file lost its rows");
}

TEST_F(StoreFaultTest, AReadOnlySaveIsPlayedWithoutWriting) {
    WriteSave();
    // Comes after WriteSave, which needs a disk it can write.
    FaultyVfs& disk = Disk();
    disk.readOnly = true;
    ExpectPlayedReadOnly(dir_, [](const std::string& what) { ADD_FAILURE() << what; });
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Warning, "read-only"));
}

TEST_F(StoreFaultTest, ASaveChmodedReadOnlyIsPlayedWithoutWriting) {
    WriteSave();
    // The file and the folder, as a player's "chmod -w" would leave them.
    const std::string failures = Unprivileged::Run(dir_, [&](const Unprivileged::Check& fail) {
        chmod(Db().c_str(), 0444);
        // The folder matters as much as the file: SQLite creates its log files beside the
        // database, and moving a save aside needs write permission on the folder.
        chmod(dir_.c_str(), 0555);
        ExpectPlayedReadOnly(dir_, fail);
    });
    EXPECT_EQ(failures, "");
}

TEST_F(StoreFaultTest, AFileMadeReadOnlyWhileOpenIsWrittenThroughItsOpenFileThenReadOnlyNextTime) {
    WriteSave();
    const std::string failures = Unprivileged::Run(dir_, [&](const Unprivileged::Check& fail) {
        KeyValueStore store;
        if (!store.Open(dir_.string())) fail("the save did not open");
        chmod(Db().c_str(), 0444);
        chmod(dir_.c_str(), 0555);
        // Permissions are checked when a file opens: the open descriptors keep writing.
        store.SetInt("coins", 7);
        store.CommitFrame();
        if (store.PendingChanges() != 0 || store.Health().state != SaveState::Saving) {
            fail("a commit through the open file failed");
        }
        store.Close();
        KeyValueStore next;
        // A new store opens the file afresh and so meets the changed permissions that the first
        // one had got past.
        if (!next.Open(dir_.string()) || !next.IsReadOnly()) fail("the next start is not read-only");
        if (next.GetInt("coins") != 7) fail("the last commit before the change is lost");
        next.Close();
        if (AnyMovedAside(dir_)) fail("a read-only save was moved aside");
    });
    EXPECT_EQ(failures, "");
}

TEST_F(StoreFaultTest, WritesRefusedWhileRunningFailTheCommitsUntilAllowedAgain) {
    FaultyVfs& disk = Disk();
    ASSERT_TRUE(Store().Open(dir_.string()));
    Store().SetInt("coins", 1);
    Store().CommitFrame();
    disk.writeError = SQLITE_READONLY;
    Store().SetInt("coins", 2);
    Store().CommitFrame();
    // A refusal in mid-run counts as Failing and not ReadOnly, so the change is kept and the next
    // frame tries again.
    EXPECT_EQ(Store().Health().state, SaveState::Failing);
    EXPECT_EQ(Store().PendingChanges(), 1u);
    disk.writeError = SQLITE_OK;
    Store().CommitFrame();
    EXPECT_EQ(Store().Health().state, SaveState::Saving);
    EXPECT_EQ(FileRows(Db()), std::vector<std::string>{"coins=2"});
}

TEST_F(StoreFaultTest, ABrokenSaveThatCannotBeWrittenIsLeftWhereItIs) {
    fs::create_directories(dir_);
    // An SQLite file begins with a fixed text header, so a run of one repeated byte cannot pass
    // for a database.
    const std::string garbage(4096, '\x5a');
    std::ofstream(Db(), std::ios::binary) << garbage;
    FaultyVfs& disk = Disk();
    disk.readOnly = true;
    // The file can be neither read as a save nor moved out of the way, so Open fails and the bytes
    // stay as they were.
    EXPECT_FALSE(Store().Open(dir_.string()));
    EXPECT_EQ(Store().Health().state, SaveState::NoFile);
    EXPECT_EQ(FileBytes(Db()), garbage);
    EXPECT_FALSE(AnyMovedAside(dir_));
}

// ---- no file at all ----

TEST_F(StoreFaultTest, WithNoFileToBeMadeTheGamePlaysInMemory) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path&)> folder;  // the folder to open, set up to fail
        bool readOnlyDisk;
    };
    const std::vector<Case> cases = {
        {"the folder is a file",
         [](const fs::path& dir) {
             // A path that runs through a plain file cannot be made into a folder, whatever the
             // user's rights.
             fs::create_directories(dir);
             std::ofstream(dir / "blocker") << "a file";
             return (dir / "blocker" / "save").string();
         },
         false},
        {"the folder may not be written",
         [](const fs::path& dir) {
             fs::create_directories(dir);
             return dir.string();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        const std::string folder = c.folder(dir_);
        FaultyVfs& disk = Disk();
        // Assigned in each round, because the shim is shared by all cases and would otherwise keep
        // the previous setting.
        disk.readOnly = c.readOnlyDisk;
        Store().SetInt("coins", 3);
        EXPECT_FALSE(Store().Open(folder));
        EXPECT_FALSE(Store().IsOpen());
        EXPECT_EQ(Store().Health().state, SaveState::NoFile);
        EXPECT_FALSE(Store().Health().reason.empty());
        EXPECT_TRUE(Store().Health().NotSaving());
        Store().SetInt("coins", 4);
        Store().CommitFrame();
        EXPECT_EQ(Store().GetInt("coins"), 4);
        // For a path that runs through a plain file, exists answers false and does not throw, so
        // the check suits both cases.
        EXPECT_FALSE(fs::exists(fs::path(folder) / "save.db"));
    }
}

TEST_F(StoreFaultTest, AFolderChmodedReadOnlyMakesNoFile) {
    // Made before the child starts, so that Run can hand its ownership to the unprivileged user.
    fs::create_directories(dir_);
    const std::string failures = Unprivileged::Run(dir_, [&](const Unprivileged::Check& fail) {
        chmod(dir_.c_str(), 0555);
        KeyValueStore store;
        if (store.Open(dir_.string())) fail("a save opened in a folder that cannot be written");
        if (store.Health().state != SaveState::NoFile) fail("the health is not NoFile");
        store.SetInt("coins", 1);
        store.CommitFrame();
        if (store.GetInt("coins") != 1) fail("the values are not kept in memory");
    });
    EXPECT_EQ(failures, "");
}

// ---- another copy of the game on the same folder ----

TEST_F(StoreFaultTest, OneFolderHasOneWriter) {
    // Two stores in one process stand in for two running copies, so the lock must also hold
    // between owners in the same process.
    KeyValueStore first;
    KeyValueStore second;
    ASSERT_TRUE(first.Open(dir_.string()));
    first.SetInt("coins", 1);
    first.CommitFrame();

    EXPECT_FALSE(second.Open(dir_.string()));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.Health().state, SaveState::InUse);
    EXPECT_EQ(second.Health().reason, dir_.string());
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Error, "another running copy"));
    // The refused store touched nothing: the first still writes.
    first.SetInt("coins", 2);
    first.CommitFrame();
    EXPECT_EQ(first.PendingChanges(), 0u);

    first.Close();
    // The same object that was refused can try again once the first has let go.
    ASSERT_TRUE(second.Open(dir_.string()));
    EXPECT_EQ(second.GetInt("coins"), 2);
}

TEST_F(StoreFaultTest, AKilledCopyLeavesTheFolderFree) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        KeyValueStore store;
        // Sent only after Open returns, so the parent does not race the child for the folder.
        const char held = store.Open(dir_.string()) ? 1 : 0;
        if (write(ready[1], &held, 1) != 1) _exit(2);
        // Pause returns after a handled signal, hence the loop: the child must hold the folder
        // until it is killed.
        for (;;) pause();
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 1);
    EXPECT_FALSE(Store().Open(dir_.string()));
    EXPECT_EQ(Store().Health().state, SaveState::InUse);

    kill(child, SIGKILL);
    // Kill only sends the signal. Waiting makes sure that the process has ended and the kernel has
    // closed its files, which frees the lock.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(Store().Open(dir_.string()));
    EXPECT_EQ(Store().Health().state, SaveState::Saving);
}

TEST_F(StoreFaultTest, WithoutALockToBeHadTheSaveOpensReadOnly) {
    WriteSave();
    // A lock file that can be neither made nor opened: a dangling link.
    fs::remove(dir_ / engine::FolderLock::kFileName);
    // The link's target lies in a folder that does not exist, so even opening with permission to
    // create fails.
    fs::create_symlink(dir_ / "missing" / "lock", dir_ / engine::FolderLock::kFileName);
    ASSERT_TRUE(Store().Open(dir_.string()));
    EXPECT_TRUE(Store().IsReadOnly());
    EXPECT_EQ(Store().Health().state, SaveState::ReadOnly);
    EXPECT_EQ(Store().GetInt("coins"), 5);
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Warning, "cannot lock"));
}

TEST_F(StoreFaultTest, ClosingLetsGoOfTheFolderAndForgetsTheHealth) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    Store().Close();
    EXPECT_EQ(Store().Health().state, SaveState::Memory);
    // Memory is the normal state of a store with no file asked for, so it raises no alarm, unlike
    // NoFile.
    EXPECT_FALSE(Store().Health().NotSaving());
    engine::FolderLock other;
    // Taking the lock directly shows that Close released it, without relying on a second store.
    EXPECT_EQ(other.Take(dir_.string()), engine::FolderLock::Result::Held);
}

}  // namespace
