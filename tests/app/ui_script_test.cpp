#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "engine/Singleton.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The real game, headless, playing the floor panel the way a player does: the script taps the
// rows' buttons by their paths in the main window.
class FloorPanelScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("tornado-floor-script-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override {
        engine::SingletonRegistry::ResetAll();
        fs::remove_all(scratch);
    }

    std::vector<json> Play(const std::string& script, int& exitCode) {
        tornado::test::GameRun run =
            tornado::test::PlayHeadless(tornado::test::TestScript(script), scratch / "save", scratch);
        exitCode = run.exitCode;
        raw = run.rawOutput;
        return std::move(run.lines);
    }

    fs::path scratch;
    std::string raw;
};

TEST_F(FloorPanelScriptTest, TheFreeFloorIsUpgradedUntilTheSecondIsBoughtAndItsBossBlocksIt) {
    int exitCode = -1;
    const std::vector<json> lines = Play("buy_first_floors.txt", exitCode);
    ASSERT_EQ(exitCode, 0) << raw;
    ASSERT_EQ(lines.size(), 6u) << raw;

    // The free floor: bought for nothing, one star, one diamond; its first upgrade costs 120.
    EXPECT_EQ(lines[0]["floors"], json::array({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lines[0]["gold"], 0.0);
    EXPECT_EQ(lines[0]["diamonds"], 1.0);
    EXPECT_EQ(lines[1]["text"], "120");

    // Nine upgrades later (stars at levels 5 and 10) the income has paid for the second floor.
    const json& ready = lines[2];
    EXPECT_EQ(ready["floors"], json::array({10, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ready["diamonds"], 3.0);
    EXPECT_GE(ready["gold"].get<double>(), 8000.0);
    EXPECT_EQ(lines[3]["text"], "8K");

    // Bought: exactly its price is gone, and the row's "blocked" button explains why it waits.
    const json& bought = lines[4];
    EXPECT_EQ(bought["floors"], json::array({10, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(bought["gold"].get<double>(), ready["gold"].get<double>() - 8000.0, 1e-6);
    EXPECT_EQ(lines[5]["text"], "Upgrade your tornado to beat the boss!");

    // What the save holds afterwards.
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    ASSERT_TRUE(store.Open((scratch / "save").string()));
    EXPECT_EQ(store.GetInt("World_1000Floor_1Level"), 10);
    EXPECT_EQ(store.GetInt("World_1000Floor_2Level"), 1);
    EXPECT_EQ(store.GetInt("World_1000Floor_2LiftBan", -1), 0) << "the new floor waits for its boss";
    EXPECT_EQ(store.GetInt("World_1000_HasBoss", -1), 1);
    EXPECT_EQ(store.GetString("Diamond"), "3");
    EXPECT_NEAR(std::stod(store.GetString("Gold", "0")), bought["gold"].get<double>(), 1e-6);
    store.Close();
}

}  // namespace
