/*
 * Plays a short game, rebuilds three managers over the same save and checks that levels, prestige,
 * bans, the boss flag, research, restart level and current world come back. The first half only
 * changes state, the second half reads it through the rebuilt managers. No table is filled again
 * in between.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "economy/ResetWorldMgr.h"
#include "support/RestartManager.h"

namespace economy::test {
namespace {

using engine::test::RestartManager;

using RestartTest = EconomyTest;

// Every stored value of the economy is read back by a fresh start over the same save.
TEST_F(RestartTest, EveryStoredValueComesBack) {
    StandardTables();
    AddUpgrade(7, 1000, UpgradeType::Common, ProfitType::ProductPrice, 5, 0.1f, 10, 1.0f);
    WorldMgr& before = StartWorlds();
    ResetWorldMgr::Instance().Init();
    Floor(1000, 1).OnUnlockFinish();
    Floor(1000, 1).SetLevel(25);
    // Prestige trades the 25 levels for one prestige step, so the save has to hold level 1 and
    // prestige 1.
    Floor(1000, 1).PrestigeUpgrade();
    Floor(1000, 2).OnUnlockFinish();  // blocked, boss waiting
    World(1001).WorldUnlock();
    UpgradeMgr::Instance().upgradeDic.at(UpgradeType::Common)[0]->Upgrade(true);
    ResetWorldMgr::Instance().SetResetWorldLevel(3);
    before.ChangeWorld(1001);

    // WorldMgr is rebuilt last, because the income checked at the end includes the research
    // factor, 1 + 0.1 × 1 = 1.1 for one level.
    RestartManager<UpgradeMgr>();
    RestartManager<ResetWorldMgr>();
    WorldMgr& after = RestartManager<WorldMgr>();
    EXPECT_EQ(after.currentWorldID(), 1001);
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 3);
    EXPECT_EQ(UpgradeMgr::Instance().upgradeDic.at(UpgradeType::Common)[0]->Lv(), 1);
    const FloorInfo& first = Floor(1000, 1);
    EXPECT_EQ(first.Level(), 1);
    EXPECT_EQ(first.PrestigeLv(), 1);
    EXPECT_TRUE(first.LiftBan());
    EXPECT_EQ(first.state, FloorState::Unlock);
    const FloorInfo& second = Floor(1000, 2);
    EXPECT_EQ(second.Level(), 1);
    EXPECT_FALSE(second.LiftBan());
    EXPECT_TRUE(World(1000).HasBoss());
    EXPECT_TRUE(World(1001).IsUnlock());
    EXPECT_EQ(Floor(1001, 11).Level(), 1);
    EXPECT_FALSE(World(1002).IsUnlock());
    EXPECT_EQ(Floor(1000, 3).state, FloorState::Lock) << "still waiting for the boss";
    // Prestige and research multiply the income after the restart as before: 4 × 1.1 × 20 / 2.
    EXPECT_NEAR(World(1000).FloorsPerSecondIncome, 4 * 1.1 * 10, 1e-4);
}

}  // namespace
}  // namespace economy::test
