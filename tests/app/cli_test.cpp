/*
 * Starts the built game through the shell and judges each run by what it leaves behind: the exit
 * code, the text on stderr and the files in its save folder. The CliTest fixture gives a test its
 * own scratch folder, which holds both the captured stderr and the save. The OptionsTest cases
 * call the option parser directly in this process instead, so they can check the parsed values and
 * the defaults one by one.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/Options.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode;
    std::string stderrText;
};

// Runs the real game binary with arguments and collects its exit code and error output.
RunResult RunGame(const std::string& args, const fs::path& scratch) {
    const fs::path errFile = scratch / "stderr.txt";
    // The arguments go in unquoted, so the shell splits them into words at the spaces. Only stderr
    // is kept; stdout is thrown away.
    const std::string command = std::string(TORNADO_BINARY) + " " + args + " 2>" + errFile.string() + " >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    // std::system returns a wait status, not an exit code, so it has to be unpacked before a test
    // can compare it with 0 or 2. -1 stands for a command that did not exit normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and the process id keep tests that run side by side out of each other's
        // folders. Clearing the folder first matters when an earlier process with the same id left
        // one behind.
        scratch = fs::temp_directory_path() /
                  ("tornado-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }
    fs::path scratch;
};

TEST_F(CliTest, HeadlessRunsTheFramesAndKeepsTheSave) {
    const fs::path save = scratch / "save";
    const RunResult r = RunGame("--headless --frames 30 --seed 7 --save " + save.string(), scratch);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(fs::exists(save / "save.db"));
}

// Frame number of the log line "GameState <from> -> <to> at frame N"; -1 when absent.
long SwitchFrame(const std::string& logText, const std::string& from, const std::string& to) {
    const std::string head = "GameState " + from + " -> " + to + " at frame ";
    const size_t at = logText.find(head);
    if (at == std::string::npos) return -1;
    // stol stops at the first character after the digits, so the rest of the log does no harm.
    // Only the first matching switch is read.
    return std::stol(logText.substr(at + head.size()));
}

TEST_F(CliTest, HeadlessColdStartRunsTheStartUpAndReachesTheCity) {
    const fs::path save = scratch / "save";
    const RunResult r = RunGame("--headless --frames 120 --seed 7 --save " + save.string(), scratch);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::ifstream in(save / "tornado.log");
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const size_t start = log.find("Launch: Tornado City starting");
    const size_t version = log.find(" ZarvoFrameWork Version:0.2.7");
    // Both lines must be found before their order is compared: npos is the largest size_t, so a
    // missing version line would otherwise pass as coming later.
    ASSERT_NE(start, std::string::npos) << log;
    ASSERT_NE(version, std::string::npos) << log;
    EXPECT_LT(start, version);
    EXPECT_NE(log.find("LoadingWindow: cold start"), std::string::npos);
    EXPECT_NE(log.find("RefDataMgr Init End!!!"), std::string::npos);
    EXPECT_NE(log.find("Launch: every manager is initialised"), std::string::npos);
    EXPECT_EQ(SwitchFrame(log, "None", "Loading"), 1);
    // The loading screen stays up at least one second: 60 frames of 1/60 s.
    EXPECT_GE(SwitchFrame(log, "Loading", "Main"), 60) << log;
}

TEST_F(CliTest, BadArgumentsPrintUsageAndExitTwo) {
    for (const std::string args : {"--headless --bogus", "--frames", "--headless --frames ten", "--frames -3",
                                   "--seed x1", "stray", "--ads", "--ads maybe", "--script",
                                   "--headless --script a.txt --frames 3", "--headless --frames 3 --screenshot a.png",
                                   "--screenshot a.png", "--frames 3 --screenshot", "--window", "--window 1080",
                                   "--window 0x800", "--window 1080x", "--window 10000x800", "--window -4x8"}) {
        const RunResult r = RunGame(args, scratch);
        // The exact code matters: a shell that cannot find the binary gives 127, which a check for
        // any non-zero code would accept.
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.stderrText.find("usage: tornado"), std::string::npos) << args;
    }
}

TEST(OptionsTest, ParsesEveryFlag) {
    const auto r = app::ParseOptions({"--headless", "--frames", "12", "--save", "/tmp/x", "--seed", "99",
                                      "--assets", "a"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 12);
    EXPECT_EQ(r.options.saveDir, "/tmp/x");
    EXPECT_EQ(r.options.seed, 99u);
    EXPECT_EQ(r.options.assetDir, "a");
    EXPECT_EQ(r.options.scriptFile, "");
    EXPECT_FALSE(r.options.advertsReady);
}

TEST(OptionsTest, ParsesTheScriptAndTheAdverts) {
    const auto ready = app::ParseOptions({"--script", "play.txt", "--ads", "ready"});
    ASSERT_EQ(ready.error, "");
    EXPECT_EQ(ready.options.scriptFile, "play.txt");
    EXPECT_EQ(ready.options.advertsReady, true);
    const auto none = app::ParseOptions({"--ads", "none"});
    ASSERT_EQ(none.error, "");
    EXPECT_EQ(none.options.advertsReady, false);
    // A flag whose value is present but empty is refused too.
    EXPECT_NE(app::ParseOptions({"--script", ""}).error, "");
}

TEST(OptionsTest, TheWindowIsAPhonePortraitUnlessSized) {
    const auto plain = app::ParseOptions({});
    // 450 by 800 has the same 9:16 shape as the 1080 by 1920 phone below.
    EXPECT_EQ(plain.options.windowWidth, 450);
    EXPECT_EQ(plain.options.windowHeight, 800);
    const auto phone = app::ParseOptions({"--window", "1080x1920"});
    ASSERT_EQ(phone.error, "");
    EXPECT_EQ(phone.options.windowWidth, 1080);
    EXPECT_EQ(phone.options.windowHeight, 1920);
}

}  // namespace
