#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Singleton.h"
#include "engine/store/FolderLock.h"
#include "engine/store/SaveHealth.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's save: a flat map from text keys to ints, floats and texts. Every value lives in
// memory; the game sets values whenever they change and the frame loop calls CommitFrame once a
// frame, which writes that frame's changes to "save.db" in one transaction. The file is a plain
// SQLite database with one table kv(key, kind, value), so a save can be read and edited with the
// sqlite3 shell. Without Open (or after Close) the store lives purely in memory.
// Other records of the game that must agree with its values (a purchase ledger) live in tables
// of their own in the same file, written through Stage inside the frame's one transaction.
// Used from the game thread only.
class KeyValueStore : public Singleton<KeyValueStore> {
public:
    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) saveDir/save.db and replaces the values in memory with its rows. A file
    // that cannot be read as a save is moved aside to "save.db.corrupt-<UTC time>" and a fresh one
    // started. One store writes a folder at a time: the folder's lock (FolderLock) is held from
    // here to Close. A save that cannot be written (no write access, or no lock to be had) opens
    // read-only: its values load, nothing is written, and it is never moved aside. False when no
    // store file could be made or read at all, or when another store holds the folder; the store
    // then stays in memory, and Health says why. Permissions count when a file opens: a save made
    // read-only while open is still written through its open files, and opens read-only next time.
    bool Open(const std::string& saveDir);
    // Flushes, then closes the file and lets go of the folder. The values stay readable in memory.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // The file is open but nothing is written to it.
    bool IsReadOnly() const { return db_ != nullptr && readOnly_; }
    // Whether progress reaches the disk, and why not; changes with Open, Close and each commit
    // that fails or succeeds after failing.
    const SaveHealth& Health() const { return health_; }
    // The file in use, empty while the store lives in memory only.
    std::string Path() const { return path_; }

    // A key stored as another kind reads as the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    // NaN is refused (SQLite would store it as NULL, so it could not come back).
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Erases every key now; the file follows at the next commit.
    void DeleteAll();

    // Writes this frame's changes in one transaction. A failed write is logged and the changes
    // stay pending, so the next commit retries them. A read-only save keeps them pending too.
    void CommitFrame();
    // CommitFrame, then moves the write-ahead log into the database file (on quit).
    void Flush();
    // Keys changed since the last successful commit (a DeleteAll counts as one more), and the
    // staged statements waiting for it.
    size_t PendingChanges() const;

    // ---- rows of other tables of the same file ----
    // A value bound to a statement's parameter ?1, ?2, ... (monostate binds NULL).
    using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
    using SqlRow = std::vector<SqlValue>;

    // Runs one statement at once in its own transaction: the shape of a table ("CREATE TABLE IF
    // NOT EXISTS ..."), or a record that must reach the disk before the game reacts to it.
    // False (logged) when nothing is open or the statement fails.
    bool ExecuteNow(std::string_view sql, const SqlRow& params = {});
    // Queues a statement for the next commit, which runs it in the same transaction as the
    // frame's key/value changes: a change to another table and the values it explains reach the
    // file together or not at all. A failed commit keeps it for the next one, as it keeps the
    // values. False (logged) when nothing is open or the statement does not prepare.
    bool Stage(std::string_view sql, const SqlRow& params);
    // Reads rows from the file; false (logged) when nothing is open or the query fails.
    bool Query(std::string_view sql, const SqlRow& params, const std::function<void(const SqlRow&)>& onRow) const;

private:
    // std::monostate marks a key deleted in memory whose row is still in the file.
    using Value = std::variant<std::monostate, int, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    // Map nodes never move, so the frame's changes are kept as plain pointers to them.
    using Node = Cache::value_type;

    struct Statements {
        sqlite3_stmt* begin = nullptr;
        sqlite3_stmt* commit = nullptr;
        sqlite3_stmt* rollback = nullptr;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* erase = nullptr;
        sqlite3_stmt* eraseAll = nullptr;
    };

    enum class OpenResult { Ok, Unusable, Failed };
    // Why a file could not be opened: the SQLite code decides whether the file is to blame.
    struct Problem;

    const Value* Find(std::string_view key) const;
    Node& Slot(std::string_view key);
    void Changed(Node& node);

    bool TakeFolder(const std::string& saveDir);
    // immutable: read the file as it is, without its write-ahead log's helper files.
    OpenResult OpenFile(Problem& problem, bool immutable);
    bool Fail(Problem& problem, int code) const;
    bool Configure(Problem& problem);
    bool CheckIntegrity(Problem& problem);
    bool CheckTableShape(Problem& problem);
    bool Prepare(Problem& problem);
    void LoadRows();
    void LoadRow(sqlite3_stmt* row);
    void CloseFile();
    bool MoveAside(const std::string& reason);

    sqlite3_stmt* PrepareBound(std::string_view sql, const SqlRow& params) const;
    void DropStaged();

    bool WriteChanges();
    bool WriteStaged();
    bool WriteEntry(const Node& node);
    void FinishCommit();
    void ReportCommitFailure();
    void SetHealth(SaveState state, std::string reason = {});

    Cache cache_;
    std::vector<Node*> dirty_;
    // Prepared and bound; run, in order, by the next successful commit.
    std::vector<sqlite3_stmt*> staged_;
    bool eraseAllPending_ = false;
    // Values set while nothing was open; an Open would replace them with the save's.
    bool memoryEdits_ = false;
    int failedCommits_ = 0;
    std::string lastError_;

    sqlite3* db_ = nullptr;
    Statements stmts_;
    std::string path_;
    FolderLock lock_;
    bool readOnly_ = false;
    // The file has a kv table to read (a read-only file cannot be given one).
    bool hasTable_ = false;
    SaveHealth health_;
};

}  // namespace engine
