#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

namespace {

using nlohmann::json;

// The real game, headless: the first floor bought, the random gift's button 130 s later, its
// window, and the plain collect paying the gift the window showed.
using GiftScriptTest = tornado::test::ScriptRunTest;

TEST_F(GiftScriptTest, TheFirstRandomGiftShowsAfter130SecondsAndItsWindowPaysIt) {
    const tornado::test::GameRun run =
        tornado::test::PlayHeadless(tornado::test::TestScript("gift_random_gift.txt"), scratch / "save", scratch, 1);
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 6u) << run.rawOutput;
    for (const json& line : run.lines) ASSERT_FALSE(line.contains("error")) << line.dump();

    EXPECT_EQ(run.lines[0]["windows"], json::array({"TopDataWindow", "MainWindow"}));
    EXPECT_EQ(run.lines[1]["windows"], json::array({"TopDataWindow", "MainWindow", "TipGiftWindow"}));
    EXPECT_EQ(run.lines[2]["text"], "RANDOM GIFT");
    // 10 to 29 s of the first floor's 7 gold a second, times 0.3.
    const double reward = std::stod(run.lines[3]["text"].get<std::string>());
    EXPECT_GE(reward, 21);
    EXPECT_LE(reward, 61);
    EXPECT_EQ(run.lines[5]["windows"], json::array({"TopDataWindow", "MainWindow"}));
    // The window shows whole gold; the gift pays the exact amount.
    EXPECT_NEAR(static_cast<double>(run.lines[5]["gold"]) - static_cast<double>(run.lines[4]["gold"]), reward, 0.5);
}

}  // namespace
