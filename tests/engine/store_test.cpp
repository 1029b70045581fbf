/*
 * Checks the key-value store both through its own calls and through a plain SQLite connection to
 * the same save.db. The fixture gives each test the store singleton, a cleared folder and a
 * captured log; a typical test sets values, commits a frame or closes, then reopens and compares.
 * Other tests plant damaged saves, hold a database lock so that commits fail, kill a writing child
 * process, or stage rows of other tables beside the values. Throughout, a change stays pending
 * until a commit takes it, and a frame reaches the file whole or not at all.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

// A second, plain SQLite connection: what the sqlite3 shell (or another process) would see.
class RawDb {
public:
    // One kv row as SQLite reports it, with the same value both as text and as a number, so a test
    // can compare whichever form is exact.
    struct Cell {
        std::string kind;
        std::string type;  // typeof(value)
        std::string text;
        double number = 0.0;
    };

    // Creates the database if there is none, which MakeDatabase relies on. No busy timeout is set,
    // so a lock held elsewhere fails a statement at once.
    explicit RawDb(const fs::path& path) { sqlite3_open(path.string().c_str(), &db_); }
    // SQLite refuses to close a connection with open statements, so each method below finalizes
    // its own before it returns.
    ~RawDb() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs several statements separated by semicolons and stops at the first error. A BEGIN stays
    // in force across calls until ROLLBACK or the end of the object, which is how tests hold a
    // lock.
    bool Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    std::optional<Cell> Row(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        // The value is selected twice because reading a column as text may convert it in place;
        // the numeric read gets a column of its own.
        sqlite3_prepare_v2(db_, "SELECT kind, typeof(value), value, value FROM kv WHERE key = ?1", -1, &stmt,
                           nullptr);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<Cell> cell;
        // No row gives an empty optional. So does a failed prepare: stepping a null statement
        // returns an error, and finalizing one does nothing.
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            cell = Cell{Text(stmt, 0), Text(stmt, 1), Text(stmt, 2), sqlite3_column_double(stmt, 3)};
        }
        sqlite3_finalize(stmt);
        return cell;
    }

    long long Count(const std::string& table) {
        sqlite3_stmt* stmt = nullptr;
        // The -1 stays when the table is missing or unreadable, which keeps that apart from an
        // empty table's 0.
        long long count = -1;
        // Table names cannot be bound as parameters, so the name is joined into the statement.
        const std::string sql = "SELECT count(*) FROM " + table;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            count = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
        return count;
    }

private:
    static std::string Text(sqlite3_stmt* stmt, int column) {
        // Fetched before the byte count, since the conversion to text can change the length. Using
        // that length keeps zero bytes inside the text, and NULL becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                    : std::string();
    }

    sqlite3* db_ = nullptr;
};

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The stream closes when the function returns, so the bytes are in the file before the caller
    // opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& path) {
    // A missing file reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same size and seed give the same bytes, so tests call it again to compare and need not keep
// a copy.
std::string Garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        // Unsigned arithmetic wraps modulo 2^32. Each byte comes from bits 16 to 23 because the
        // low bits of such a generator repeat quickly. Seed 1 becomes 1103527590, which shifted by
        // 16 is 16838, so the first byte is 0xC6.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on literal + std::string when optimizing.
std::string Quoted(std::string_view key) {
    // The quotes keep a log search for one key from matching inside a longer name.
    std::string text = "'";
    text.append(key).append("'");
    return text;
}

std::string FrameText(int frame) {
    // Frame 7 gives "v7", so a reader can work out the text that belongs to a frame from its
    // number alone.
    std::string text = "v";
    text += std::to_string(frame);
    return text;
}

// Plain == treats 0.0f and -0.0f as equal although their bits are 0x00000000 and 0x80000000; a bit
// comparison shows a lost sign.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Gives each test the store singleton, an unmade folder of its own and the captured log.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SingletonRegistry::ResetAll();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("tornado-store-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        // Cleared but not created: Open has to make the folder, and the in-memory test checks that
        // nobody did.
        fs::remove_all(dir_);
        sink_ = engine::Log::Instance().Capture();
    }

    void TearDown() override {
        // Resets the singletons first, so the store lets go of its files before the folder is
        // deleted.
        engine::SingletonRegistry::ResetAll();
        fs::remove_all(dir_);
    }

    static KeyValueStore& Store() { return KeyValueStore::Instance(); }
    fs::path DbPath() const { return dir_ / "save.db"; }
    void Reopen() {
        // Close writes whatever is still pending, so Reopen also saves a frame that was never
        // committed. What is read afterwards has come from the file.
        Store().Close();
        ASSERT_TRUE(Store().Open(dir_.string()));
    }

    fs::path dir_;
    std::shared_ptr<engine::MemoryLogSink> sink_;
};

TEST_F(KeyValueStoreTest, WorksInMemoryWithoutOpen) {
    auto& store = Store();
    store.SetInt("coins", 12);
    store.SetFloat("speed", 1.5f);
    store.SetString("name", "Twister");

    EXPECT_EQ(store.GetInt("coins", -1), 12);
    EXPECT_EQ(store.GetFloat("speed", -1.0f), 1.5f);
    EXPECT_EQ(store.GetString("name", "?"), "Twister");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetString(std::string_view("missing"), "none"), "none");
    // A key of another kind reads as the default, never as a converted value.
    EXPECT_EQ(store.GetInt("speed", -1), -1);
    EXPECT_EQ(store.GetFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("coins", "def"), "def");
    EXPECT_TRUE(store.HasKey("coins"));

    // SQLite stores NaN as NULL. The set is refused with a warning and the earlier 1.5 stays.
    store.SetFloat("speed", std::numeric_limits<float>::quiet_NaN());  // SQLite could not keep it
    EXPECT_EQ(store.GetFloat("speed"), 1.5f);
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Warning, "'speed'"));

    store.SetString("coins", "many");  // a new kind replaces the old one
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    EXPECT_EQ(store.GetString("coins"), "many");

    store.CommitFrame();
    // With no file there is nothing to retry, so the frame ends with no pending changes.
    EXPECT_EQ(store.PendingChanges(), 0u);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.Path(), "");

    store.DeleteKey("coins");
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(store.HasKey("name"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_FALSE(store.HasKey("speed"));
    EXPECT_FALSE(fs::exists(dir_));
}

TEST_F(KeyValueStoreTest, EveryKindSurvivesCloseAndOpen) {
    const std::vector<std::pair<std::string, int>> ints{
        {"zero", 0}, {"minus_one", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"coins", 123456}};
    // Each float converts to a double without loss, so a REAL column can return the same bits,
    // even for the smallest subnormal and the largest finite value.
    const std::vector<std::pair<std::string, float>> floats{{"tenth", 0.1f},
                                                            {"minus_zero", -0.0f},
                                                            {"tiny", FLT_TRUE_MIN},
                                                            {"huge", FLT_MAX},
                                                            {"lowest", -FLT_MAX},
                                                            {"third", 1.0f / 3.0f},
                                                            {"inf", std::numeric_limits<float>::infinity()}};
    // These would break a statement pasted together from text; bound as parameters, quotes and
    // semicolons are only data.
    const std::vector<std::pair<std::string, std::string>> texts{
        {"empty", ""},
        {"utf8", "Straße 東京 🌪"},
        {"quotes", "it's \"quoted\"; DROP TABLE kv; --"},
        {"lines", "a\nb\tc"},
        {"été key with 'quotes';", "keys may be any text too"}};

    ASSERT_TRUE(Store().Open(dir_.string()));
    for (const auto& [key, value] : ints) Store().SetInt(key, value);
    for (const auto& [key, value] : floats) Store().SetFloat(key, value);
    Store().CommitFrame();
    // Texts are left to Close, which must write what the frame loop has not committed yet.
    for (const auto& [key, value] : texts) Store().SetString(key, value);
    Reopen();

    auto& store = Store();
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 99), value) << key;
    for (const auto& [key, value] : floats) {
        // EXPECT_EQ on the floats would accept 0.0 in place of -0.0.
        EXPECT_TRUE(SameBits(store.GetFloat(key, 99.0f), value))
            << key << " came back as " << store.GetFloat(key);
    }
    for (const auto& [key, value] : texts) EXPECT_EQ(store.GetString(key, "?"), value) << key;
    // An empty string is a stored value, not the same as a key that was never set.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("never_set"));
    // The kind is restored along with the value: coins is still an int after loading and does not
    // read as a float.
    EXPECT_EQ(store.GetFloat("coins", -2.0f), -2.0f);
    EXPECT_EQ(store.GetString("tenth", "def"), "def");
    EXPECT_EQ(store.GetInt("quotes", -3), -3);
    EXPECT_EQ(store.Path(), DbPath().string());
}

TEST_F(KeyValueStoreTest, DeletionsAndKindChangesReachTheFile) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    Store().SetInt("a", 1);
    Store().SetInt("b", 2);
    Store().SetInt("c", 3);
    Store().CommitFrame();

    Store().DeleteKey("a");
    Store().SetString("b", "two");
    // Neither the deletion nor the new kind has been committed by a frame, so Close has to write
    // both.
    Reopen();
    EXPECT_FALSE(Store().HasKey("a"));
    EXPECT_EQ(Store().GetString("b"), "two");
    EXPECT_EQ(Store().GetInt("b", -1), -1);

    // Deleted and set again in one frame: the last word wins.
    Store().DeleteKey("c");
    Store().SetInt("c", 30);
    Reopen();
    EXPECT_EQ(Store().GetInt("c"), 30);

    // Keys set after DeleteAll in the same frame survive it; the rest is gone from the file.
    Store().DeleteAll();
    // Memory forgets the keys at once, while the file keeps its rows until the next commit.
    EXPECT_FALSE(Store().HasKey("b"));
    Store().SetInt("fresh", 5);
    Reopen();
    EXPECT_FALSE(Store().HasKey("b"));
    EXPECT_FALSE(Store().HasKey("c"));
    EXPECT_EQ(Store().GetInt("fresh"), 5);
    // Counted by a separate connection: only the row for fresh is left, so the deletion ran before
    // the insert.
    EXPECT_EQ(RawDb(DbPath()).Count("kv"), 1);
}

TEST_F(KeyValueStoreTest, FileIsPlainSqlite) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    Store().SetInt("coins", -42);
    Store().SetFloat("speed", 2.5f);
    Store().SetString("name", "O'Hare; \"city\"");
    Store().CommitFrame();

    // Opened while the store still holds its own connection; the write-ahead log lets another
    // connection read committed rows meanwhile.
    RawDb raw(DbPath());
    const auto coins = raw.Row("coins");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->kind, "int");
    EXPECT_EQ(coins->type, "integer");
    EXPECT_EQ(coins->text, "-42");
    const auto speed = raw.Row("speed");
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->kind, "float");
    EXPECT_EQ(speed->type, "real");
    // 2.5 has an exact binary form, so comparing with == is fair.
    EXPECT_EQ(speed->number, 2.5);
    const auto name = raw.Row("name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->kind, "string");
    EXPECT_EQ(name->type, "text");
    EXPECT_EQ(name->text, "O'Hare; \"city\"");
    // The table refuses kinds the store would not understand.
    EXPECT_FALSE(raw.Exec("INSERT INTO kv VALUES('x', 'double', 1.0)"));
    // The log lies beside the database while a connection is open, which shows that the store runs
    // in write-ahead mode.
    EXPECT_TRUE(fs::exists(dir_ / "save.db-wal"));
}

TEST_F(KeyValueStoreTest, HandEditedRowsThatDoNotFitAreSkipped) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    // Opening once creates the table, and closing lets go of the file before it is edited by hand.
    Store().Close();
    {
        RawDb raw(DbPath());
        // Each of the first eight rows breaks its declared kind: 5000000000 exceeds INT_MAX
        // (2147483647), and 1e300 exceeds the float limit of about 3.4e38. The row whole_float
        // holds the integer 2 under kind float, as someone typing by hand might write it, and is
        // accepted.
        ASSERT_TRUE(raw.Exec(
            "INSERT INTO kv VALUES"
            "('int_text','int','abc'), ('int_big','int',5000000000), ('int_real','int',1.5),"
            "('float_text','float','fast'), ('float_huge','float',1e300), ('float_null','float',NULL),"
            "('string_number','string',5), ('string_blob','string',x'00ff'),"
            "('good_int','int',-7), ('good_float','float',0.25), ('whole_float','float',2),"
            "('good_string','string','ok')"));
    }
    ASSERT_TRUE(Store().Open(dir_.string()));

    for (const char* key : {"int_text", "int_big", "int_real", "float_text", "float_huge", "float_null",
                            "string_number", "string_blob"}) {
        EXPECT_FALSE(Store().HasKey(key)) << key;
        EXPECT_TRUE(sink_->Contains(engine::LogLevel::Warning, Quoted(key))) << key;
    }
    EXPECT_EQ(Store().GetInt("good_int"), -7);
    EXPECT_EQ(Store().GetFloat("good_float"), 0.25f);
    EXPECT_EQ(Store().GetFloat("whole_float"), 2.0f);
    EXPECT_EQ(Store().GetString("good_string"), "ok");
    // Bad rows cost a warning each but do not make the whole save count as broken.
    EXPECT_FALSE(sink_->Contains(engine::LogLevel::Error, "save"));

    // Setting a skipped key again repairs its row.
    Store().SetInt("int_text", 3);
    // The skipped key is not in memory, so setting it counts as a change, and Close writes it over
    // the unusable row.
    Reopen();
    EXPECT_EQ(Store().GetInt("int_text"), 3);
}

// One way to damage a save. The function gets the path of save.db in a folder that already exists
// and leaves the broken file there.
struct BrokenSave {
    const char* name;
    std::function<void(const fs::path& db)> make;
    // Whether the moved file can still be opened to check that its rows are all there.
    bool movedIsDatabase;
};

void MakeDatabase(const fs::path& db, const std::string& sql) {
    // The connection closes on return, so the file is complete before the store or a byte copy
    // looks at it.
    RawDb raw(db);
    ASSERT_TRUE(raw.Exec(sql)) << sql;
}

// The cases fail at different depths: a file that is no database, a database whose rows cannot be
// read, and sound databases whose kv has the wrong shape.
std::vector<BrokenSave> BrokenSaves() {
    return {
        {"garbage",
         [](const fs::path& db) {
             // Comes with a stray log of its own, so the test can see what becomes of files beside
             // the database.
             WriteBytes(db, Garbage(5000, 1));
             WriteBytes(db.string() + "-wal", Garbage(700, 2));
         },
         false},
        {"damaged pages",
         [](const fs::path& db) {
             // 2000 rows make the table spill over several pages, leaving enough to damage behind
             // the first one.
             MakeDatabase(db,
                          "CREATE TABLE kv(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                          "INSERT INTO kv SELECT 'key' || i, 'int', i FROM n;");
             std::string bytes = ReadBytes(db);
             // The file size is a whole number of pages. With 4096-byte pages, more than 12000
             // bytes means at least 12288, just what the replacement below covers: 4096 kept plus
             // 8192 overwritten.
             ASSERT_GT(bytes.size(), 12000u);
             // Keep the header, wreck the pages after the schema page.
             bytes.replace(4096, 8192, Garbage(8192, 3));
             WriteBytes(db, bytes);
         },
         false},
        {"other columns",
         [](const fs::path& db) { MakeDatabase(db, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);"); },
         true},
        {"key not unique",
         [](const fs::path& db) {
             // Columns are right, but with no unique key one name could have two rows with
             // different values.
             MakeDatabase(
                 db,
                 "CREATE TABLE kv(key TEXT, kind TEXT NOT NULL, value); INSERT INTO kv VALUES('k','int',1);");
         },
         true},
        {"typed value column",
         [](const fs::path& db) {
             // An INTEGER column converts what it is given: the float 2.0 would be kept as the
             // integer 2, and the text '5' as the number 5.
             MakeDatabase(db,
                          "CREATE TABLE kv(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value INTEGER);"
                          "INSERT INTO kv VALUES('k','int',1);");
         },
         true},
        {"view",
         [](const fs::path& db) {
             // Selecting from this view looks just like reading the real table, but rows cannot be
             // inserted into it.
             MakeDatabase(db,
                          "CREATE TABLE t(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                          "INSERT INTO t VALUES('k','int',1); CREATE VIEW kv AS SELECT * FROM t;");
         },
         true},
    };
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    // The whole name has to match: eight digits, six digits and an optional number. A log moved
    // along with its database ends in "-wal" and so is not counted as another copy.
    static const std::regex kName(R"(save\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (std::regex_match(entry.path().filename().string(), kName)) found.push_back(entry.path());
    }
    return found;
}

TEST_F(KeyValueStoreTest, BrokenSaveIsMovedAsideAndAFreshOneStarts) {
    // Each case gets its own subfolder, so copies made by one are not counted in the next.
    for (const BrokenSave& broken : BrokenSaves()) {
        SCOPED_TRACE(broken.name);
        const fs::path dir = dir_ / broken.name;
        fs::create_directories(dir);
        const fs::path db = dir / "save.db";
        broken.make(db);
        // Read before Open, which moves this file and puts a new one in its place.
        const std::string original = ReadBytes(db);
        // Emptied so that messages from an earlier case cannot satisfy the log checks of this one.
        sink_->Clear();

        ASSERT_TRUE(Store().Open(dir.string()));

        const auto copies = CorruptCopies(dir);
        // Has to stop the test on a mismatch, since the next line takes the first element.
        ASSERT_EQ(copies.size(), 1u);
        const fs::path& moved = copies[0];
        // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
        EXPECT_TRUE(ReadBytes(moved) == original) << "the moved file differs from the broken one";
        EXPECT_TRUE(sink_->Contains(engine::LogLevel::Error, db.string()));
        EXPECT_TRUE(sink_->Contains(engine::LogLevel::Error, moved.string()));
        if (broken.movedIsDatabase) {
            // Each of these databases was made with a single row, so a count of 1 shows that it
            // survived the move.
            EXPECT_EQ(RawDb(moved).Count("kv"), 1);
        }
        if (std::string_view(broken.name) == "garbage") {
            // The stray log went along with its database instead of being replayed into the fresh one.
            EXPECT_TRUE(ReadBytes(moved.string() + "-wal") == Garbage(700, 2));
        }

        // Some of the broken saves hold k=1; the default here shows that nothing was carried over
        // into the fresh one.
        EXPECT_EQ(Store().GetInt("k", -1), -1);
        Store().SetInt("k", 9);
        Store().Close();
        ASSERT_TRUE(Store().Open(dir.string()));
        EXPECT_EQ(Store().GetInt("k"), 9);
        // Still one copy: the second Open accepted the file that the first had created.
        EXPECT_EQ(CorruptCopies(dir).size(), 1u);
        Store().Close();
    }
}

// Has to produce the same UTC format as the store's file names, or the names claimed in the next
// test would not collide. The text is 15 characters long, and strftime returns that count without
// the terminator.
std::string StampAt(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc));
}

TEST_F(KeyValueStoreTest, MovedAsideNameDoesNotOverwriteAnEarlierOne) {
    fs::create_directories(dir_);
    // Claim the names of the next few seconds, so the store has to number its copy.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // Assumes that Open reaches the rename within ten seconds of taking the time; after that the
    // stamp would be free and no number needed.
    for (int second = 0; second < 10; ++second) {
        WriteBytes(dir_ / ("save.db.corrupt-" + StampAt(now + second)), "earlier");
    }
    WriteBytes(DbPath(), Garbage(3000, 4));

    ASSERT_TRUE(Store().Open(dir_.string()));

    int numbered = 0;
    for (const fs::path& copy : CorruptCopies(dir_)) {
        const std::string content = ReadBytes(copy);
        // A bare stamp ends in a hyphen and six digits, so the ending "-1" can only be the added
        // number.
        if (copy.filename().string().ends_with("-1")) {
            ++numbered;
            EXPECT_TRUE(content == Garbage(3000, 4));
        } else {
            EXPECT_EQ(content, "earlier");
        }
    }
    // One numbered copy, and the earlier files keep their content, so nothing was overwritten.
    EXPECT_EQ(numbered, 1);
}

TEST_F(KeyValueStoreTest, OnlyCommittedChangesAreInTheFile) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    // Opened before any value is set, so the same connection sees the file both before and after
    // the commit.
    RawDb raw(DbPath());

    Store().SetInt("coins", 1);
    Store().SetInt("coins", 2);
    Store().SetInt("coins", 3);
    Store().SetFloat("speed", 4.0f);
    // Counts changed keys, not calls: coins was set three times and speed once, which makes two.
    EXPECT_EQ(Store().PendingChanges(), 2u);
    EXPECT_FALSE(raw.Row("coins"));

    Store().CommitFrame();
    EXPECT_EQ(Store().PendingChanges(), 0u);
    ASSERT_TRUE(raw.Row("coins"));
    EXPECT_EQ(raw.Row("coins")->text, "3");

    Store().SetInt("coins", 3);  // unchanged: nothing to write
    EXPECT_EQ(Store().PendingChanges(), 0u);
    Store().DeleteAll();
    // DeleteAll is one pending change however many keys it removes; here there were two.
    EXPECT_EQ(Store().PendingChanges(), 1u);
    // The row is still in the file, because deleting, like setting, waits for the commit.
    EXPECT_TRUE(raw.Row("coins"));
    Store().CommitFrame();
    EXPECT_FALSE(raw.Row("coins"));
    EXPECT_EQ(raw.Count("kv"), 0);
}

TEST_F(KeyValueStoreTest, FailedCommitKeepsChangesForTheNextOne) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    Store().SetInt("coins", 1);
    Store().SetString("gone", "x");
    Store().CommitFrame();

    RawDb other(DbPath());
    // Holds the write lock from a second connection. In write-ahead mode readers go on, but the
    // store's commit is refused.
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    Store().SetInt("coins", 5);
    Store().DeleteKey("gone");
    Store().CommitFrame();
    // The two are the new coins value and the deletion of gone; the failed commit gave up neither.
    EXPECT_EQ(Store().PendingChanges(), 2u);
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Error, DbPath().string()));

    Store().SetInt("coins", 6);
    Store().SetFloat("speed", 1.25f);
    Store().CommitFrame();
    // Coins changed again but counts once, so speed makes it three.
    EXPECT_EQ(Store().PendingChanges(), 3u);
    EXPECT_EQ(Store().GetInt("coins"), 6);
    EXPECT_FALSE(Store().HasKey("gone"));

    ASSERT_TRUE(other.Exec("ROLLBACK"));
    // With the lock gone, one commit writes the newest state of both failed frames; the 5 that
    // coins held in between is never stored.
    Store().CommitFrame();
    EXPECT_EQ(Store().PendingChanges(), 0u);
    ASSERT_TRUE(other.Row("coins"));
    EXPECT_EQ(other.Row("coins")->text, "6");
    EXPECT_FALSE(other.Row("gone"));
    ASSERT_TRUE(other.Row("speed"));
    EXPECT_EQ(other.Row("speed")->number, 1.25);
}

TEST_F(KeyValueStoreTest, ClosingWhileLockedSaysWhatWasNotSaved) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    RawDb other(DbPath());
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    Store().SetInt("coins", 5);
    Store().Close();
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Error, "unsaved"));
    // The value outlives the failed save in memory, but is no longer pending: after Close there is
    // no file left to write it to.
    EXPECT_EQ(Store().GetInt("coins"), 5);
    EXPECT_EQ(Store().PendingChanges(), 0u);
}

TEST_F(KeyValueStoreTest, OpenFailsWhenTheFolderCannotBeMade) {
    fs::create_directories(dir_);
    WriteBytes(dir_ / "blocker", "a file, not a folder");
    Store().SetInt("coins", 3);
    EXPECT_FALSE(Store().Open((dir_ / "blocker" / "save").string()));
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Error, "blocker"));
    EXPECT_FALSE(Store().IsOpen());
    // A failed Open leaves values that were set before it untouched.
    EXPECT_EQ(Store().GetInt("coins"), 3);
    Store().SetInt("coins", 4);
    Store().CommitFrame();
    EXPECT_EQ(Store().GetInt("coins"), 4);
}

// ---- a writer killed at random points ----

bool ReadNumber(int fd, int& number) {
    // A read from a pipe may return fewer bytes than asked for, so the loop fills the number piece
    // by piece. End of pipe or an error gives false, even in the middle of a number.
    char* out = reinterpret_cast<char*>(&number);
    size_t got = 0;
    while (got < sizeof number) {
        const ssize_t n = read(fd, out + got, sizeof number - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Child side: one frame sets a, b and s to the frame's number, commits, then reports the number.
[[noreturn]] void RunWriter(const std::string& dir, int fd) {
    KeyValueStore store;
    if (!store.Open(dir)) _exit(2);
    // Continues from the last saved frame, so numbers keep rising across rounds and the parent can
    // compare them.
    const int first = store.GetInt("a", 0) + 1;
    for (int i = first; i < first + 1'000'000; ++i) {
        store.SetInt("a", i);
        store.SetInt("b", i);
        store.SetString("s", FrameText(i));
        store.CommitFrame();
        // Each failure has its own exit code, which the parent prints if the writer stops by
        // itself.
        if (store.PendingChanges() != 0) _exit(3);
        // Reported only after the commit, so any number the parent reads belongs to a frame that
        // must be in the file.
        if (write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(0);
    }
    _exit(0);
}

TEST_F(KeyValueStoreTest, KilledWriterNeverLosesACommittedFrame) {
    int previous = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(dir_.string(), fds[1]);
        }
        // The parent's copy of the write end has to go, or draining the pipe after the kill would
        // never reach its end.
        close(fds[1]);

        // Gives 100, 153, 206, 259 and 312 frames, so the kill falls after a different amount of
        // writing in each round.
        const int framesToSee = 100 + 53 * round;
        int last = previous;
        int seen = 0;
        for (int number = 0; seen < framesToSee && ReadNumber(fds[0], number); ++seen) last = number;
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the writer is gone, so that it can commit no further frame and no longer
        // holds the folder when the parent opens it.
        waitpid(child, &status, 0);
        // Frames reported after the parent stopped looking were committed too.
        for (int number = 0; ReadNumber(fds[0], number);) last = number;
        close(fds[0]);
        // Checked only after the child is reaped and the pipe closed, so a failure here leaves
        // neither behind.
        ASSERT_EQ(seen, framesToSee);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        ASSERT_TRUE(Store().Open(dir_.string()));
        const int a = Store().GetInt("a", -1);
        // The three values were set in one frame, so they must agree; a mismatch would mean that a
        // frame was stored in part.
        EXPECT_EQ(Store().GetInt("b", -1), a);
        EXPECT_EQ(Store().GetString("s"), FrameText(a));
        // With 130 as the last reported frame, the file may hold 130, or 131 if the kill fell
        // between commit and report. A lower number would be a lost commit.
        EXPECT_GE(a, last);
        // At most the one frame that was committed but not reported before the kill.
        EXPECT_LE(a, last + 1);
        EXPECT_GT(a, previous);
        // Frees the folder for the writer of the next round.
        Store().Close();
        previous = a;
    }
    EXPECT_FALSE(sink_->Contains(engine::LogLevel::Error, "save"));
}


// ---- rows of other tables, written in the frame's transaction ----

class KeyValueStoreOtherTableTest : public KeyValueStoreTest {
protected:
    static constexpr const char* kLedger = "CREATE TABLE IF NOT EXISTS ledger(id TEXT PRIMARY KEY, state TEXT)";
    // Updates the row if the id is already there, so running it again leaves one row with the
    // latest state.
    static constexpr const char* kRecord =
        "INSERT INTO ledger(id, state) VALUES(?1, ?2) ON CONFLICT(id) DO UPDATE SET state = excluded.state";

    std::vector<std::string> States() {
        std::vector<std::string> states;
        // Lists the file's rows as "id=state" in a fixed order. Both columns must hold text, since
        // std::get throws on another kind.
        Store().Query("SELECT id, state FROM ledger ORDER BY id", {}, [&](const KeyValueStore::SqlRow& row) {
            states.push_back(std::get<std::string>(row[0]) + "=" + std::get<std::string>(row[1]));
        });
        return states;
    }
};

TEST_F(KeyValueStoreOtherTableTest, StagedRowsReachTheFileWithTheFramesValues) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    // ExecuteNow takes effect at once, unlike Stage, so the table exists before a statement that
    // uses it is staged.
    ASSERT_TRUE(Store().ExecuteNow(kLedger));
    ASSERT_TRUE(Store().Stage(kRecord, {std::string("a"), std::string("granted")}));
    Store().SetInt("coins", 5);
    // One staged statement and one changed value share the same count.
    EXPECT_EQ(Store().PendingChanges(), 2u);
    EXPECT_TRUE(States().empty());  // staged, not yet written

    Store().CommitFrame();
    EXPECT_EQ(Store().PendingChanges(), 0u);
    EXPECT_EQ(States(), std::vector<std::string>{"a=granted"});
    RawDb other(DbPath());
    EXPECT_EQ(other.Count("ledger"), 1);
    ASSERT_TRUE(other.Row("coins"));
}

TEST_F(KeyValueStoreOtherTableTest, FailedCommitKeepsNeitherTheRowNorTheValueAndRetriesBoth) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    ASSERT_TRUE(Store().ExecuteNow(kLedger));
    RawDb other(DbPath());
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    Store().Stage(kRecord, {std::string("a"), std::string("granted")});
    Store().SetInt("coins", 5);
    Store().CommitFrame();
    // Both wait for another try, the staged row as well as the value.
    EXPECT_EQ(Store().PendingChanges(), 2u);
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    // The lock holder wrote nothing itself, so an empty ledger and no coins row mean that the
    // failed commit left no trace.
    EXPECT_EQ(other.Count("ledger"), 0);
    EXPECT_FALSE(other.Row("coins"));

    Store().CommitFrame();
    EXPECT_EQ(other.Count("ledger"), 1);
    EXPECT_TRUE(other.Row("coins"));
}

TEST_F(KeyValueStoreOtherTableTest, AFailingStatementRollsTheValuesBackToo) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    ASSERT_TRUE(Store().ExecuteNow(kLedger));
    // Puts id a in the table first, so that the plain insert staged below violates the primary
    // key.
    ASSERT_TRUE(Store().ExecuteNow(kRecord, {std::string("a"), std::string("paid")}));
    // Breaks the second insert of the same id only at run time, inside the commit.
    ASSERT_TRUE(Store().Stage("INSERT INTO ledger(id, state) VALUES(?1, ?2)", {std::string("a"), std::string("x")}));
    Store().SetInt("coins", 5);
    Store().CommitFrame();
    RawDb other(DbPath());
    // The value itself was fine, but it shares a transaction with the failing statement and is
    // undone with it.
    EXPECT_FALSE(other.Row("coins"));
    EXPECT_EQ(States(), std::vector<std::string>{"a=paid"});
    // The statement and the value both remain pending after the rollback.
    EXPECT_EQ(Store().PendingChanges(), 2u);
}

TEST_F(KeyValueStoreOtherTableTest, ClosingDropsStagedRowsTheFileNeverGot) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    ASSERT_TRUE(Store().ExecuteNow(kLedger));
    RawDb other(DbPath());
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    Store().Stage(kRecord, {std::string("a"), std::string("granted")});
    // The lock makes the final commit fail, and Close then gives up the staged row.
    Store().Close();
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    ASSERT_TRUE(Store().Open(dir_.string()));
    // Opening again brings nothing back: the row was dropped with the old session and is not
    // written late.
    EXPECT_EQ(Store().PendingChanges(), 0u);
    EXPECT_TRUE(States().empty());
}

TEST_F(KeyValueStoreOtherTableTest, WithoutAFileOrWithBadSqlNothingIsStaged) {
    // A staged row has only the file to go to, so without one it is refused, whereas a plain value
    // would be kept in memory.
    EXPECT_FALSE(Store().Stage(kRecord, {std::string("a"), std::string("b")}));
    EXPECT_FALSE(Store().ExecuteNow(kLedger));
    ASSERT_TRUE(Store().Open(dir_.string()));
    // The missing table is found when the statement is staged, so it never enters a frame and
    // cannot make later commits fail.
    EXPECT_FALSE(Store().Stage("INSERT INTO nowhere VALUES(?1)", {int64_t{1}}));
    EXPECT_EQ(Store().PendingChanges(), 0u);
    EXPECT_TRUE(sink_->Contains(engine::LogLevel::Error, "nowhere"));
}

TEST_F(KeyValueStoreOtherTableTest, QueriesReadEveryKindOfColumnWithBoundParameters) {
    ASSERT_TRUE(Store().Open(dir_.string()));
    // Columns without a type keep each value in the form in which it was bound, so the kinds below
    // come back unchanged.
    ASSERT_TRUE(Store().ExecuteNow("CREATE TABLE t(a, b, c, d)"));
    // One value of each of four kinds: integer, real, text and, as monostate, NULL.
    ASSERT_TRUE(Store().ExecuteNow("INSERT INTO t VALUES(?1, ?2, ?3, ?4)",
                                   {int64_t{7}, 2.5, std::string("it's"), std::monostate{}}));
    std::vector<KeyValueStore::SqlRow> rows;
    // The parameter contains a quote, which would end the literal early if it were pasted into the
    // statement.
    ASSERT_TRUE(Store().Query("SELECT a, b, c, d FROM t WHERE c = ?1", {std::string("it's")},
                              [&](const KeyValueStore::SqlRow& row) { rows.push_back(row); }));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<int64_t>(rows[0][0]), 7);
    EXPECT_EQ(std::get<double>(rows[0][1]), 2.5);
    EXPECT_EQ(std::get<std::string>(rows[0][2]), "it's");
    // NULL returns as monostate, distinct from an empty text or a zero.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(rows[0][3]));
}

}  // namespace
