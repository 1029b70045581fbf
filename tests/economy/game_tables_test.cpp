#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "EconomyFixture.h"
#include "engine/resources/Resources.h"
#include "framework/data/RefDataMgr.h"
#include "support/TestAssets.h"

namespace economy::test {
namespace {

namespace fs = std::filesystem;
using tornado::test::kGameAssets;

class GameTablesTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Resources::Instance().SetRoot(kGameAssets);
        for (const char* table : {"floor", "product", "world", "upgrade", "language"}) {
            framework::RefDataMgr::Instance().LoadTable(table);
        }
    }
};

TEST_F(GameTablesTest, FloorKeysAreUniqueAndEndInTheirPosition) {
    const auto& floors = framework::RefFloor::cacheMap();
    ASSERT_EQ(floors.size(), 30u);
    std::set<int> themes;
    for (const auto& entry : floors) {
        const framework::RefFloor& row = entry.value;
        EXPECT_EQ(row.FloorID % 10, row.Index % 10) << "row " << row.FloorID;
        EXPECT_GE(row.GrindRate, 1) << "row " << row.FloorID;
        EXPECT_FALSE(row.Desc.empty());
        themes.insert(row.WorldID);
    }
    EXPECT_EQ(themes, (std::set<int>{1000, 1001, 1002}));
}

TEST_F(GameTablesTest, EveryLevelHasASpeedAndEveryWorldARow) {
    for (int lv = 1; lv <= 25; ++lv) {
        const framework::RefProduct* row = framework::RefProduct::GetRef(lv);
        ASSERT_NE(row, nullptr) << "level " << lv;
        EXPECT_GT(row->Speed, 0.0f);
    }
    const auto& worlds = framework::RefWorld::cacheMap();
    ASSERT_EQ(worlds.size(), 27u);
    int expected = 1000;
    for (const auto& entry : worlds) {
        EXPECT_EQ(entry.key, expected);
        EXPECT_EQ(entry.value.Prefab, "World_" + std::to_string((expected - 1000) % 3 + 1));
        EXPECT_GT(entry.value.CameraHeight, 0.0f);
        EXPECT_FALSE(entry.value.WorldName.empty());
        ++expected;
    }
    EXPECT_TRUE(log->Contains("LoadTable:<upgrade> end !!!"));
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "upgrade")) << "every research row parses";
}

TEST_F(GameTablesTest, TheFirstUpgradeIsAffordableWithinTwentySeconds) {
    StartWorlds();
    FloorInfo& first = Floor(1000, 1);
    first.OnUnlockFinish();
    const double seconds = first.GetUpgradeCost() / World(1000).FloorsPerSecondIncome;
    EXPECT_LE(seconds, 20.0);
    EXPECT_GE(seconds, 5.0) << "not so cheap that it means nothing";
}

TEST_F(GameTablesTest, EveryWorldHasResearchAndTheGlobalRowsAreNotFree) {
    WorldMgr& worlds = StartWorlds();
    for (int id : {1000, 1013, 1026}) {
        worlds.SetCurrentWorldID(id);
        const std::vector<UpgradeInfo*> common = UpgradeMgr::Instance().GetTypeList(UpgradeType::Common);
        EXPECT_GE(common.size(), 4u) << "world " << id;
        for (const UpgradeInfo* info : common) EXPECT_GT(info->GetCost(), 0.0) << "row " << info->Row().Index;
    }
    EXPECT_FALSE(UpgradeMgr::Instance().GetTypeList(UpgradeType::Epic).empty());
}

}  // namespace
}  // namespace economy::test
