/*
 * Keeps typed values in a memory cache and saves them to an SQLite file. Getters read only the
 * cache; setters change it and queue the entry in `dirty_`. CommitFrame or Flush writes the queue,
 * a pending erase and the staged statements of other tables in one transaction, and clears them
 * only once it has succeeded, so a failed commit is retried whole. Open locks the folder, checks
 * the file and replaces the cache with its rows. While no file is open, values can still be set
 * and read in memory.
 */
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "save.db";
// The column layout is repeated in `kExpected` in CheckTableShape; change both together, or a save
// made here is rejected at the next start. `value` has no declared type, so SQLite stores a bound
// integer, real or text as it is.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
    "CHECK (kind IN ('int','float','string')), value)";
// The kind is updated along with the value, so a key may change from one type to another without
// being deleted first.
constexpr const char* kUpsert =
    "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using OneShot = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Busy, locked, out of memory or disk, read-only, not allowed to open, failing hardware: the
// file itself may be fine, so it is left where it is rather than moved aside. Only a file that
// SQLite read and found wrong is to blame.
bool IsTransient(int code) {
    // The low byte holds the primary code and the higher bits the extended detail:
    // SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_IOERR: return true;
        default: return false;
    }
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // A null pointer stands for SQL NULL. The length is asked for after the text, since fetching
    // the text may convert the value, and it keeps zero bytes inside the text.
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Runs one statement to completion; the statement stays prepared for the next frame.
bool StepOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Reset also after a failure: a statement that is still in progress can take no new bindings
    // and may hold the transaction open. The result of the step is what counts, so that of the
    // reset is dropped.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // The bound text lives in the cache, which stays put until the statement is reset.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    const size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &utc);
    return std::string(text.data(), length);
}

// A stray -wal or -shm counts too, because MoveAside renames all three files and a new name must
// be free for each. A path that cannot be examined counts as absent.
bool AnyExists(const std::string& base) {
    std::error_code ec;
    return fs::exists(base, ec) || fs::exists(base + "-wal", ec) || fs::exists(base + "-shm", ec);
}

std::string FreeCorruptName(const std::string& path) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    std::string name = base;
    // Two files moved within the same second share a stamp, so the second gets "-1" after it and a
    // third "-2".
    for (int n = 1; AnyExists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// The file as an SQLite URI that opens it without locks or logs, never to be written.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        // These characters have a meaning in a URI: a '?' in a folder name would start the
        // parameters and cut the path short. '#' is 0x23, so its two halves give "%23".
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

std::string DescribeColumn(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: return "integer " + std::to_string(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT: return "real " + std::to_string(sqlite3_column_double(stmt, column));
        case SQLITE_TEXT: return "text '" + ColumnText(stmt, column) + "'";
        case SQLITE_BLOB: return "a blob";
        default: return "NULL";
    }
}

// Parameter numbers start at 1. An empty variant falls through to the end and binds NULL.
bool BindSqlValue(sqlite3_stmt* stmt, int index, const KeyValueStore::SqlValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return sqlite3_bind_int64(stmt, index, *i) == SQLITE_OK;
    if (const auto* d = std::get_if<double>(&value)) return sqlite3_bind_double(stmt, index, *d) == SQLITE_OK;
    if (const auto* t = std::get_if<std::string>(&value)) {
        // Copied: a staged statement outlives the caller's row.
        return sqlite3_bind_text64(stmt, index, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    return sqlite3_bind_null(stmt, index) == SQLITE_OK;
}

// The reverse of BindSqlValue, except that a blob has no type of its own here and arrives as a
// string.
KeyValueStore::SqlValue ReadSqlColumn(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT: return sqlite3_column_double(stmt, column);
        case SQLITE_NULL: return std::monostate{};
        default: return ColumnText(stmt, column);
    }
}

}  // namespace

// Why opening failed. The code decides whether the file is left alone or moved aside; the text
// goes to the log and the health state.
struct KeyValueStore::Problem {
    int code = SQLITE_OK;
    std::string text;
};

KeyValueStore::~KeyValueStore() { Close(); }

// ---- values in memory ----

const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
    const auto it = cache_.find(key);
    // An empty value marks a deleted key whose row has yet to leave the file; readers must see it
    // as missing.
    if (it == cache_.end() || std::holds_alternative<std::monostate>(it->second.value)) return nullptr;
    return &it->second.value;
}

