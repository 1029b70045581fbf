/*
 * These tests start the game binary through the shell on a prepared save folder and judge it from
 * outside: by exit code, by the JSON lines it prints, by stderr and by the files left in the
 * folder. Each run overwrites `stdout.txt` and `stderr.txt` in the scratch folder, so what is read
 * back belongs to the latest run and has to be checked before the next one. One script,
 * `save_not_saving.txt`, serves both the failing saves and the working one; the results differ by
 * the state of the folder alone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/FolderLock.h"
#include "support/GameRun.h"

// The whole game on a save it cannot write: it plays, says so in a window once, and keeps a
// marker on the main screen; a second copy on a save in use does not start.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tornado::test::GameRun;

// A file that cannot be opened reads as an empty string, so a missing output file shows up as
// missing lines rather than as an exception.
std::string WholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program headless; `prefix` goes in front of it (another user, for one).
GameRun PlayOnSave(const std::string& prefix, const std::string& args, const fs::path& scratch) {
    const fs::path out = scratch / "stdout.txt";
    // The shell splits this string, so `args` is a ready argument list and a non-empty `prefix`
    // has to end in a space.
    const std::string command = prefix + std::string(TORNADO_BINARY) + " --headless --seed 5 " + args + " >" +
                                out.string() + " 2>" + (scratch / "stderr.txt").string();
    const int status = std::system(command.c_str());
    GameRun run;
    // `std::system` returns a wait status, not an exit code. A command that did not exit normally
    // becomes -1, which no test expects.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.rawOutput = WholeFile(out);
    std::istringstream lines(run.rawOutput);
    // With exceptions off, a line that is not JSON becomes a discarded value and still counts in
    // `lines.size()`.
    for (std::string line; std::getline(lines, line);) run.lines.push_back(json::parse(line, nullptr, false));
    return run;
}

bool RunSql(const fs::path& db, const char* sql) {
    sqlite3* raw = nullptr;
    const bool ok = sqlite3_open(db.string().c_str(), &raw) == SQLITE_OK &&
                    sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite may hand out a handle even when opening fails, so it is closed on both paths; closing
    // null does nothing.
    sqlite3_close(raw);
    return ok;
}

// A line without "windows", such as an error line, gives an empty list.
std::vector<std::string> OpenWindowsOf(const json& state) {
    return state.contains("windows") ? state["windows"].get<std::vector<std::string>>() : std::vector<std::string>{};
}

bool Lists(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

class SaveFaultRunTest : public tornado::test::ScriptRunTest {
protected:
    fs::path Save() const { return scratch / "save"; }
    // The folder is a parameter because one case plays on a subfolder of `Save()` instead of
    // `Save()` itself.
    std::string ScriptArgs(const std::string& saveDir) const {
        return "--script " + tornado::test::TestScript("save_not_saving.txt").string() + " --save " + saveDir;
    }
    std::string Stderr() const { return WholeFile(scratch / "stderr.txt"); }
};

// Root may write any file, so the read-only run goes to an ordinary user.
constexpr const char* kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// Each case prepares its own kind of unwritable save, then plays the same script and expects the
// same six lines: state, notice title, reason, marker, state after closing, marker. Only the
// reason, the stderr text and the user differ between cases.
TEST_F(SaveFaultRunTest, EveryWayOfNotSavingIsShownOnceAndMarkedOnTheMainScreen) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& save)> prepare;  // returns the folder to play on
        bool asPlayer;  // run as an ordinary user, whom permissions stop
        const char* reason;
        const char* stderrLine;
    };
    const std::vector<Case> cases = {
        {"commits fail",
         [](const fs::path& save) {
             // Every write of a value is refused, as a full disk refuses it.
             fs::create_directories(save);
             // The table itself is valid, so the database opens and can be read; the failure comes
             // at the first insert or update. The text given to RAISE becomes SQLite's error
             // message, which is why it reappears in the expected reason.
             EXPECT_TRUE(RunSql(save / "save.db",
                              "CREATE TABLE kv(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                              "('int','float','string')), value);"
                              "CREATE TRIGGER no_insert BEFORE INSERT ON kv BEGIN "
                              "SELECT RAISE(ABORT, 'database or disk is full'); END;"
                              "CREATE TRIGGER no_update BEFORE UPDATE ON kv BEGIN "
                              "SELECT RAISE(ABORT, 'database or disk is full'); END;"));
             return save.string();
         },
         false, "Writing the save failed: database or disk is full", nullptr},
        {"no folder can be made",
         [](const fs::path& save) {
             // A plain file takes the place of the parent folder, so creating `inner` fails for
             // root too, where permissions alone would not stop it.
             fs::create_directories(save.parent_path());
             std::ofstream(save) << "a file where the folder should be";
             return (save / "inner").string();
         },
         false, "No save file can be made in this folder.", "playing without saving"},
        {"the save is read-only",
         [](const fs::path& save) {
             fs::create_directories(save);
             EXPECT_TRUE(RunSql(save / "save.db",
                              "CREATE TABLE kv(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                              "('int','float','string')), value);"
                              "INSERT INTO kv VALUES('Diamond', 'string', '77');"));
             for (const auto& entry : fs::directory_iterator(save)) EXPECT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
             EXPECT_EQ(chown(save.c_str(), 65534, 65534), 0);
             // The file mode stops writes to the database, and the folder mode stops new files
             // beside it, such as a journal or a renamed copy.
             chmod((save / "save.db").c_str(), 0444);
             chmod(save.c_str(), 0555);
             return save.string();
         },
         true, "The saved game is read-only.", "is read-only; playing it without saving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Save());
        // A run as the other user must be able to pass through the scratch folder to reach the
        // save.
        chmod(scratch.c_str(), 0777);
        const std::string folder = c.prepare(Save());
        const std::string before = fs::exists(Save() / "save.db") ? WholeFile(Save() / "save.db") : "";
        // Switching user needs root. When the tests already run as an ordinary user, the
        // permissions stop the game without the prefix.
        const std::string prefix = c.asPlayer && geteuid() == 0 ? kAsNobody : "";
        const GameRun run = PlayOnSave(prefix, ScriptArgs(folder), scratch);
        ASSERT_EQ(run.exitCode, 0) << run.rawOutput << Stderr();
        ASSERT_EQ(run.lines.size(), 6u) << run.rawOutput;

        EXPECT_TRUE(Lists(OpenWindowsOf(run.lines[0]), "SaveNoticeWindow")) << run.lines[0];
        EXPECT_EQ(run.lines[1]["text"], "Progress cannot be saved");
        EXPECT_EQ(run.lines[2]["text"], c.reason);
        EXPECT_EQ(run.lines[3]["text"], "Not saving");
        // Closed by OK, and not opened again by the commits that keep failing.
        EXPECT_FALSE(Lists(OpenWindowsOf(run.lines[4]), "SaveNoticeWindow")) << run.lines[4];
        EXPECT_EQ(run.lines[4]["state"], run.lines[0]["state"]);
        EXPECT_EQ(run.lines[5]["text"], "Not saving");
        if (c.stderrLine) {
            EXPECT_NE(Stderr().find(c.stderrLine), std::string::npos) << Stderr();
        }
        if (c.asPlayer) {
            EXPECT_EQ(run.lines[0]["diamonds"], 77) << "the read-only save was not played";
            EXPECT_EQ(WholeFile(Save() / "save.db"), before) << "a read-only save was written";
            for (const auto& entry : fs::directory_iterator(Save())) {
                EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
            }
        }
        // Makes the folder writable again, since an ordinary user could not delete the files
        // inside it at the start of the next case.
        chmod(Save().c_str(), 0755);
    }
}

// The counterpart of the failing cases: on a writable folder the script's second line asks for a
// title that is not there and reports an error. That is why the exit code is not checked and two
// lines are enough.
TEST_F(SaveFaultRunTest, ASavedGameShowsNoNoticeAndNoMarker) {
    const GameRun run = PlayOnSave("", ScriptArgs(Save().string()), scratch);
    ASSERT_GE(run.lines.size(), 2u) << run.rawOutput;
    EXPECT_FALSE(Lists(OpenWindowsOf(run.lines[0]), "SaveNoticeWindow")) << run.lines[0];
    EXPECT_TRUE(run.lines[1].contains("error")) << "the notice's title was found on a run that saves";
}

TEST_F(SaveFaultRunTest, ASecondCopyOnAFolderInUseRefusesToStart) {
    fs::create_directories(Save());
    {
        // Held by this test as a running copy of the game would hold it.
        engine::FolderLock running;
        ASSERT_EQ(running.Take(Save().string()), engine::FolderLock::Result::Held);
        // The refusal has to come before the database or the log is opened, or the checks below
        // would find files in a folder that held none.
        const GameRun refused = PlayOnSave("", "--frames 30 --save " + Save().string(), scratch);
        EXPECT_EQ(refused.exitCode, 3);
        EXPECT_NE(Stderr().find("Another copy of the game is running on the save folder " + Save().string()),
                  std::string::npos)
            << Stderr();
        EXPECT_FALSE(fs::exists(Save() / "save.db")) << "the refused copy touched the save";
        EXPECT_FALSE(fs::exists(Save() / "tornado.log")) << "the refused copy wrote into the other's log";
    }
    // The same arguments succeed once the lock's scope has ended, which shows that the lock caused
    // the refusal.
    const GameRun alone = PlayOnSave("", "--frames 30 --save " + Save().string(), scratch);
    EXPECT_EQ(alone.exitCode, 0) << Stderr();
    EXPECT_TRUE(fs::exists(Save() / "save.db"));
}

}  // namespace
