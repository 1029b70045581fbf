/*
 * Checks the research rows: what a level costs, who pays for it, how it is stored and what it adds
 * to the floors' income. Each test adds table rows with AddUpgrade, then calls StartWorlds, which
 * builds the UpgradeInfo objects and reads their stored levels, so rows and saved levels have to
 * be in place before it. After that a test sets levels or buys them and reads back costs, summed
 * profits, balances, saved values and messages. Costs depend on the current world and on the cost
 * research, so they are read anew after each change.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "framework/data/RefLanguage.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"

namespace economy::test {
namespace {

using framework::CurrencyMgr;
using framework::LocalSave;
using framework::SendType;

class ResearchTest : public EconomyTest {
protected:
    // Here i is the position among the rows of that type, counted from 0 over all worlds, not the
    // row's Index. A missing type or position throws.
    UpgradeInfo& Info(UpgradeType type, size_t i) { return *UpgradeMgr::Instance().upgradeDic.at(type).at(i); }
};

TEST_F(ResearchTest, CommonCostClimbsByPowersOfTen) {
    AddUpgrade(1, 1000, UpgradeType::Common, ProfitType::ProductPrice, 5, 0.1f, 10, 1.0f);
    AddUpgrade(2, 1001, UpgradeType::Common, ProfitType::ProductPrice, 5, 0.1f, 10, 1.0f);
    StartWorlds();
    UpgradeInfo& info = Info(UpgradeType::Common, 0);
    EXPECT_NEAR(info.GetCost(), 9.3, 1e-5);
    info.SetLv(1);
    EXPECT_NEAR(info.GetCost(), 86.0, 1e-4);
    // The tolerance of 1e4 on 1e10 is one part in a million, which leaves room for rounding.
    EXPECT_NEAR(Info(UpgradeType::Common, 1).GetCost() / 9.3, 1e10, 1e4) << "a world's prices are 10^10 above the last";
}

// The cost is the base plus one step for each level held: 20 + 3 * 10 = 50 at level 3.
TEST_F(ResearchTest, EpicCostIsLinearInDiamonds) {
    AddUpgrade(1, 0, UpgradeType::Epic, ProfitType::ProductPrice, 20, 0.2f, 10, 10.0f);
    StartWorlds();
    UpgradeInfo& info = Info(UpgradeType::Epic, 0);
    EXPECT_DOUBLE_EQ(info.GetCost(), 20.0);
    info.SetLv(3);
    EXPECT_DOUBLE_EQ(info.GetCost(), 50.0);
    CurrencyMgr::Instance().SetGold(1e9);
    EXPECT_FALSE(info.CanUpgrade()) << "paid in diamonds, not gold";
    CurrencyMgr::Instance().SetDiamond(50);
    EXPECT_TRUE(info.CanUpgrade());
    info.Upgrade(false);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 0.0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1e9);
    // The key is the row's Index followed by _UpgradeLv; buying at level 3 stores 4.
    EXPECT_EQ(LocalSave::GetInt("1_UpgradeLv"), 4);
}

TEST_F(ResearchTest, CostResearchDiscountsCommonRowsOnly) {
    AddUpgrade(1, 1000, UpgradeType::Common, ProfitType::ProductPrice, 5, 0.1f, 10, 1.0f);
    AddUpgrade(2, 0, UpgradeType::Common, ProfitType::ResearchCost, 5, 0.05f, 5, 1.0f);
    AddUpgrade(3, 0, UpgradeType::Epic, ProfitType::ConveyorSpeed, 30, 0.1f, 5, 15.0f);
    // Stored before StartWorlds, because the level is read from the save there. Level 5 at 0.05
    // each takes 25% off, so 9.3 becomes 6.975.
    LocalSave::SetInt("2_UpgradeLv", 5);
    StartWorlds();
    EXPECT_NEAR(Info(UpgradeType::Common, 0).GetCost(), 9.3 * 0.75, 1e-5);
    EXPECT_DOUBLE_EQ(Info(UpgradeType::Epic, 0).GetCost(), 30.0);
}

// A damaged or edited save must not push a level past its row: a cost research level of 30
// would make every gold research cost a negative amount, so that buying one adds gold.
TEST_F(ResearchTest, AStoredLevelIsKeptInsideItsRow) {
    struct Case {
        int stored;
        int level;
        bool repaired;
    };
    // The row ends at level 5, so 30 is held at 5 and -3 at 0, each with a warning. 4 and 5 are
    // within the row, the top level included, and are taken silently. Unchecked, level 30 would
    // give a factor of 1 - 0.05 * 30 = -0.5.
    const Case cases[] = {{30, 5, true}, {-3, 0, true}, {4, 4, false}, {5, 5, false}};
    for (const Case& c : cases) {
        engine::SingletonRegistry::ResetAll();
        // The capture has to be renewed after the reset and before StartWorlds, since the repair
        // warning is logged while the stored level is read.
        log = engine::Log::Instance().Capture();
        AddUpgrade(1, 0, UpgradeType::Common, ProfitType::ResearchCost, 5, 0.05f, 5, 1.0f);
        AddUpgrade(2, 1000, UpgradeType::Common, ProfitType::ProductPrice, 5, 0.1f, 10, 1.0f);
        LocalSave::SetInt("1_UpgradeLv", c.stored);
        StartWorlds();
        const UpgradeInfo& cost = Info(UpgradeType::Common, 0);
        EXPECT_EQ(cost.Lv(), c.level) << "stored " << c.stored;
        const std::string repair = "UpgradeInfo: the stored level " + std::to_string(c.stored) +
                                   " under 1_UpgradeLv is out of range; " + std::to_string(c.level) + " is used";
        EXPECT_EQ(log->Contains(engine::LogLevel::Warning, repair), c.repaired) << "stored " << c.stored;
        UpgradeInfo& price = Info(UpgradeType::Common, 1);
        // The discount follows the repaired level: 9.3 * 0.75 = 6.975 for a stored 30, the full
        // 9.3 for a stored -3.
        EXPECT_NEAR(price.GetCost(), 9.3 * (1 - 0.05 * c.level), 1e-5) << "stored " << c.stored;
        CurrencyMgr::Instance().SetGold(100);
        price.Upgrade(false);
        EXPECT_LT(CurrencyMgr::Instance().Gold(), 100.0) << "buying research costs gold; stored " << c.stored;
    }
}

TEST_F(ResearchTest, ARowForEveryWorldIsPricedAsTheCurrentWorlds) {
    StandardTables();
    AddUpgrade(1, 0, UpgradeType::Common, ProfitType::BoostTime, 5, 1.0f, 5, 1.0f);
    WorldMgr& mgr = StartWorlds();
    UpgradeInfo& info = Info(UpgradeType::Common, 0);
    // Prices grow by 10^10 with each world id, counted from 1000. A row with world 0 taken
    // literally would get the exponent 10 * (0 - 1000) = -10000, so the current world's id stands
    // in for it.
    EXPECT_NEAR(info.GetCost(), 9.3, 1e-5) << "not 10^-10000, which would make it free";
    mgr.SetCurrentWorldID(1001);
    EXPECT_NEAR(info.GetCost() / 9.3, 1e10, 1e4);
}

TEST_F(ResearchTest, ProfitCountsTheWorldsRowsAndTheGlobalOnes) {
    StandardTables();
    AddUpgrade(1, 1000, UpgradeType::Common, ProfitType::ProductPrice, 5, 0.1f, 10, 1.0f);
    AddUpgrade(2, 1001, UpgradeType::Common, ProfitType::ProductPrice, 5, 0.2f, 10, 1.0f);
    AddUpgrade(3, 0, UpgradeType::Epic, ProfitType::ProductPrice, 20, 0.5f, 10, 10.0f);
    AddUpgrade(4, 1000, UpgradeType::Common, ProfitType::Efficiency, 5, 1.0f, 10, 1.0f);
    StartWorlds();
    UpgradeMgr& mgr = UpgradeMgr::Instance();
    // Profits are summed as additions to 1, so 0 leaves a price unchanged.
    EXPECT_FLOAT_EQ(mgr.GetProfit(ProfitType::ProductPrice, 1000), 0.0f) << "nothing bought: every factor is 1";
    Info(UpgradeType::Common, 0).SetLv(2);
    Info(UpgradeType::Common, 1).SetLv(3);
    Info(UpgradeType::Epic, 0).SetLv(1);
    // Position 2 is row 4, as the Epic row 3 is in a list of its own. Its Efficiency profit must
    // not enter the ProductPrice sums below.
    Info(UpgradeType::Common, 2).SetLv(1);
    // World 1000 has 2 * 0.1 from its own row and 0.5 from the global one; world 1001 has 3 * 0.2
    // and the same 0.5.
    EXPECT_NEAR(mgr.GetProfit(ProfitType::ProductPrice, 1000), 0.2f + 0.5f, 1e-6);
    EXPECT_NEAR(mgr.GetProfit(ProfitType::ProductPrice, 1001), 0.6f + 0.5f, 1e-6);

    std::vector<UpgradeInfo*> common = mgr.GetTypeList(UpgradeType::Common);
    ASSERT_EQ(common.size(), 2u) << "world 1001's row is hidden in world 1000";
    EXPECT_EQ(common[0]->Row().Index, 1);
    EXPECT_EQ(common[1]->Row().Index, 4);
    EXPECT_EQ(mgr.GetTypeList(UpgradeType::Epic).size(), 1u);

    // The floors pick the profits up: position 1 has ProductPrice 0.7 and Efficiency 1.
    FloorInfo& floor = Floor(1000, 1);
    floor.SetLevel(1);
    // The research levels were set directly, so the floor is refreshed before its gain is read.
    // That gain is 20 * (1 + 0.7) * (1 + 1) = 68.
    floor.RefreshData();
    EXPECT_NEAR(floor.GetGain(), 20 * 1.7 * 2.0, 1e-4);
    FloorInfo& seventh = Floor(1000, 7);
    seventh.SetLevel(1);
    seventh.RefreshData();
    // Only the price factor 1.7 applies here; with the Efficiency factor of 2 the ratio would be
    // 2.
    EXPECT_NEAR(seventh.GetGain() / (1e6 * 20 * 1.7), 1.0, 1e-6) << "positions 7-10 have no floor-group research";
}

TEST_F(ResearchTest, UpgradingPaysStoresAndAnnounces) {
    StandardTables();
    AddUpgrade(1, 1000, UpgradeType::Common, ProfitType::ConveyorSpeed, 5, 0.5f, 2, 1.0f);
    WorldMgr& worlds = StartWorlds();
    MsgRecorder recorder;
    // Listening starts after StartWorlds, so the count covers the purchase alone.
    recorder.Listen({SendType::ResearchRefresh});
    UpgradeInfo& info = Info(UpgradeType::Common, 0);
    CurrencyMgr::Instance().SetGold(10);
    EXPECT_EQ(UpgradeMgr::Instance().GetCanUpgradeCount(), 1);
    EXPECT_FALSE(info.CanFreeUpgradeCount());
    info.Upgrade(false);
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), 10 - 9.3, 1e-5);
    EXPECT_EQ(recorder.Count(SendType::ResearchRefresh), 1u);
    EXPECT_FLOAT_EQ(worlds.speedProfitMul, 1.5f) << "the world manager follows the research";
    // The purchase leaves 0.7 gold, too little for the next level, and the row is not yet at its
    // top level of 2. Both are needed for the free offer: it is absent while the player can pay
    // and again at the top level.
    EXPECT_TRUE(info.CanFreeUpgradeCount()) << "cannot pay: a free level by video is offered";
    info.Upgrade(true);
    EXPECT_TRUE(info.IsMax());
    EXPECT_FLOAT_EQ(info.GetLvProgress(), 1.0f);
    EXPECT_FALSE(info.CanUpgrade());
    EXPECT_FALSE(info.CanFreeUpgradeCount());
    UpgradeMgr::Instance().Reset();
    EXPECT_EQ(info.Lv(), 0);
    // The default of -1 tells a stored 0 from a missing key: Reset writes the zero and does not
    // just drop the entry.
    EXPECT_EQ(LocalSave::GetInt("1_UpgradeLv", -1), 0);
}

TEST_F(ResearchTest, ProfitTextsByType) {
    struct Case {
        ProfitType type;
        float profit;
        int lv;
        std::string text;
    };
    const std::string minute = framework::RefLanguage::GetValue("min");
    // The same 0.125 reads 13% for Efficiency, rounded to a whole number, but 12.5% for FreeCash.
    // Times are the profit multiplied by the level, 0.5 * 3 = 1.5, and a cost reduction carries a
    // minus sign.
    const std::vector<Case> cases = {
        {ProfitType::ProductPrice, 0.1f, 3, "+30%"},   {ProfitType::ConveyorSpeed, 0.05f, 3, "+15%"},
        {ProfitType::Efficiency, 0.125f, 1, "+13%"},   {ProfitType::GoldProduct, 0.5f, 1, "+50%"},
        {ProfitType::BoostTime, 1.0f, 2, "+2 " + minute}, {ProfitType::AutoCollectTime, 0.5f, 3, "+1.5 " + minute},
        {ProfitType::ResearchCost, 0.05f, 5, "-25%"},  {ProfitType::FreeCash, 0.125f, 1, "+12.5%"},
    };
    int index = 1;
    // All rows are of one type and added in order, so list[i] below belongs to cases[i].
    for (const Case& c : cases) AddUpgrade(index++, 0, UpgradeType::Common, c.type, 5, c.profit, 10, 1.0f);
    StartWorlds();
    const auto& list = UpgradeMgr::Instance().upgradeDic.at(UpgradeType::Common);
    for (size_t i = 0; i < cases.size(); ++i) {
        // The rows are still at level 0 here, so the text comes from the level passed in.
        EXPECT_EQ(list[i]->GetProfitStr(cases[i].lv), cases[i].text) << "row " << i + 1;
    }
    list[0]->SetLv(2);
    EXPECT_EQ(list[0]->GetProfitStr(), "+20%") << "0 stands for the current level";
}

}  // namespace
}  // namespace economy::test