// The stored type must match, as nothing is converted: after SetFloat("x", 1), GetInt("x", 7)
// returns 7. The other getters work the same way.
int KeyValueStore::GetInt(std::string_view key, int def) const {
    const Value* value = Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    const Value* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
    const Value* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(def);
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// Returns the entry for the key, adding an empty one if needed. An empty value means deleted, so
// the caller has to fill it at once. `dirty_` keeps pointers to these entries, so `cache_` must be
// a container that does not move them when it grows.
KeyValueStore::Node& KeyValueStore::Slot(std::string_view key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(std::string(key), Entry{}).first;
    return *it;
}

void KeyValueStore::Changed(Node& node) {
    // With no file there is nothing to queue. The flag only lets LoadRows warn that a save opened
    // later replaces these values.
    if (!db_) {
        memoryEdits_ = true;
        return;
    }
    // One entry is queued once however often it changes: setting a key to 1, 2 and 3 in a frame
    // writes a single row with 3, since the value is read at commit time.
    if (node.second.dirty) return;
    node.second.dirty = true;
    dirty_.push_back(&node);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Node& node = Slot(key);
    // An equal value is no change and costs no write. If the key held another type, get_if gives
    // null and the new value takes its place.
    if (const int* old = std::get_if<int>(&node.second.value); old && *old == value) return;
    node.second.value = value;
    Changed(node);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // SQLite stores a NaN as NULL, which LoadRow would skip as no valid float, so the key would be
    // lost at the next start.
    if (std::isnan(value)) {
        Log::Warning("save: refusing to store NaN for key '" + std::string(key) + "'");
        return;
    }
    Node& node = Slot(key);
    // Bitwise, so that -0.0 replaces 0.0.
    if (const float* old = std::get_if<float>(&node.second.value);
        old && std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(value)) {
        return;
    }
    node.second.value = value;
    Changed(node);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Node& node = Slot(key);
    // A key that is new, deleted or of another type holds no string yet and gets a fresh one
    // below.
    if (std::string* old = std::get_if<std::string>(&node.second.value)) {
        if (*old == value) return;
        old->assign(value);  // reuses the text's buffer
    } else {
        node.second.value.emplace<std::string>(value);
    }
    Changed(node);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end() || std::holds_alternative<std::monostate>(it->second.value)) return;
    if (!db_) {
        cache_.erase(it);
        return;
    }
    // The row still has to leave the file, so the key stays behind as a marker until the commit.
    it->second.value = std::monostate{};
    Changed(*it);
}

// The queued pointers lead into the cache, so both are cleared together. The rows themselves go at
// the next commit, where the erase runs before the queued entries, so values set after this call
// survive it. Staged statements of other tables are kept.
void KeyValueStore::DeleteAll() {
    cache_.clear();
    dirty_.clear();
    if (db_) eraseAllPending_ = true;
}

size_t KeyValueStore::PendingChanges() const {
    // A pending erase counts as one change however many rows it removes: DeleteAll followed by
    // three new keys gives 4.
    return dirty_.size() + (eraseAllPending_ ? 1 : 0) + staged_.size();
}

// ---- rows of other tables ----

sqlite3_stmt* KeyValueStore::PrepareBound(std::string_view sql, const SqlRow& params) const {
    // Compiles one statement and binds its parameters. On success the caller owns the statement
    // and must finalize it; on failure the reason is logged and nullptr returned.
    if (!db_) {
        Log::Error("save: no file open for '" + std::string(sql) + "'");
        return nullptr;
    }
    sqlite3_stmt* stmt = nullptr;
    // Text holding only blanks or a comment compiles to SQLITE_OK with a null statement, hence the
    // second test. Only the first statement of `sql` is compiled; whatever follows it is ignored.
    bool ok = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) == SQLITE_OK &&
              stmt != nullptr;
    for (size_t i = 0; ok && i < params.size(); ++i) ok = BindSqlValue(stmt, static_cast<int>(i + 1), params[i]);
    if (ok) return stmt;
    Log::Error("save: cannot prepare '" + std::string(sql) + "' (" + sqlite3_errmsg(db_) + ")");
    // Finalizing comes after the log line, which still needs the connection's last error. A null
    // statement is accepted.
    sqlite3_finalize(stmt);
    return nullptr;
}

