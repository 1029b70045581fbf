#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "engine/store/KeyValueStore.h"

namespace {

using nlohmann::json;

// The real game, headless: a player with the first floor's earnings opens the research window
// from the main window, scrolls to the research of floors 1-3 and buys its first level.
class ResearchScriptTest : public tornado::test::ScriptRunTest {};

TEST_F(ResearchScriptTest, ATapOnARowsUpgradeButtonBuysOneLevelThatIsStored) {
    const tornado::test::GameRun run =
        tornado::test::PlayHeadless(tornado::test::TestScript("research_buy.txt"), scratch / "save", scratch);
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 5u) << run.rawOutput;

    EXPECT_EQ(run.lines[0]["text"], "Efficiency");
    EXPECT_EQ(run.lines[1]["text"], "LV 0");
    const json& before = run.lines[2];
    EXPECT_NE(std::find(before["windows"].begin(), before["windows"].end(), "UpgradeWindow"), before["windows"].end())
        << before.dump();

    // Bought: the row reads the new level and the price left the gold (the first level of
    // this research costs 93, and no income falls within the few frames between).
    EXPECT_EQ(run.lines[3]["text"], "LV 1");
    const json& after = run.lines[4];
    EXPECT_NEAR(before["gold"].get<double>() - after["gold"].get<double>(), 93.0, 0.01) << after.dump();

    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    ASSERT_TRUE(store.Open((scratch / "save").string()));
    const int level = store.GetInt("6_UpgradeLv", 0);
    store.Close();
    EXPECT_EQ(level, 1);
}

}  // namespace
