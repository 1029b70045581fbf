#include <gtest/gtest.h>

#include <cmath>

#include "EconomyFixture.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"

namespace economy::test {
namespace {

using framework::LocalSave;
using framework::SendType;

using FloorFormulaTest = EconomyTest;

TEST_F(FloorFormulaTest, GainFollowsFloorAndLevel) {
    StandardTables();
    StartWorlds();
    FloorInfo& first = Floor(1000, 1);
    first.SetLevel(1);
    EXPECT_DOUBLE_EQ(first.GetGain(), 20.0);
    FloorInfo& third = Floor(1000, 3);
    third.SetLevel(4);
    EXPECT_DOUBLE_EQ(third.GetGain(), 6200.0);
    EXPECT_DOUBLE_EQ(Floor(1000, 5).GetGain(), 0.0) << "a floor not bought earns nothing";
}

TEST_F(FloorFormulaTest, UnlockCostUsesThePrecedingRowsGrindRate) {
    for (int g : {1, 2, 5}) {
        engine::SingletonRegistry::ResetAll();
        StandardTables();
        AddFloor(1, 1000, g, 1);  // only the first row's rate changes
        StartWorlds();
        EXPECT_DOUBLE_EQ(Floor(1000, 2).GetUnlockCost(), 1000.0 * 2 * (3 * g + 1)) << "g=" << g;
    }
    EXPECT_DOUBLE_EQ(Floor(1000, 1).GetUnlockCost(), 0.0) << "the very first floor is free";
    // World 1001's first floor follows the last row of theme 1000 (key 10), at 10^12.
    EXPECT_DOUBLE_EQ(World(1001).GetUnlockWorldPrice(), 1e12 * 2 * 4);
}

TEST_F(FloorFormulaTest, AMissingPrecedingRowMakesTheUnlockFreeAndIsLogged) {
    AddFloor(1, 1000, 1, 1);
    AddFloor(3, 1000, 1, 3);  // row 2 is missing
    AddWorld(1000);
    StartWorlds();
    EXPECT_DOUBLE_EQ(Floor(1000, 3).GetUnlockCost(), 0.0);
    EXPECT_TRUE(log->Contains("error RefFloor key:2"));
}

TEST_F(FloorFormulaTest, UpgradeCostAndPrestigeMultiplyByFour) {
    for (int g : {1, 3}) {
        engine::SingletonRegistry::ResetAll();
        StandardTables(g);
        StartWorlds();
        FloorInfo& floor = Floor(1000, 1);
        floor.SetLevel(3);
        floor.RefreshData();
        EXPECT_DOUBLE_EQ(floor.GetUpgradeCost(), 360.0 * g);
        const double gain = floor.GetGain();
        floor.SetPrestigeLv(1);
        floor.RefreshData();
        EXPECT_DOUBLE_EQ(floor.GetUpgradeCost(), 4 * 360.0 * g);
        EXPECT_DOUBLE_EQ(floor.GetGain(), 4 * gain);
        EXPECT_DOUBLE_EQ(floor.GetPrestigeProfit(2), 16.0);
    }
}

TEST_F(FloorFormulaTest, PerSecondIncomeIsGainTimesSpeedOverTwo) {
    StandardTables();
    AddProduct(1, 0.8f);
    StartWorlds();
    FloorInfo& floor = Floor(1000, 1);
    EXPECT_DOUBLE_EQ(floor.GetPerSecondIncome(), 0.0) << "never reached level 1: no cycle time yet";
    EXPECT_FLOAT_EQ(floor.productTime, 0.0f);
    EXPECT_FLOAT_EQ(floor.GetSpeed(), FloorInfo::BASE_SPEED);
    EXPECT_FLOAT_EQ(floor.productTime, 0.0f) << "level 0 leaves the cycle time alone";
    floor.SetLevel(1);
    floor.RefreshData();
    EXPECT_FLOAT_EQ(floor.productTime, 2.5f);
    EXPECT_NEAR(floor.GetPerSecondIncome(), 20 * 0.8 / 2, 1e-6);
}

TEST_F(FloorFormulaTest, AMissingProductRowGivesTheBaseSpeedAndIsLogged) {
    StandardTables();
    StartWorlds();
    FloorInfo& floor = Floor(1000, 1);
    floor.SetLevel(26 - 1);
    framework::RefCache<framework::RefProduct>::Instance().map = {};  // no rows at all
    EXPECT_FLOAT_EQ(floor.GetSpeed(), 0.55f);
    EXPECT_FLOAT_EQ(floor.productTime, 2.0f / 0.55f);
    EXPECT_TRUE(log->Contains("error RefProduct key:25"));
}

TEST_F(FloorFormulaTest, StarsAndStarProgressByLevel) {
    StandardTables();
    StartWorlds();
    FloorInfo& floor = Floor(1000, 1);
    struct Case {
        int level;
        int stars;
        float progress;
    };
    for (const Case& c : {Case{0, 0, 0.0f}, Case{1, 1, 0.2f}, Case{4, 1, 0.8f}, Case{5, 2, 0.0f}, Case{14, 3, 0.8f},
                          Case{15, 4, 0.0f}, Case{16, 4, 0.1f}, Case{20, 4, 0.5f}, Case{24, 4, 0.9f}, Case{25, 5, 1.0f}}) {
        floor.SetLevel(c.level);
        EXPECT_EQ(floor.GetShowStep(), c.stars) << "level " << c.level;
        EXPECT_NEAR(floor.GetStepProgress(), c.progress, 1e-6) << "level " << c.level;
    }
    floor.SetLevel(12);
    floor.SetLiftBan(false);
    EXPECT_EQ(floor.GetShowStep(), 0) << "a blocked floor shows no stars";
    EXPECT_FLOAT_EQ(floor.GetStepProgress(), 0.0f);
}

TEST_F(FloorFormulaTest, GlobalNumbersPositionsIconsAndKeys) {
    StandardTables(1, 1004);
    StartWorlds();
    const FloorInfo& tenth = Floor(1001, 20);
    EXPECT_EQ(tenth.FloorID, 20);
    EXPECT_EQ(tenth.Position(), 10);
    EXPECT_EQ(Floor(1003, 1).FloorID, 31);
    EXPECT_EQ(Floor(1004, 14).GetIcon(), "1001_4");
    EXPECT_EQ(Floor(1001, 12).GetSaveKey("Level"), "World_1001Floor_12Level");
    EXPECT_TRUE(LocalSave::HasKey("World_1001Floor_12Level")) << "written as 0 at construction";
    EXPECT_EQ(LocalSave::GetInt("World_1001Floor_12Level", -1), 0);
}

TEST_F(FloorFormulaTest, CanUpgradeNeedsGoldAWorkingFloorAndPrestigesLeft) {
    StandardTables();
    StartWorlds();
    FloorInfo& floor = Floor(1000, 1);
    floor.SetLevel(3);
    floor.RefreshData();
    framework::CurrencyMgr::Instance().SetGold(359);
    EXPECT_FALSE(floor.CanUpgrade());
    framework::CurrencyMgr::Instance().SetGold(360);
    EXPECT_TRUE(floor.CanUpgrade());
    floor.SetLiftBan(false);
    EXPECT_FALSE(floor.CanUpgrade());
    floor.SetLiftBan(true);
    floor.SetPrestigeLv(1);  // position 1 allows one prestige
    EXPECT_TRUE(floor.IsPrestigeMax());
    EXPECT_FALSE(floor.CanUpgrade()) << "all prestiges used: never counts";
}

TEST_F(FloorFormulaTest, ADamagedStoredLevelIsKeptInRange) {
    StandardTables();
    LocalSave::SetInt("World_1000Floor_1Level", 900);
    LocalSave::SetString("World_1000Floor_2Level", "lots");
    StartWorlds();
    EXPECT_EQ(Floor(1000, 1).Level(), 25);
    EXPECT_EQ(Floor(1000, 2).Level(), 0);
    EXPECT_TRUE(std::isfinite(World(1000).FloorsPerSecondIncome));
}

// A floor allows as many prestiges as its position; a stored count beyond that (a damaged or
// edited save) would multiply the income by 4^600, which is infinite.
TEST_F(FloorFormulaTest, ADamagedStoredPrestigeIsKeptToTheFloorsLimit) {
    struct Case {
        int floorKey;
        int stored;
        int prestige;
        bool repaired;
    };
    const Case cases[] = {{1, 600, 1, true}, {1, -2, 0, true}, {3, 3, 3, false}, {3, 4, 3, true}, {3, 2, 2, false}};
    for (const Case& c : cases) {
        engine::SingletonRegistry::ResetAll();
        log = engine::Log::Instance().Capture();
        StandardTables();
        const std::string key = "World_1000Floor_" + std::to_string(c.floorKey) + "FLOOR_PRESTIGE_LEVEL";
        LocalSave::SetInt("World_1000Floor_" + std::to_string(c.floorKey) + "Level", 1);
        LocalSave::SetInt(key, c.stored);
        StartWorlds();
        const FloorInfo& floor = Floor(1000, c.floorKey);
        EXPECT_EQ(floor.PrestigeLv(), c.prestige) << key << " = " << c.stored;
        const std::string repair = "FloorInfo: the stored prestige " + std::to_string(c.stored) + " under " + key +
                                   " is out of range; " + std::to_string(c.prestige) + " is used";
        EXPECT_EQ(log->Contains(engine::LogLevel::Warning, repair), c.repaired) << key << " = " << c.stored;
        const double levelOneGain = std::pow(10.0, c.floorKey - 1) * 20;
        EXPECT_DOUBLE_EQ(floor.GetGain(), levelOneGain * std::pow(4.0, c.prestige)) << key << " = " << c.stored;
        EXPECT_TRUE(std::isfinite(WorldMgr::Instance().FactorysPerSecondIncome()));
    }
}

}  // namespace
}  // namespace economy::test