// Runs at once, outside the transaction of the next commit, so it takes effect ahead of queued key
// changes and staged statements. It steps only once, and a row it may return is dropped; use Query
// to read rows.
bool KeyValueStore::ExecuteNow(std::string_view sql, const SqlRow& params) {
    const OneShot stmt(PrepareBound(sql, params));
    if (!stmt) return false;
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Log::Error("save: '" + std::string(sql) + "' failed on " + path_ + " (" + sqlite3_errmsg(db_) + ")");
    return false;
}

// Queues a statement for the next commit, where it succeeds or fails together with the key values.
// It is compiled now, so the tables it names must already exist, and Query does not see its effect
// until the commit.
bool KeyValueStore::Stage(std::string_view sql, const SqlRow& params) {
    sqlite3_stmt* stmt = PrepareBound(sql, params);
    if (!stmt) return false;
    staged_.push_back(stmt);
    return true;
}

bool KeyValueStore::Query(std::string_view sql, const SqlRow& params,
                          const std::function<void(const SqlRow&)>& onRow) const {
    // One `row` is refilled for each result, so `onRow` must copy what it wants to keep. Reading
    // can fail midway: false may come after some rows have already been handed over.
    const OneShot stmt(PrepareBound(sql, params));
    if (!stmt) return false;
    const int columns = sqlite3_column_count(stmt.get());
    SqlRow row;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        row.clear();
        for (int c = 0; c < columns; ++c) row.push_back(ReadSqlColumn(stmt.get(), c));
        if (onRow) onRow(row);
    }
    if (rc == SQLITE_DONE) return true;
    Log::Error("save: reading '" + std::string(sql) + "' from " + path_ + " failed (" + sqlite3_errmsg(db_) + ")");
    return false;
}

// Frees the statements whether or not they ran, so it belongs after a successful commit or on
// closing.
void KeyValueStore::DropStaged() {
    for (sqlite3_stmt* stmt : staged_) sqlite3_finalize(stmt);
    staged_.clear();
}

// ---- commits ----

void KeyValueStore::CommitFrame() {
    // A read-only save never gets past this line: its changes stay in the cache and go on counting
    // as pending.
    if (!db_ || readOnly_ || PendingChanges() == 0) return;
    if (WriteChanges()) {
        FinishCommit();
        return;
    }
    // A locked or full disk tends to stay so for many frames; one error per stretch is enough.
    if (++failedCommits_ == 1) ReportCommitFailure();
    // Set at each failure, also those not logged, so the health state carries the latest reason.
    SetHealth(SaveState::Failing, lastError_);
}

// Commits like CommitFrame but logs each failure, then folds the write-ahead log into the main
// file, even when no change was pending.
void KeyValueStore::Flush() {
    if (!db_ || readOnly_) return;
    if (PendingChanges() > 0) {
        if (WriteChanges()) {
            FinishCommit();
        } else {
            ++failedCommits_;
            ReportCommitFailure();
            SetHealth(SaveState::Failing, lastError_);
        }
    }
    // TRUNCATE also cuts the log to zero length. With synchronous=NORMAL a commit alone is not
    // forced to disk in WAL mode; the checkpoint does that.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warning("save: checkpoint of " + path_ + " failed (" + sqlite3_errmsg(db_) +
                     "); committed changes stay in its write-ahead log");
    }
}

// Writes all pending changes in one transaction, or none. It leaves the queue and the cache alone,
// so after a failure the next call repeats the same work; FinishCommit clears them after a
// success.
bool KeyValueStore::WriteChanges() {
    // BEGIN IMMEDIATE asks for the write lock at once, so a locked file shows up here, before a
    // row has been touched.
    bool ok = StepOnce(stmts_.begin);
    // Has to come first: run after the queued entries it would delete the rows just written.
    if (ok && eraseAllPending_) ok = StepOnce(stmts_.eraseAll);
    for (const Node* node : dirty_) {
        if (!ok) break;
        ok = WriteEntry(*node);
    }
    if (ok) ok = WriteStaged();
    if (ok) ok = StepOnce(stmts_.commit);
    if (!ok) {
        // Read before the rollback, which would replace the connection's last error with its own
        // result.
        lastError_ = sqlite3_errmsg(db_);
        // A full disk or an I/O error can make SQLite roll back by itself, and a failed BEGIN
        // opens no transaction. In both cases autocommit is on and a ROLLBACK would only fail.
        if (!sqlite3_get_autocommit(db_)) StepOnce(stmts_.rollback);
    }
    return ok;
}

