#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/MiniGameRunTest.h"

namespace {

using nlohmann::json;

// The real game, headless, through a mini-game that is played: the stick steers the tornado
// into the arena's buildings, and the stage it reached decides the reward paid in the city.
class MiniGameArenaScriptTest : public tornado::test::MiniGameRunTest {
protected:
    static int Percent(const json& line) { return std::stoi(line["text"].get<std::string>()); }
};

TEST_F(MiniGameArenaScriptTest, SteeringIntoTheArenaTearsBuildingsDownAndTheStageReachedPaysMore) {
    CraftSave();
    const tornado::test::GameRun run = tornado::test::PlayHeadless(tornado::test::TestScript("minigame_arena.txt"),
                                                                   scratch / "save", scratch, 1);
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 9u) << run.rawOutput;

    EXPECT_EQ(run.lines[0]["state"], "Main");
    EXPECT_EQ(run.lines[1]["state"], "TornadoGame");
    EXPECT_EQ(run.lines[1]["windows"], json::array({"TornadoWindow"}));
    EXPECT_EQ(Percent(run.lines[2]), 0) << "the arena stands at the start";
    const int torn = Percent(run.lines[3]);
    // Four buildings are 5 % of the largest of the first arenas: the tornado has grown a stage.
    EXPECT_GE(torn, 5) << run.rawOutput;

    const json& over = run.lines[4];
    EXPECT_EQ(over["state"], "TornadoGame");
    EXPECT_TRUE(HasWindow(over, "OverWindow")) << "the time ran out";
    EXPECT_EQ(Percent(run.lines[5]), torn) << "the result shows the arena's progress";
    EXPECT_NE(run.lines[6]["text"], "100") << "a second stage pays more than the base reward";

    const double paid = run.lines[7]["gold"].get<double>() - over["gold"].get<double>();
    EXPECT_GT(paid, 100.0) << run.rawOutput;

    const json& back = run.lines[8];
    EXPECT_EQ(back["state"], "Main");
    EXPECT_TRUE(HasWindow(back, "MainWindow")) << back.dump();
    EXPECT_FALSE(HasWindow(back, "TornadoWindow"));
}

}  // namespace
