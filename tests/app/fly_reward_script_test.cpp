/*
 * Writes a short script into the scratch folder, plays it through the game and checks the lines
 * the run prints, in order. The gold read before the offer is opened is the base against which the
 * payout is measured at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "engine/Singleton.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The real game, headless: the first floor's income brings the flying reward a minute later, a
// tap on it opens its offer, and the video (answered at once in a script) pays it.
using FlyRewardScriptTest = tornado::test::ScriptRunTest;

TEST_F(FlyRewardScriptTest, TheFlyingRewardOpensItsOfferAndTheVideoPaysFiveMinutesOfIncome) {
    const fs::path script = scratch / "fly_reward.txt";
    // Of the twelve script lines only the three "state" and two "text" lines print, which gives
    // the five output lines checked below. Index 0 is therefore the state before the tap on the
    // flying reward, and index 4 the state after collecting.
    std::ofstream(script) << "wait 1.5\n"
                             "tap Win_MainWindow/Root/UpgradePanel/BG/Scroll View/Content/Item_1/btnUnlock\n"
                             "wait 61\n"
                             "state\n"
                             "tap Win_MainWindow/Root/FlyReward/Button\n"
                             "frames 3\n"
                             "state\n"
                             "text Win_FlyRewardWindow/Root/BG/title\n"
                             "text Win_FlyRewardWindow/Root/BG/BG/txtCount (1)\n"
                             "tap Win_FlyRewardWindow/Root/BG/btnCollect\n"
                             "frames 3\n"
                             "state\n";
    const tornado::test::GameRun run = tornado::test::PlayHeadless(script, scratch / "save", scratch, 1);
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 5u) << run.rawOutput;

    const double before = run.lines[0]["gold"];
    EXPECT_EQ(run.lines[0]["windows"], json::array({"TopDataWindow", "MainWindow"}));
    EXPECT_EQ(run.lines[1]["windows"], json::array({"TopDataWindow", "MainWindow", "FlyRewardWindow"}));
    EXPECT_EQ(run.lines[2]["text"], "Free Cash");
    EXPECT_EQ(run.lines[3]["text"], "2.09K") << "300 s of the first floor's 7 gold a second";
    EXPECT_EQ(run.lines[4]["windows"], json::array({"TopDataWindow", "MainWindow"}));
    // The label is a shortened figure, so the exact payout, 300 * 7 = 2100, is checked on the gold
    // itself. The tight tolerance also means that no other income may land between the two
    // readings.
    EXPECT_NEAR(static_cast<double>(run.lines[4]["gold"]) - before, 2100, 1e-3);
}

}  // namespace