bool KeyValueStore::WriteStaged() {
    // A reset keeps the bindings, so a statement of a failed commit runs unchanged next time.
    for (sqlite3_stmt* stmt : staged_) {
        // Stops at the first failure; the caller then rolls back everything, key values included.
        if (!StepOnce(stmt)) return false;
    }
    return true;
}

bool KeyValueStore::WriteEntry(const Node& node) {
    const Value& value = node.second.value;
    // The marker left by DeleteKey turns into a DELETE. For a key that was set and deleted again
    // before it reached the file, this matches no row and still succeeds.
    if (std::holds_alternative<std::monostate>(value)) {
        return BindText(stmts_.erase, 1, node.first) && StepOnce(stmts_.erase);
    }
    sqlite3_stmt* stmt = stmts_.upsert;
    bool bound = BindText(stmt, 1, node.first);
    if (const int* i = std::get_if<int>(&value)) {
        bound = bound && BindText(stmt, 2, "int") && sqlite3_bind_int(stmt, 3, *i) == SQLITE_OK;
    } else if (const float* f = std::get_if<float>(&value)) {
        // A double holds any float exactly, so narrowing it again in LoadRow gives back the same
        // value.
        bound = bound && BindText(stmt, 2, "float") &&
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f)) == SQLITE_OK;
    } else {
        bound = bound && BindText(stmt, 2, "string") && BindText(stmt, 3, std::get<std::string>(value));
    }
    return bound && StepOnce(stmt);
}

// Run only after a successful commit: it marks the entries clean, drops the deletion markers and
// frees the staged statements.
void KeyValueStore::FinishCommit() {
    for (Node* node : dirty_) {
        node->second.dirty = false;
        const bool deleted = std::holds_alternative<std::monostate>(node->second.value);
        // This destroys the entry `node` points to, so nothing may use it afterwards. Each entry
        // is queued once, so no later pointer in `dirty_` leads to it.
        if (deleted) cache_.erase(cache_.find(node->first));
    }
    dirty_.clear();
    eraseAllPending_ = false;
    DropStaged();
    if (failedCommits_ > 0) {
        Log::Info("save: " + path_ + " written again after " + std::to_string(failedCommits_) +
                  " failed commits");
        failedCommits_ = 0;
    }
    SetHealth(SaveState::Saving);
}

void KeyValueStore::SetHealth(SaveState state, std::string reason) { health_ = {state, std::move(reason)}; }

void KeyValueStore::ReportCommitFailure() {
    Log::Error("save: could not write " + std::to_string(PendingChanges()) + " changes to " + path_ + " (" +
               lastError_ + "); keeping them to retry");
}

// ---- the file ----

bool KeyValueStore::Open(const std::string& saveDir) {
    // Saves and releases a file opened before. The cache stays filled until LoadRows, so values
    // survive in memory when a step below fails.
    Close();
    std::error_code ec;
    fs::create_directories(saveDir, ec);
    if (ec) {
        Log::Error("save: cannot create folder " + saveDir + " (" + ec.message() +
                   "); keeping values in memory");
        SetHealth(SaveState::NoFile, ec.message());
        return false;
    }
    if (!TakeFolder(saveDir)) return false;
    path_ = (fs::path(saveDir) / kFileName).string();
    // Asked before opening, because opening may create the file.
    const bool existed = AnyExists(path_);

    Problem problem;
    OpenResult result = OpenFile(problem, false);
    // SQLite reads a write-ahead-log save only with its -wal and -shm files or the right to make
    // them; one that was closed cleanly and then made read-only has neither, and is read as a
    // file no one changes.
    const int primary = problem.code & 0xff;
    if (result == OpenResult::Failed && readOnly_ && existed &&
        (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)) {
        result = OpenFile(problem, true);
    }
    // A file this process may not write is not ours to move either.
    if (result == OpenResult::Unusable && existed && !readOnly_) {
        // After the move the path is free, and the second attempt makes a new, empty save there.
        // If the move fails the damaged file is left unopened, and nothing is written over it.
        result = MoveAside(problem.text) ? OpenFile(problem, false) : OpenResult::Failed;
    }
    if (result != OpenResult::Ok) {
        Log::Error("save: cannot open " + path_ + " (" + problem.text + "); keeping values in memory");
        path_.clear();
        // Without an open file this store has no claim on the folder, so another process may take
        // it.
        lock_.Release();
        SetHealth(SaveState::NoFile, problem.text);
        return false;
    }
    LoadRows();
    if (readOnly_) {
        Log::Warning("save: " + path_ + " is read-only; playing it without saving");
        // The text SQLite itself gives for SQLITE_READONLY.
        SetHealth(SaveState::ReadOnly, "attempt to write a readonly database");
    } else {
        SetHealth(SaveState::Saving);
    }
    return true;
}

