#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "engine/Singleton.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The real game, headless: the main window's shop button opens the shop, the first diamond
// pack's buy button goes to the store (which approves at once in a script), and the waiting
// window's OK leaves the diamonds and their tip.
using ShopScriptTest = tornado::test::ScriptRunTest;

TEST_F(ShopScriptTest, ADiamondPackBoughtFromTheShopArrivesAfterTheWaitingWindow) {
    const fs::path script = scratch / "shop.txt";
    std::ofstream(script) << "wait 1.5\n"
                             "state\n"
                             "tap Win_MainWindow/**/BtnShop\n"
                             "wait 1\n"
                             "state\n"
                             "tap Win_ShopWindow/**/IAP/**/btnBuy\n"
                             "frames 3\n"
                             "text Win_IAPWaitWindow/BG/txtDesc\n"
                             "tap Win_IAPWaitWindow/BG/btnClose\n"
                             "frames 3\n"
                             "state\n"
                             "text Win_ZarvoMsgTipWindow/**/txtTitle\n";
    const tornado::test::GameRun run = tornado::test::PlayHeadless(script, scratch / "save", scratch, 1);
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 5u) << run.rawOutput;

    EXPECT_EQ(run.lines[0]["diamonds"], 0.0);
    EXPECT_EQ(run.lines[1]["windows"], json::array({"TopDataWindow", "MainWindow", "ShopWindow"}));
    EXPECT_EQ(run.lines[2]["text"], "Purchase Success");
    EXPECT_EQ(run.lines[3]["windows"], json::array({"TopDataWindow", "MainWindow", "ShopWindow", "ZarvoMsgTipWindow"}));
    EXPECT_EQ(run.lines[3]["diamonds"], 200.0);
    EXPECT_EQ(run.lines[4]["text"], "Get 200 Diamond!");
}

}  // namespace
