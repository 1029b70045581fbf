#include <gtest/gtest.h>

#include "city/CityFixture.h"
#include "city/absorb/ItemMoveMgr.h"
#include "city/absorb/ItemMoveProxy.h"
#include "city/layout/ItemMgr.h"

namespace city::test {
namespace {

using framework::Send;
using framework::SendType;

// The view of world 1000 built from the game's own city model.
class WorldViewTest : public CityTest {
protected:
    WorldView& Build(int floors, int level = 1) {
        BuyFloors(floors, level);
        WorldViewMgr::Instance().Init();
        WorldView* view = WorldViewMgr::Instance().currentWorldView;
        EXPECT_NE(view, nullptr);
        return *view;
    }
};

TEST_F(WorldViewTest, TheTornadoGroupMatchesTheFloorsBoughtAndOnlyTheTopThreeSpawn) {
    WorldView& view = Build(5);
    ASSERT_NE(view.tornadoView, nullptr);
    EXPECT_EQ(view.tornadoView->level, 5);
    EXPECT_EQ(view.tornadoView->effectDistance, 25);
    EXPECT_EQ(view.tornadoView->node().Name(), "Group_LV5");
    EXPECT_TRUE(view.tornadoView->node().ActiveSelf());
    EXPECT_FALSE(view.tornadoParent->Find("Group_LV4")->ActiveSelf());
    EXPECT_EQ(view.GetTopFloorKeys(), (std::vector<int>{5, 4, 3}));

    Floor(1000, 4).SetLiftBan(false);
    EXPECT_EQ(view.GetTopFloorKeys(), (std::vector<int>{5, 3, 2})) << "a floor waiting for its boss does not spawn";
}

TEST_F(WorldViewTest, SpawnRulesByLevelFloorAndRoute) {
    EXPECT_FLOAT_EQ(WorldView::GetFloorSpawnInterval(10), 2.52f);
    EXPECT_FLOAT_EQ(WorldView::GetFloorSpawnInterval(25), 0.3f);
    EXPECT_FLOAT_EQ(WorldView::GetFloorSpawnInterval(40), 0.3f);
    const int routes[][2] = {{1, 0}, {4, 0}, {7, 0}, {2, 1}, {5, 1}, {8, 1}, {3, 2}, {6, 2}, {9, 2}};
    for (const auto& [floor, route] : routes) EXPECT_EQ(WorldView::GetRouteIndex(floor), route) << floor;
    WorldView& view = Build(3, 10);
    EXPECT_FLOAT_EQ(view.GetAbsorbSpeedMul(2), 1.3f);
    EXPECT_FLOAT_EQ(view.GetAbsorbSpeedMul(9), 1.0f) << "a floor not bought yet is at level 0";
    EXPECT_EQ(view.GetBonusItemCount(), 0);
}

TEST_F(WorldViewTest, AnUpgradeBurstsItemsOfItsFloorAndFloorTenSpawnsNothing) {
    Build(9);
    ASSERT_EQ(WorldViewMgr::Instance().currentWorldView->GetBonusItemCount(), 2);
    Send::SendMsg(SendType::AddItem, 1000, 4);
    EXPECT_EQ(CountActive("Item_1_4(Clone)"), 6) << "one with the pop-in plus 3 + 9 / 4 burst items";
    Send::SendMsg(SendType::AddItem, 1000, 10);
    EXPECT_EQ(CountActive("Item_1_4(Clone)"), 6);

    Floor(1000, 6).SetLiftBan(false);
    Send::SendMsg(SendType::AddItem, 1000, 6);
    EXPECT_EQ(CountActive("Item_1_6(Clone)"), 0) << "a banned floor neither spawns nor bursts";
}

TEST_F(WorldViewTest, TimersSpawnFloorItemsThatAreDrawnInAndAHouseEveryTenItems) {
    WorldView& view = Build(10);
    EXPECT_EQ(view.GetTopFloorKeys(), (std::vector<int>{10, 9, 8}));
    view.addItemCount = 10;
    for (int i = 0; i < 200; ++i) {
        WorldViewMgr::Instance().Update(kFrame);
        Run(kFrame);
    }
    EXPECT_EQ(CountActive("House_3(Clone)") + CountActive("House_4(Clone)") + CountActive("House_10(Clone)"), 1);
    EXPECT_EQ(view.addItemCount, 0.0f) << "the house restarts the count; floors 9 and 8 tick on the same frame first";
    EXPECT_GE(CountActive("Item_1_9(Clone)") + CountActive("Item_1_8(Clone)"), 1);
    EXPECT_FALSE(view.tornadoView->dT_Tornado->caughtObject.empty()) << "spawned items are captured at once";
}

TEST_F(WorldViewTest, MoneyPropsAppearInFrontOfTheCamera) {
    Build(1);
    Send::SendMsg(SendType::AddMoneyItem, 20);
    EXPECT_EQ(CountActive("PR_money(Clone)"), 20);
}

TEST_F(WorldViewTest, AWorldChangeRebuildsAndTheSpawnerLogsItsDebugItem) {
    WorldView& first = Build(3);
    Send::SendMsg(SendType::AddItem, 1000, 3);
    EXPECT_TRUE(log->Contains("[ItemSpawnDebug] AfterInit, item=Item_1_3(Clone)"));
    EXPECT_TRUE(log->Contains("[ItemSpawnDebug] AfterSetRigidbody, item=Item_1_3(Clone)"));

    Send::SendMsg(SendType::WorldChange, false);
    EXPECT_FALSE(first.itemGO->ActiveSelf()) << "down for the mini-game";
    Send::SendMsg(SendType::WorldChange, true);
    EXPECT_EQ(WorldViewMgr::Instance().currentWorldView, &first) << "a world's view is built once and reused";
    EXPECT_TRUE(first.itemGO->ActiveSelf());
}

// The layout spawner over the game's own layouts of world 1000.
class LayoutTest : public WorldViewTest {
protected:
    int Expected(int tornadoLevel, int itemGroup, int bannedLevel) {
        ItemMgr& mgr = ItemMgr::Instance();
        int n = 0;
        for (int level = std::max(tornadoLevel - 4, 1); level <= 10; ++level) {
            if (level == bannedLevel) continue;
            const ItemInfos* infos = mgr.LoadLayout(ItemMgr::LevelPath(1000, itemGroup, level), false);
            EXPECT_NE(infos, nullptr);
            if (infos) n += ItemMgr::GetItemsCount(level, tornadoLevel, static_cast<int>(infos->list.size()));
        }
        if (const ItemInfos* houses = mgr.LoadLayout(ItemMgr::BigHousePath(1000, itemGroup), true)) {
            n += static_cast<int>(houses->list.size());
        }
        return n;
    }
    ItemMgr& Start(int floors) {
        ItemMgr::Instance().Init();
        Build(floors);
        ItemMgr& mgr = ItemMgr::Instance();
        mgr.ClearData();
        mgr.InitItems();
        mgr.ClearData();
        return mgr;
    }
};

TEST_F(LayoutTest, RecordsKeptByLevel) {
    struct Case {
        int itemLevel, tornadoLevel, count, kept;
    };
    const Case cases[] = {{2, 1, 25, 23}, {10, 1, 25, 7}, {3, 7, 25, 25}, {7, 7, 13, 13}, {8, 7, 10, 9}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemMgr::GetItemsCount(c.itemLevel, c.tornadoLevel, c.count), c.kept) << c.itemLevel << "/" << c.tornadoLevel;
    }
}

TEST_F(LayoutTest, ATornadoOfLevelSevenLaysOutLevelsThreeToTenAndSkipsBannedFloors) {
    ItemMgr& mgr = Start(7);
    mgr.AddItems(0, 0, false);
    EXPECT_EQ(static_cast<int>(mgr.itemMoves.size()), Expected(7, 0, 0));
    for (const ItemMoveProxy* move : mgr.itemMoves) EXPECT_GE(move->itemLevel, 3);

    mgr.ClearData();
    Floor(1000, 5).SetLiftBan(false);
    mgr.AddItems(0, 0, false);
    EXPECT_EQ(static_cast<int>(mgr.itemMoves.size()), Expected(7, 0, 5));
    for (const ItemMoveProxy* move : mgr.itemMoves) EXPECT_NE(move->itemLevel, 5);
}

TEST_F(LayoutTest, AWorldBuildLaysOutTwoGroupsAndDropsWhatTheTornadoWouldTakeAtOnce) {
    ItemMgr& mgr = Start(1);
    Send::SendMsg(SendType::WorldChangeOver);
    ASSERT_FALSE(mgr.itemMoves.empty());
    EXPECT_LE(static_cast<int>(mgr.itemMoves.size()), Expected(1, 0, 0) + Expected(1, 1, 0));
    for (const ItemMoveProxy* move : mgr.itemMoves) EXPECT_FALSE(move->CanRigidOn());
}

TEST_F(LayoutTest, TheScrollAddsGroupsOnlyWhileMovingAndOutsideTheMiniGame) {
    ItemMgr& mgr = Start(1);
    Send::SendMsg(SendType::WorldChangeOver);
    mgr.speed = 0;
    const size_t before = mgr.itemMoves.size();
    for (int i = 0; i < 1000; ++i) mgr.Update(kFrame);
    EXPECT_EQ(mgr.itemMoves.size(), before) << "a speed of 0 never adds a group";

    mgr.speed = mgr.offest;  // one group spacing per second
    Send::SendMsg(SendType::EnterTornadoGame, 0);
    for (int i = 0; i < 100; ++i) mgr.Update(kFrame);
    EXPECT_EQ(mgr.itemMoves.size(), before);
    Send::SendMsg(SendType::ExitTornadoGame);
    for (int i = 0; i < 51; ++i) mgr.Update(kFrame);
    EXPECT_GT(mgr.itemMoves.size(), before);
}

TEST_F(LayoutTest, AMissingOrMalformedLayoutIsLoggedWithItsPathAndLaysOutNothing) {
    ItemMgr& mgr = ItemMgr::Instance();
    EXPECT_EQ(mgr.LoadLayout("JsonData/MainScene/World_1000/Items_7/Level_1", false), nullptr);
    EXPECT_TRUE(log->Contains("JsonData/MainScene/World_1000/Items_7/Level_1"));
    EXPECT_EQ(mgr.LoadLayout("JsonData/MainScene/World_1000/Items_7/BigHouse", true), nullptr);
    std::string error;
    EXPECT_FALSE(ItemInfos::Parse("{\"list\":[{\"name\":\"a\",\"pos\":{\"x\":1,\"y\":2}}]}", &error));
    EXPECT_NE(error.find("\"z\""), std::string::npos);
    EXPECT_FALSE(ItemInfos::Parse("[1,2]"));
    const auto ok = ItemInfos::Parse(
        R"({"list":[{"name":"Item_1_3","pos":{"x":12.5,"y":0,"z":-3},"eulerAngles":{"x":0,"y":90,"z":0}}]})");
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->list.size(), 1u);
    EXPECT_EQ(ok->list[0].pos, (engine::Vec3{12.5f, 0, -3}));
    EXPECT_EQ(ItemInfos::Parse(ok->ToJson())->list[0].eulerAngles, (engine::Vec3{0, 90, 0}));
}

}  // namespace
}  // namespace city::test

namespace city::test {
namespace {

TEST_F(WorldViewTest, EveryKindOfFloorItemIsTakenInAndReturnedToThePool) {
    Build(9, 25);
    // A steady stream, as the top floors of level 25 spawn, then time for the last to arrive.
    for (int wave = 0; wave < 30; ++wave) {
        for (int f = 1; f <= 9; ++f) WorldViewMgr::Instance().currentWorldView->AddItem(f);
        Run(0.3f);
    }
    Run(12.0f);
    for (int f = 1; f <= 9; ++f) {
        const std::string name = "Item_1_" + std::to_string(f) + "(Clone)";
        EXPECT_EQ(CountActive(name), 0) << name;
    }
    EXPECT_TRUE(WorldViewMgr::Instance().currentWorldView->tornadoView->dT_Tornado->caughtObject.empty());
}

}  // namespace
}  // namespace city::test