// True means the folder may be opened, though without a lock only for reading. `readOnly_` is set
// here first, because OpenFile picks its flags by it.
bool KeyValueStore::TakeFolder(const std::string& saveDir) {
    switch (lock_.Take(saveDir)) {
        case FolderLock::Result::Held: readOnly_ = false; return true;
        case FolderLock::Result::Unavailable:
            // Without the lock another copy could write at the same time, so this one never does.
            Log::Warning("save: cannot lock " + saveDir + "; opening its save read-only");
            readOnly_ = true;
            return true;
        case FolderLock::Result::Busy: break;
    }
    Log::Error("save: " + saveDir + " is in use by another running copy of the game");
    SetHealth(SaveState::InUse, saveDir);
    return false;
}

void KeyValueStore::Close() {
    if (!db_) return;
    Flush();
    // Changes remain here after a failed commit, and also on a read-only save, where Flush returns
    // without writing.
    if (PendingChanges() > 0) {
        Log::Error("save: closing " + path_ + " with " + std::to_string(PendingChanges()) +
                   " changes unsaved; they stay in memory only");
        memoryEdits_ = true;
    }
    // Has to run before the markers are erased, as `dirty_` may point to them. A flag left set
    // would make Changed skip the entry after a reopening, and its value would never be queued.
    for (Node* node : dirty_) node->second.dirty = false;
    // With the file gone no row is left to delete, so the markers have no more use. The other
    // values stay readable.
    std::erase_if(cache_,
                  [](const Node& node) { return std::holds_alternative<std::monostate>(node.second.value); });
    dirty_.clear();
    eraseAllPending_ = false;
    failedCommits_ = 0;
    // Rows of other tables have no copy in memory: what did not reach the file is gone.
    DropStaged();
    CloseFile();
    path_.clear();
    // Released after the file is closed, so another process cannot get the folder while this one
    // still has the save open.
    lock_.Release();
    readOnly_ = false;
    SetHealth(SaveState::Memory);
}

// Opens the file at `path_`, checks it and prepares it for use. On failure the connection is
// closed and `problem` says why: Failed means the file may be fine, Unusable that its content is
// wrong. Open may call this twice, so it resets what an earlier attempt found.
KeyValueStore::OpenResult KeyValueStore::OpenFile(Problem& problem, bool immutable) {
    hasTable_ = false;
    int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = path_;
    if (immutable) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = ImmutableUri(path_);
    }
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    // SQLite falls back to reading a file it may not write; from then on this store never writes.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) readOnly_ = true;
    // Checked before anything is written, and without the checkpoint a close would do, so a file
    // that is moved aside keeps its bytes and its write-ahead log.
    if (rc == SQLITE_OK) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The order matters: the first two checks only read, and Configure is the first to write, so a
    // damaged or foreign file is rejected unchanged. Prepare comes last because its statements
    // need the table Configure makes.
    const bool ready = rc == SQLITE_OK ? CheckIntegrity(problem) && CheckTableShape(problem) &&
                                             Configure(problem) && Prepare(problem)
                                       : Fail(problem, rc);
    if (ready) {
        // From here on the last close may fold the write-ahead log into the file again.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return OpenResult::Ok;
    }
    // SQLite usually hands out a connection even when opening failed, and it must be closed too.
    // The error text has been copied into `problem` by now.
    CloseFile();
    return IsTransient(problem.code) ? OpenResult::Failed : OpenResult::Unusable;
}

// Notes the error and returns false, so a check can end with `return Fail(...)`. There is no
// connection to ask when SQLite could not allocate one; the text then comes from the code alone.
bool KeyValueStore::Fail(Problem& problem, int code) const {
    problem.code = code;
    problem.text = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return false;
}

