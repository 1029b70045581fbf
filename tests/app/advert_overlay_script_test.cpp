/*
 * Checks which advert behaviour the command line selects, and how the advert overlay plays out in
 * the real program. The first test runs argument lists through the option parser and compares the
 * resulting choice. The fixture prepares a save on disk, starts the game binary as a child process
 * with a script, and reads each line of its standard output as JSON. The save folder is the link
 * between the two processes, so the test closes the store before the child starts and opens it
 * again only after the child has ended.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "engine/Singleton.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using publisher::AdReadiness;

// --- Which stand-in a run gets -------------------------------------------------------------

app::AdvertChoice ChoiceFor(const std::vector<std::string>& args) {
    // A parse error fails the test here, so a mistyped argument in a case is not mistaken for a
    // wrong choice.
    const app::ParseResult parsed = app::ParseOptions(args);
    EXPECT_EQ(parsed.error, "");
    return app::ChooseAdverts(parsed.options);
}

TEST(AdvertChoiceTest, APlayerSeesTheOverlayAndAnUnwatchedRunGetsItsAnswerAtOnce) {
    struct Case {
        std::vector<std::string> args;
        bool quiet;
        AdReadiness readiness;
    };
    // The two fields vary separately: "ready" and "none" change the readiness and leave quiet to
    // the kind of run, while "overlay" turns quiet off even for a headless script and keeps the
    // cool-down.
    const Case cases[] = {
        {{}, false, AdReadiness::AfterCoolDown},
        {{"--ads", "ready"}, false, AdReadiness::Always},
        {{"--ads", "none"}, false, AdReadiness::Never},
        {{"--ads", "overlay"}, false, AdReadiness::AfterCoolDown},
        // Scripts and headless runs: nobody there to close an overlay unless the script says so.
        {{"--script", "s.txt"}, true, AdReadiness::AfterCoolDown},
        {{"--script", "s.txt", "--ads", "ready"}, true, AdReadiness::Always},
        {{"--headless", "--script", "s.txt", "--ads", "none"}, true, AdReadiness::Never},
        {{"--headless", "--frames", "10"}, true, AdReadiness::AfterCoolDown},
        {{"--headless", "--script", "s.txt", "--ads", "overlay"}, false, AdReadiness::AfterCoolDown},
    };
    for (const Case& c : cases) {
        // The joined arguments go into the trace, so a failure tells which row it came from.
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const app::AdvertChoice choice = ChoiceFor(c.args);
        EXPECT_EQ(choice.quiet, c.quiet);
        EXPECT_EQ(choice.readiness, c.readiness);
    }
    const app::ParseResult overlay = app::ParseOptions({"--ads", "overlay"});
    EXPECT_FALSE(overlay.options.advertsReady) << "readiness stays the player's default";
    // An unknown value must be reported as an error, not silently replaced by a default.
    EXPECT_NE(app::ParseOptions({"--ads", "sometimes"}).error, "");
}

// --- The overlay in the real program -------------------------------------------------------

// The real game, headless, with its adverts in the overlay: a floor at level 25 offers its
// prestige for a video, and the script watches, gives up and waits as a player would.
class AdvertOverlayScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        scratch = fs::temp_directory_path() / ("tornado-ad-overlay-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "save");
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        ASSERT_TRUE(store.Open((scratch / "save").string()));
        store.SetInt("World_1000Floor_1Level", 25);
        store.Close();
        engine::SingletonRegistry::ResetAll();
    }
    void TearDown() override {
        engine::SingletonRegistry::ResetAll();
        fs::remove_all(scratch);
    }

    // Runs the script to its end and returns one JSON value per output line. It blocks until the
    // child exits, and leaves the exit code and the raw text in the fixture for the assertions.
    std::vector<json> PlayWithOverlay(const std::string& script) {
        const fs::path file = scratch / "script.txt";
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the child reads it.
        std::ofstream(file) << script;
        const fs::path out = scratch / "stdout.txt";
        // Standard error goes to a file of its own, so that its messages do not mix with the JSON
        // lines. The fixed seed keeps the runs alike.
        const std::string command = std::string(TORNADO_BINARY) + " --headless --seed 3 --ads overlay --script " +
                                    file.string() + " --save " + (scratch / "save").string() + " >" + out.string() +
                                    " 2>" + (scratch / "stderr.txt").string();
        const int status = std::system(command.c_str());
        // Stays -1 when the child was ended by a signal, which the check for 0 then catches.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        raw = text.str();
        std::vector<json> lines;
        std::istringstream rows(raw);
        // With exceptions off, a line that is not JSON becomes a discarded value instead of
        // throwing out of the test.
        for (std::string row; std::getline(rows, row);) lines.push_back(json::parse(row, nullptr, false));
        return lines;
    }

    static bool Open(const json& state, const std::string& window) {
        for (const json& name : state["windows"]) {
            if (name == window) return true;
        }
        return false;
    }

    fs::path scratch;
    std::string raw;
    int exitCode = -1;
};

TEST_F(AdvertOverlayScriptTest, TheVideoCoversTheGameRewardsOnlyWhenWatchedAndCoolsDown) {
    const std::vector<json> lines = PlayWithOverlay(
        "wait 1.5\n"
        "tap Win_MainWindow/Root/UpgradePanel/BG/Scroll View/Content/Item_1/btnReset\n"
        "frames 20\n"
        "tap Win_ResetFloorWindow/**/btnReset\n"
        "frames 2\n"
        "text Win_AdOverlayWindow/**/txtCountdown\n"
        // Under the overlay the game takes no tap.
        "tap Win_ResetFloorWindow/**/btnClose\n"
        "frames 2\n"
        "state\n"
        "tap Win_AdOverlayWindow/**/btnClose\n"
        "frames 2\n"
        "state\n"
        // Straight after a video the network has none: the game says so.
        "tap Win_ResetFloorWindow/**/btnReset\n"
        "frames 2\n"
        "state\n"
        "wait 5\n"
        "tap Win_ResetFloorWindow/**/btnReset\n"
        "wait 2.5\n"
        "text Win_AdOverlayWindow/**/txtCountdown\n"
        "wait 1\n"
        "state\n");
    ASSERT_EQ(exitCode, 0) << raw;
    // The script prints six times, in this order: the first countdown, three states, the second
    // countdown and the last state. Adding a "text" or "state" command shifts every index used
    // below.
    ASSERT_EQ(lines.size(), 6u) << raw;

    EXPECT_EQ(lines[0]["text"], "3");
    EXPECT_TRUE(Open(lines[1], "AdOverlayWindow")) << lines[1];
    EXPECT_TRUE(Open(lines[1], "ResetFloorWindow")) << "the tap under the overlay did nothing";

    // Given up: no prestige, the offer still open.
    EXPECT_FALSE(Open(lines[2], "AdOverlayWindow"));
    EXPECT_TRUE(Open(lines[2], "ResetFloorWindow"));
    // The level is still the 25 that SetUp saved.
    EXPECT_EQ(lines[2]["floors"][0], 25);

    // No second overlay opens, because this tap comes two frames after the first video was closed.
    // The script then waits 5 seconds before it tries again.
    EXPECT_FALSE(Open(lines[3], "AdOverlayWindow"));
    EXPECT_TRUE(Open(lines[3], "ZarvoMsgTipWindow")) << "the no-advert tip";

    // Watched to the end: the floor is prestiged and starts again at level 1.
    EXPECT_EQ(lines[4]["text"], "1");
    // The countdown starts at 3, so 2.5 seconds in it shows 1, and the further second of waiting
    // takes it past its end; the overlay closes without a tap.
    EXPECT_FALSE(Open(lines[5], "AdOverlayWindow"));
    EXPECT_FALSE(Open(lines[5], "ResetFloorWindow"));
    EXPECT_EQ(lines[5]["floors"][0], 1);

    // Read from the save the child left behind. Two videos were opened but one was given up, so a
    // count of 1 shows that only the watched one paid.
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    ASSERT_TRUE(store.Open((scratch / "save").string()));
    EXPECT_EQ(store.GetInt("World_1000Floor_1FLOOR_PRESTIGE_LEVEL"), 1) << "rewarded once";
    store.Close();
}

}  // namespace
