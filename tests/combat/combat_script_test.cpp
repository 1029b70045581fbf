#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The real game, headless, from a fresh save: the script only taps and waits, as a player would,
// through the floor panel, the strengthen panel and the stage window.
class CombatScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("tornado-combat-script-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    std::vector<json> Play(const std::string& script, int& exitCode) {
        const tornado::test::GameRun run =
            tornado::test::PlayHeadless(tornado::test::TestScript(script), scratch / "save", scratch);
        exitCode = run.exitCode;
        raw = run.rawOutput;
        std::vector<json> states;
        for (const json& line : run.lines) {
            if (line.contains("state")) states.push_back(line);
        }
        return states;
    }

    fs::path scratch;
    std::string raw;
};

// States: the start, then per floor 2 to 4 its purchase (boss standing) and the boss beaten
// (stage window open), then the end.
TEST_F(CombatScriptTest, AFreshSaveReachesFourFloorsWithTheirBossesBeaten) {
    int exitCode = -1;
    const std::vector<json> states = Play("combat_four_bosses.txt", exitCode);
    ASSERT_EQ(exitCode, 0) << raw;
    ASSERT_EQ(states.size(), 8u) << raw;
    EXPECT_TRUE(states[0]["boss"].is_null());
    int lastFightLevel = 1;
    for (int floor = 2; floor <= 4; ++floor) {
        const json& bought = states[static_cast<size_t>(2 * floor - 3)];
        const json& beaten = states[static_cast<size_t>(2 * floor - 2)];
        ASSERT_TRUE(bought["boss"].is_object()) << "floor " << floor << "\n" << raw;
        EXPECT_EQ(bought["boss"]["index"], floor);
        EXPECT_EQ(bought["boss"]["hp"], bought["boss"]["maxHp"]);
        EXPECT_EQ(bought["floors"][floor - 1], 1);
        EXPECT_GE(bought["boss"]["fightLevel"].get<int>(), lastFightLevel);
        lastFightLevel = bought["boss"]["fightLevel"].get<int>();
        EXPECT_TRUE(beaten["boss"].is_null()) << "floor " << floor;
        const json& windows = beaten["windows"];
        EXPECT_NE(std::find(windows.begin(), windows.end(), "GameOverWindow"), windows.end()) << "floor " << floor;
    }
    const json& end = states[7];
    EXPECT_TRUE(end["boss"].is_null());
    EXPECT_EQ(end["floors"][3], 1);
    EXPECT_EQ(end["floors"][4], 0);
    EXPECT_EQ(std::find(end["windows"].begin(), end["windows"].end(), "GameOverWindow"), end["windows"].end());
}

}  // namespace