bool KeyValueStore::Configure(Problem& problem) {
    // Every setting below writes the file; a read-only save is read as it is.
    if (readOnly_) return true;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
    const OneShot stmt(raw);
    if (rc != SQLITE_OK) return Fail(problem, rc);
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return Fail(problem, rc);
    if (ColumnText(raw, 0) != "wal") {
        Log::Warning("save: " + path_ + " runs in journal mode '" + ColumnText(raw, 0) + "', not WAL");
    }
    // In WAL mode this syncs at checkpoints rather than at each commit, which keeps frequent
    // commits cheap. A power cut may lose the latest commits but does not damage the file.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) hasTable_ = true;
    // The kind CHECK guards hand edits; this connection only ever binds one of the three kinds.
    // Coded, its IN list builds a temporary b-tree on every upsert, which makes a commit of 50
    // keys several times slower.
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    }
    return rc == SQLITE_OK || Fail(problem, rc);
}

// SQLite reads little of a file when opening it, so one that is no database at all usually fails
// here, with SQLITE_NOTADB. That code is not transient, so the file counts as unusable.
bool KeyValueStore::CheckIntegrity(Problem& problem) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
    const OneShot stmt(raw);
    if (rc != SQLITE_OK) return Fail(problem, rc);
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return Fail(problem, rc);
    std::string verdict = ColumnText(raw, 0);
    if (verdict == "ok") return true;
    // The report can run to a line per page; its start says enough for a log line.
    constexpr size_t kLongest = 200;
    if (verdict.size() > kLongest) verdict.resize(kLongest);
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    // SQLite reported the damage as an ordinary row, so there is no error code to pass on;
    // SQLITE_CORRUPT makes OpenFile treat the file as unusable.
    problem = {SQLITE_CORRUPT, "integrity check failed: " + verdict};
    return false;
}

bool KeyValueStore::CheckTableShape(Problem& problem) {
    sqlite3_stmt* raw = nullptr;
    // Table names ignore case in SQLite, so a table "KV" would satisfy CREATE TABLE IF NOT EXISTS;
    // it is found and checked here as well. A view or index of that name also turns up.
    int rc = sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_master WHERE name = 'kv' COLLATE NOCASE", -1,
                                &raw, nullptr);
    OneShot stmt(raw);
    if (rc != SQLITE_OK) return Fail(problem, rc);
    rc = sqlite3_step(raw);
    hasTable_ = rc == SQLITE_ROW;
    if (rc == SQLITE_DONE) return true;  // a new save: the table is made next
    if (rc != SQLITE_ROW) return Fail(problem, rc);
    if (ColumnText(raw, 0) != "table") {
        problem = {SQLITE_CORRUPT, "kv is a " + ColumnText(raw, 0) + ", not a table"};
        return false;
    }

    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int primaryKey;
    };
    // `key` is expected without NOT NULL because in SQLite a TEXT PRIMARY KEY does not imply it;
    // LoadRow therefore has to skip rows with a NULL key.
    static constexpr std::array<Column, 3> kExpected{{
        {"key", "TEXT", 0, 1},
        {"kind", "TEXT", 1, 0},
        {"value", "", 0, 0},
    }};
    rc = sqlite3_prepare_v2(
        db_, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid", -1, &raw,
        nullptr);
    // Finalizes the first statement and takes over the second, before the result is tested, so no
    // path leaks it.
    stmt.reset(raw);
    if (rc != SQLITE_OK) return Fail(problem, rc);
    size_t row = 0;
    for (; (rc = sqlite3_step(raw)) == SQLITE_ROW; ++row) {
        // The size test comes first, so a fourth column counts as a mismatch instead of reading
        // past the array.
        const bool matches = row < kExpected.size() && ColumnText(raw, 0) == kExpected[row].name &&
                             ColumnText(raw, 1) == kExpected[row].type &&
                             sqlite3_column_int(raw, 2) == kExpected[row].notNull &&
                             sqlite3_column_int(raw, 3) == kExpected[row].primaryKey;
        if (!matches) break;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(problem, rc);
    // Leaving the loop early keeps `rc` at SQLITE_ROW, which means a wrong or extra column. A
    // table with only two matching columns ends with SQLITE_DONE and `row` at 2, not 3, and is
    // rejected too.
    if (rc == SQLITE_DONE && row == kExpected.size()) return true;
    problem = {SQLITE_CORRUPT, "table kv does not have the columns key, kind, value"};
    return false;
}

