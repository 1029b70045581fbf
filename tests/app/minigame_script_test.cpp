#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/MiniGameRunTest.h"

namespace {

using nlohmann::json;

// The real game, headless, through a whole mini-game: the city's button, the selection, the
// loading into the game, the stick, the countdown, the result and the way back.
class MiniGameScriptTest : public tornado::test::MiniGameRunTest {};

TEST_F(MiniGameScriptTest, TwoStarsBuyAGameThatRunsOutOfTimeAndPaysItsRewardInTheCity) {
    CraftSave();
    const tornado::test::GameRun run =
        tornado::test::PlayHeadless(tornado::test::TestScript("minigame_play.txt"), scratch / "save", scratch, 3);
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 9u) << run.rawOutput;

    EXPECT_EQ(run.lines[0]["state"], "Main");
    EXPECT_EQ(run.lines[0]["floors"][4], 10);
    EXPECT_TRUE(HasWindow(run.lines[1], "TornadoGameWindow")) << run.lines[1].dump();

    const json& playing = run.lines[2];
    EXPECT_EQ(playing["state"], "TornadoGame");
    EXPECT_EQ(playing["windows"], json::array({"TornadoWindow"}));
    EXPECT_EQ(run.lines[3]["text"], "Drag to move the tornado") << "the hint waits for the first touch";
    // The tap on the stick's knob needs it shown: the drag brought it up.
    const std::string limit = run.lines[4]["text"];
    // Five floors offer the games that open at 1, 1, 3 and 5 floors as regular cards.
    EXPECT_TRUE(limit == "01:00" || limit == "01:10" || limit == "01:15")
        << limit << ": a regular game of the first floors";

    const json& over = run.lines[5];
    EXPECT_EQ(over["state"], "TornadoGame");
    EXPECT_TRUE(HasWindow(over, "OverWindow")) << over.dump();
    EXPECT_EQ(run.lines[6]["text"], "100") << "stage 1 earns the base reward";

    const json& paid = run.lines[7];
    EXPECT_NEAR(paid["gold"].get<double>() - over["gold"].get<double>(), 100.0, 1e-6) << run.rawOutput;

    const json& back = run.lines[8];
    EXPECT_EQ(back["state"], "Main");
    EXPECT_TRUE(HasWindow(back, "MainWindow")) << back.dump();
    EXPECT_FALSE(HasWindow(back, "OverWindow"));

    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    ASSERT_TRUE(store.Open((scratch / "save").string()));
    EXPECT_EQ(store.GetInt("MINIGAME_STAR", -1), 0) << "the game took its stars";
    EXPECT_EQ(store.GetInt("MINIGAME_COUNT", -1), 1);
    store.Close();
}

}  // namespace
