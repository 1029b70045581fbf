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

#include "engine/store/KeyValueStore.h"
#include "support/FreshEngineTest.h"

namespace {

namespace fs = std::filesystem;

// The game run twice on one save folder goes on from where the first run stopped: the floor
// bought before, and the gold it earned. The first state is taken as the city opens, before
// its first payment (two seconds of play).
class HeadlessContinueTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        scratch = fs::temp_directory_path() / ("tornado-econ-continue-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "save");
        std::ofstream(scratch / "play.txt") << "wait 1.5\nstate\nwait 10\nstate\n";
    }
    void TearDown() override {
        fs::remove_all(scratch);
        FreshEngineTest::TearDown();
    }

    std::vector<nlohmann::json> Run() {
        tornado::test::GameRun run = tornado::test::PlayHeadless(scratch / "play.txt", scratch / "save", scratch, 5);
        EXPECT_EQ(run.exitCode, 0) << run.rawOutput;
        return std::move(run.lines);
    }

    fs::path scratch;
};

TEST_F(HeadlessContinueTest, ASecondRunContinuesTheFirst) {
    {
        // A save in which the first floor has been bought.
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        ASSERT_TRUE(store.Open((scratch / "save").string()));
        store.SetInt("World_1000Floor_1Level", 1);
        store.Close();
    }
    const std::vector<nlohmann::json> first = Run();
    ASSERT_EQ(first.size(), 2u);
    const double earned = first[1]["gold"].get<double>();
    EXPECT_GT(earned, 0.0) << "the bought floor paid";
    EXPECT_EQ(first[1]["floors"][0], 1);
    EXPECT_EQ(first[1]["floors"].size(), 10u);

    const std::vector<nlohmann::json> second = Run();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_DOUBLE_EQ(second[0]["gold"].get<double>(), earned) << "the gold of the first run is there";
    EXPECT_GT(second[1]["gold"].get<double>(), earned) << "and grows on";
    EXPECT_EQ(second[1]["floors"][0], 1);
    EXPECT_EQ(second[1]["world"], 1000);
}

}  // namespace