bool KeyValueStore::Prepare(Problem& problem) {
    // A read-only save never commits.
    if (readOnly_) return true;
    const std::array<std::pair<sqlite3_stmt**, const char*>, 6> statements{{
        {&stmts_.begin, "BEGIN IMMEDIATE"},
        {&stmts_.commit, "COMMIT"},
        {&stmts_.rollback, "ROLLBACK"},
        {&stmts_.upsert, kUpsert},
        {&stmts_.erase, "DELETE FROM kv WHERE key = ?1"},
        {&stmts_.eraseAll, "DELETE FROM kv"},
    }};
    for (const auto& [slot, sql] : statements) {
        // PERSISTENT tells SQLite that the statement will be kept and reused for a long time. If
        // one fails, OpenFile calls CloseFile, which frees those already made.
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) return Fail(problem, rc);
    }
    return true;
}

// Fills the cache from the file. The file wins: values set in memory before opening are dropped,
// not merged.
void KeyValueStore::LoadRows() {
    if (memoryEdits_ && !cache_.empty()) {
        Log::Warning("save: values set before opening " + path_ + " are replaced by the save");
    }
    cache_.clear();
    dirty_.clear();
    eraseAllPending_ = false;
    memoryEdits_ = false;
    // A read-only file may lack the table, since Configure does not create one there; the save
    // then starts empty.
    if (!hasTable_) return;

    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM kv", -1, &raw, nullptr);
    const OneShot stmt(raw);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) LoadRow(raw);
    }
    // Also reached when the query could not be prepared. Rows read before the error stay loaded.
    if (rc != SQLITE_DONE) {
        Log::Error("save: reading " + path_ + " stopped early (" + sqlite3_errmsg(db_) + "); " +
                   std::to_string(cache_.size()) + " keys loaded");
    }
}

void KeyValueStore::LoadRow(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
        Log::Warning("save: skipping a row of " + path_ + " that has no key");
        return;
    }
    std::string key = ColumnText(row, 0);
    const std::string kind = ColumnText(row, 1);
    // Taken before any text is fetched from this column, since a conversion would make the
    // reported type unreliable.
    const int type = sqlite3_column_type(row, 2);
    Value value;
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        // SQLite integers have 64 bits: 3000000000 is above the largest 32-bit int, 2147483647, so
        // it is skipped rather than wrapped.
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            value = static_cast<int>(number);
        }
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        // A whole number typed into the shell is a fine float; one beyond float's range is not.
        const double number = sqlite3_column_double(row, 2);
        // Infinity is let through, as SetFloat can store it. A finite 1e39 is above FLT_MAX, about
        // 3.4e38, and converting it would be undefined.
        if (!std::isfinite(number) || std::fabs(number) <= static_cast<double>(FLT_MAX)) {
            value = static_cast<float>(number);
        }
    } else if (kind == "string" && type == SQLITE_TEXT) {
        value = ColumnText(row, 2);
    }
    // Still empty means that kind and stored type did not fit, or the number was out of range. The
    // row is left in the file.
    if (std::holds_alternative<std::monostate>(value)) {
        Log::Warning("save: skipping key '" + key + "': " + DescribeColumn(row, 2) + " is no valid " + kind);
        return;
    }
    // Marked clean, since the file already holds this value.
    cache_.insert_or_assign(std::move(key), Entry{std::move(value), false});
}

void KeyValueStore::CloseFile() {
    for (sqlite3_stmt** stmt :
         {&stmts_.begin, &stmts_.commit, &stmts_.rollback, &stmts_.upsert, &stmts_.erase, &stmts_.eraseAll}) {
        // Statements go before the connection: sqlite3_close_v2 would otherwise keep it alive, and
        // the file open, until the last one is finalized.
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Renames the save and its two side files under one common name, so SQLite still finds the log
// that belongs to the moved database. A side file left behind would lie next to the fresh save
// under the name SQLite expects.
bool KeyValueStore::MoveAside(const std::string& reason) {
    const std::string target = FreeCorruptName(path_);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path_ + suffix;
        std::error_code ec;
        // The side files exist only at times, and renaming a missing file would be reported as an
        // error.
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            Log::Error("save: " + path_ + " is unreadable (" + reason + ") and could not be moved to " +
                       target + suffix + " (" + ec.message() + ")");
            return false;
        }
    }
    Log::Error("save: " + path_ + " is unreadable (" + reason + "); moved it to " + target +
               " and started a fresh save");
    return true;
}

}  // namespace engine
