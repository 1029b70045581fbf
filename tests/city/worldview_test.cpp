/*
 * Checks how the view of a world follows its floors: which tornado is shown, what items and houses
 * spawn, how the street layout is filled, what happens to props in flight and when the wind plays.
 * WorldViewTest buys floors and starts the view manager, and the layout, tornado-change and wind
 * fixtures build on it. Tests then act through messages or direct calls and read the result from
 * the active node counts, the pool, the log or the audio service. The managers are singletons, so
 * the order matters: floors come before the view. Time moves on when a test steps it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "city/CityFixture.h"
#include "city/absorb/ItemMoveMgr.h"
#include "city/absorb/ItemMoveProxy.h"
#include "city/layout/CityUtil.h"
#include "city/layout/ItemMgr.h"
#include "engine/resources/Resources.h"
#include "engine/services/Services.h"
#include "framework/managers/ClipLength.h"
#include "framework/settings/SettingsMgr.h"

namespace city::test {
namespace {

using framework::Send;
using framework::SendType;

// The view of world 1000 built from the game's own city model.
class WorldViewTest : public CityTest {
protected:
    // Buys the floors before Init, so the view that is current afterwards already shows their
    // tornado. Tests that want another level for those floors pass it here; the rest get level 1.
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
    // The reach fits 5 per tornado level: 25 here at level 5, and 15 at level 3 in the layout
    // tests below.
    EXPECT_EQ(view.tornadoView->effectDistance, 25);
    EXPECT_EQ(view.tornadoView->node().Name(), "Group_LV5");
    EXPECT_TRUE(view.tornadoView->node().ActiveSelf());
    EXPECT_FALSE(view.tornadoParent->Find("Group_LV4")->ActiveSelf());
    EXPECT_EQ(view.GetTopFloorKeys(), (std::vector<int>{5, 4, 3}));

    // Passing false is what puts the floor on hold. Floor 4 leaves the list and floor 2 moves up,
    // so three keys are still returned.
    Floor(1000, 4).SetLiftBan(false);
    EXPECT_EQ(view.GetTopFloorKeys(), (std::vector<int>{5, 3, 2})) << "a floor waiting for its boss does not spawn";
}

TEST_F(WorldViewTest, SpawnRulesByLevelFloorAndRoute) {
    EXPECT_FLOAT_EQ(WorldView::GetFloorSpawnInterval(10), 2.52f);
    // The interval is the same at levels 25 and 40: past this point more levels no longer shorten
    // it.
    EXPECT_FLOAT_EQ(WorldView::GetFloorSpawnInterval(25), 0.3f);
    EXPECT_FLOAT_EQ(WorldView::GetFloorSpawnInterval(40), 0.3f);
    // Routes repeat every three floors, as (floor - 1) % 3: floor 5 gives 4 % 3 = 1 and floor 9
    // gives 8 % 3 = 2.
    const int routes[][2] = {{1, 0}, {4, 0}, {7, 0}, {2, 1}, {5, 1}, {8, 1}, {3, 2}, {6, 2}, {9, 2}};
    for (const auto& [floor, route] : routes) EXPECT_EQ(WorldView::GetRouteIndex(floor), route) << floor;
    WorldView& view = Build(3, 10);
    EXPECT_FLOAT_EQ(view.GetAbsorbSpeedMul(2), 1.3f);
    EXPECT_FLOAT_EQ(view.GetAbsorbSpeedMul(9), 1.0f) << "a floor not bought yet is at level 0";
    // Three floors are too few for a bonus: 3 / 4 is 0 in whole numbers, while the nine floors of
    // the next test give 9 / 4 = 2.
    EXPECT_EQ(view.GetBonusItemCount(), 0);
}

TEST_F(WorldViewTest, AnUpgradeBurstsItemsOfItsFloorAndFloorTenSpawnsNothing) {
    Build(9);
    ASSERT_EQ(WorldViewMgr::Instance().currentWorldView->GetBonusItemCount(), 2);
    // No frame runs between the message and the count, so all six items must exist by the time the
    // send returns.
    Send::SendMsg(SendType::AddItem, 1000, 4);
    EXPECT_EQ(CountActive("Item_1_4(Clone)"), 6) << "one with the pop-in plus 3 + 9 / 4 burst items";
    Send::SendMsg(SendType::AddItem, 1000, 10);
    EXPECT_EQ(CountActive("Item_1_4(Clone)"), 6);

    // The hold has to stop both parts of an upgrade, the single item and the burst, hence a count
    // of 0 and not 1.
    Floor(1000, 6).SetLiftBan(false);
    Send::SendMsg(SendType::AddItem, 1000, 6);
    EXPECT_EQ(CountActive("Item_1_6(Clone)"), 0) << "a banned floor neither spawns nor bursts";
}

TEST_F(WorldViewTest, TimersSpawnFloorItemsThatAreDrawnInAndAHouseEveryTenItems) {
    WorldView& view = Build(10);
    EXPECT_EQ(view.GetTopFloorKeys(), (std::vector<int>{10, 9, 8}));
    // Starts the count at the ten items that call for a house, so the test need not wait for that
    // many spawns.
    view.addItemCount = 10;
    for (int i = 0; i < 200; ++i) {
        // The spawn timers run in the manager's Update, so it is ticked by hand before each frame
        // of the scene.
        WorldViewMgr::Instance().Update(kFrame);
        Run(kFrame);
    }
    // The three house models are summed because the test accepts whichever one was built; what
    // counts is that there is exactly one.
    EXPECT_EQ(CountActive("House_3(Clone)") + CountActive("House_4(Clone)") + CountActive("House_10(Clone)"), 1);
    EXPECT_EQ(view.addItemCount, 0.0f) << "the house restarts the count; floors 9 and 8 tick on the same frame first";
    EXPECT_GE(CountActive("Item_1_9(Clone)") + CountActive("Item_1_8(Clone)"), 1);
    EXPECT_FALSE(view.tornadoView->dT_Tornado->caughtObject.empty()) << "spawned items are captured at once";
}

TEST_F(WorldViewTest, MoneyPropsAppearInFrontOfTheCamera) {
    Build(1);
    // The number in the message is the number of props, all present before a frame has run.
    Send::SendMsg(SendType::AddMoneyItem, 20);
    EXPECT_EQ(CountActive("PR_money(Clone)"), 20);
}

TEST_F(WorldViewTest, AWorldChangeRebuildsAndTheSpawnerLogsItsDebugItem) {
    // Kept as a reference through both world changes below, so its address can show that the same
    // view came back.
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
    // Works out how many props one group should give: the levels from four below the tornado up to
    // 10, each cut by GetItemsCount, plus all the big houses. A tornado of level 7 counts levels 3
    // to 10. A bannedLevel of 0 leaves nothing out, as levels start at 1.
    int Expected(int tornadoLevel, int itemGroup, int bannedLevel) {
        ItemMgr& mgr = ItemMgr::Instance();
        int n = 0;
        for (int level = std::max(tornadoLevel - 4, 1); level <= 10; ++level) {
            if (level == bannedLevel) continue;
            const ItemInfos* infos = mgr.LoadLayout(ItemMgr::LevelPath(1000, itemGroup, level), false);
            EXPECT_NE(infos, nullptr);
            if (infos) n += ItemMgr::GetItemsCount(level, tornadoLevel, static_cast<int>(infos->list.size()));
        }
        // Houses are not thinned by level. A group without a house layout adds nothing here,
        // whereas a missing level layout above fails the test.
        if (const ItemInfos* houses = mgr.LoadLayout(ItemMgr::BigHousePath(1000, itemGroup), true)) {
            n += static_cast<int>(houses->list.size());
        }
        return n;
    }
    // Records of a group laid out at `offsetX` that start inside the reach of the shown tornado
    // and that it may take: those the world build drops at once.
    int TakenAtOnce(int tornadoLevel, int itemGroup, float offsetX) {
        const TornadoView* tornado = WorldViewMgr::Instance().currentWorldView->tornadoView;
        int n = 0;
        // Stops at the tornado's own level, unlike Expected, because stronger props stay on the
        // street even when they lie within reach.
        for (int level = std::max(tornadoLevel - 4, 1); level <= tornadoLevel; ++level) {
            const ItemInfos* infos = ItemMgr::Instance().LoadLayout(ItemMgr::LevelPath(1000, itemGroup, level), false);
            if (!infos) continue;
            // Only the first `kept` records are looked at: the rest were never laid out, and
            // counting them would subtract props that Expected did not include.
            const int kept = ItemMgr::GetItemsCount(level, tornadoLevel, static_cast<int>(infos->list.size()));
            for (int i = 0; i < kept; ++i) {
                const engine::Vec3 at = infos->list[static_cast<size_t>(i)].pos + engine::Vec3{offsetX, 0, 0};
                // A strict comparison over all three axes: a prop exactly at the reach is not
                // dropped.
                if (engine::Vec3::Distance(at, tornado->node().Position()) < static_cast<float>(tornado->effectDistance)) ++n;
            }
        }
        return n;
    }
    // Readies the spawner with its list of moves empty, so a test counts just the props it asks
    // for. The second ClearData is needed for that, as it comes after InitItems.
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
    // The cases fit a loss of 8 percent for each level above the tornado: one level up keeps 25 *
    // 0.92 = 23, and 10 * 0.92 = 9.2 is cut to 9; nine levels up keeps 25 * 0.28 = 7. Props at or
    // below the tornado's level are all kept, and an empty layout stays empty.
    const Case cases[] = {{2, 1, 25, 23}, {10, 1, 25, 7}, {3, 7, 25, 25}, {7, 7, 13, 13}, {8, 7, 10, 9}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemMgr::GetItemsCount(c.itemLevel, c.tornadoLevel, c.count), c.kept) << c.itemLevel << "/" << c.tornadoLevel;
    }
}

TEST_F(LayoutTest, ATornadoOfLevelSevenLaysOutLevelsThreeToTenAndSkipsBannedFloors) {
    ItemMgr& mgr = Start(7);
    mgr.AddItems(0, 0, false);
    EXPECT_EQ(static_cast<int>(mgr.itemMoves.size()), Expected(7, 0, 0));
    // Level 7 reaches four levels down, so 3 is the weakest prop allowed.
    for (const ItemMoveProxy* move : mgr.itemMoves) EXPECT_GE(move->itemLevel, 3);

    mgr.ClearData();
    // With floor 5 on hold its whole level must be missing, while the other levels keep their
    // counts.
    Floor(1000, 5).SetLiftBan(false);
    mgr.AddItems(0, 0, false);
    EXPECT_EQ(static_cast<int>(mgr.itemMoves.size()), Expected(7, 0, 5));
    for (const ItemMoveProxy* move : mgr.itemMoves) EXPECT_NE(move->itemLevel, 5);
}

TEST_F(LayoutTest, AWorldBuildLaysOutTwoGroupsAndDropsWhatTheTornadoWouldTakeAtOnce) {
    ItemMgr& mgr = Start(1);
    Send::SendMsg(SendType::WorldChangeOver);
    ASSERT_FALSE(mgr.itemMoves.empty());
    // The second group lies one spacing further along x, so its records are shifted by `offest`
    // before their distance to the tornado is measured.
    const int dropped = TakenAtOnce(1, 0, 0) + TakenAtOnce(1, 1, mgr.offest);
    EXPECT_EQ(static_cast<int>(mgr.itemMoves.size()), Expected(1, 0, 0) + Expected(1, 1, 0) - dropped);
    // No prop left after the build may be ready for capture; the scroll has to bring it to the
    // tornado first.
    for (const ItemMoveProxy* move : mgr.itemMoves) EXPECT_FALSE(move->CanRigidOn());
}

TEST_F(LayoutTest, AStrongerTornadoDropsTheNearPropsOfItsLevelsAtTheWorldBuild) {
    ItemMgr& mgr = Start(3);
    Send::SendMsg(SendType::WorldChangeOver);
    const int dropped = TakenAtOnce(3, 0, 0) + TakenAtOnce(3, 1, mgr.offest);
    // Keeps the test from passing for nothing: with no prop in reach, the sum below would hold
    // even if the build dropped none.
    EXPECT_GT(dropped, 0) << "props of levels 1 to 3 start within 15 of the tornado";
    EXPECT_EQ(static_cast<int>(mgr.itemMoves.size()), Expected(3, 0, 0) + Expected(3, 1, 0) - dropped);
    for (const ItemMoveProxy* move : mgr.itemMoves) EXPECT_FALSE(move->CanRigidOn());
}

TEST_F(LayoutTest, TheScrollAddsGroupsOnlyWhileMovingAndOutsideTheMiniGame) {
    ItemMgr& mgr = Start(1);
    Send::SendMsg(SendType::WorldChangeOver);
    mgr.speed = 0;
    const size_t before = mgr.itemMoves.size();
    // Each call passes a frame of time, so it is the speed alone that holds the groups back here.
    for (int i = 0; i < 1000; ++i) mgr.Update(kFrame);
    EXPECT_EQ(mgr.itemMoves.size(), before) << "a speed of 0 never adds a group";

    mgr.speed = mgr.offest;  // one group spacing per second
    Send::SendMsg(SendType::EnterTornadoGame, 0);
    for (int i = 0; i < 100; ++i) mgr.Update(kFrame);
    EXPECT_EQ(mgr.itemMoves.size(), before);
    Send::SendMsg(SendType::ExitTornadoGame);
    // The speed is still the one set before the mini-game, so the exit message is all it takes for
    // the scroll to resume.
    for (int i = 0; i < 51; ++i) mgr.Update(kFrame);
    EXPECT_GT(mgr.itemMoves.size(), before);
}

// The first minutes decide whether a new player stays: the first tornado must visibly eat the
// street. A scrolling prop is taken when it passes the tornado closer than its reach.
TEST_F(LayoutTest, TheFirstTornadoCanTakeMostOfTheFirstLevelInEveryTheme) {
    for (int world = 1000; world <= 1002; ++world) {
        // Floor keys of the later themes are shifted by an offset for each world. Level 1 on the
        // first floor gives each view a tornado of level 1.
        Floor(world, 1 + FloorKeyOffsetOf(world)).SetLevel(1);
        const WorldView* view = WorldViewMgr::Instance().CreateView(&World(world));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->tornadoView, nullptr);
        ASSERT_EQ(view->tornadoView->level, 1);
        const engine::Vec3 tornado = view->tornadoView->node().Position();
        const auto reach = static_cast<float>(view->tornadoView->effectDistance);
        int props = 0;
        int taken = 0;
        for (int group = 0; group < 4; ++group) {
            const ItemInfos* infos = ItemMgr::Instance().LoadLayout(ItemMgr::LevelPath(world, group, 1), false);
            ASSERT_NE(infos, nullptr);
            for (const ItemInfo& info : infos->list) {
                // Props scroll along x, so x is left out: the distance in y and z is how close a
                // prop gets when it passes. With a reach of 5, one that is off by 3 and 4 passes
                // at exactly 5 and is not counted.
                const engine::Vec3 across = info.pos - tornado;
                ++props;
                if (std::hypot(across.y, across.z) < reach) ++taken;
            }
        }
        // Without a minimum, empty layouts would pass the share check below as 0 >= 0.
        EXPECT_GE(props, 24) << world;
        // Three quarters, compared in whole numbers: of 24 props at least 18 must be taken.
        EXPECT_GE(4 * taken, 3 * props) << "layout world " << world << ": " << taken << " of " << props;
    }
}

TEST_F(LayoutTest, AMissingOrMalformedLayoutIsLoggedWithItsPathAndLaysOutNothing) {
    ItemMgr& mgr = ItemMgr::Instance();
    // World 1000 has no group 7. The caller gets null with either value of the flag.
    EXPECT_EQ(mgr.LoadLayout("JsonData/MainScene/World_1000/Items_7/Level_1", false), nullptr);
    EXPECT_TRUE(log->Contains("JsonData/MainScene/World_1000/Items_7/Level_1"));
    EXPECT_EQ(mgr.LoadLayout("JsonData/MainScene/World_1000/Items_7/BigHouse", true), nullptr);
    std::string error;
    // The position lacks its z, and the error has to name that key in quotes so a broken layout
    // can be found and mended.
    EXPECT_FALSE(ItemInfos::Parse("{\"list\":[{\"name\":\"a\",\"pos\":{\"x\":1,\"y\":2}}]}", &error));
    EXPECT_NE(error.find("\"z\""), std::string::npos);
    // The top level must be an object; the error argument may be left out.
    EXPECT_FALSE(ItemInfos::Parse("[1,2]"));
    const auto ok = ItemInfos::Parse(
        R"({"list":[{"name":"Item_1_3","pos":{"x":12.5,"y":0,"z":-3},"eulerAngles":{"x":0,"y":90,"z":0}}]})");
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->list.size(), 1u);
    EXPECT_EQ(ok->list[0].pos, (engine::Vec3{12.5f, 0, -3}));
    // Writing the parsed layout out and reading it back must keep the rotation.
    EXPECT_EQ(ItemInfos::Parse(ok->ToJson())->list[0].eulerAngles, (engine::Vec3{0, 90, 0}));
}

}  // namespace
}  // namespace city::test

namespace city::test {
namespace {

// Adds 30 waves of nine items over 9 seconds straight through the view, then waits. One kind of
// item that never arrives would show up as a count above 0 under its own name.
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

namespace city::test {
namespace {

// Props already spiralling in when the shown tornado is re-selected: by a floor bought (another
// tornado group) or by a scene change (the same group).
class TornadoChangeTest : public WorldViewTest {
protected:
    static constexpr int kInFlight = 4;
    static constexpr std::string_view kKey = "Item_1_1(Clone)";

    // Floor items of floor 1 caught by the tornado and still on their way in.
    void SpawnInFlight(WorldView& view) {
        // Each call gives one prop, and 0.2 seconds is enough for a catch but too short for any of
        // them to arrive, which the two checks confirm.
        for (int i = 0; i < kInFlight; ++i) view.AddItem(1);
        Run(0.2f);
        ASSERT_EQ(CountActive(std::string(kKey)), kInFlight);
        ASSERT_FALSE(view.tornadoView->dT_Tornado->caughtObject.empty());
    }
    // Counts props that came home. The tests expect exactly kInFlight, so a prop that is lost and
    // one that is returned twice both show.
    static size_t Pooled() { return framework::ObjectPool::Instance().PooledCount(kKey); }
};

TEST_F(TornadoChangeTest, PropsInFlightFinishInTheNewTornadoWhenAFloorIsBought) {
    WorldView& view = Build(1);
    SpawnInFlight(view);
    TornadoView* first = view.tornadoView;

    Floor(1000, 2).SetLevel(1);
    // Buying the floor by SetLevel is followed by an explicit refresh, which selects the group of
    // level 2 and hides the first.
    view.RefreshTornado();
    ASSERT_NE(view.tornadoView, first);
    EXPECT_FALSE(first->node().ActiveSelf());
    Run(12.0f);
    EXPECT_EQ(Pooled(), static_cast<size_t>(kInFlight)) << "none is left frozen under the hidden tornado";
    EXPECT_TRUE(view.tornadoView->dT_Tornado->caughtObject.empty());
    // The old tornado must have given its props up: one still listed there would have two owners
    // or none that moves it.
    EXPECT_TRUE(first->dT_Tornado->caughtObject.empty());
}

TEST_F(TornadoChangeTest, PropsInFlightFinishWhenTheSceneChangesUnderTheSameTornado) {
    WorldView& view = Build(1);
    SpawnInFlight(view);
    TornadoView* shown = view.tornadoView;

    Send::SendMsg(SendType::ChangeScene, 0);
    // The same group is selected again, so there is no other tornado to hand the props to; they
    // must simply carry on.
    EXPECT_EQ(view.tornadoView, shown);
    Run(12.0f);
    EXPECT_EQ(Pooled(), static_cast<size_t>(kInFlight)) << "none is left hanging in the funnel";
    EXPECT_EQ(CountActive(std::string(kKey)), 0);
    EXPECT_TRUE(shown->dT_Tornado->caughtObject.empty());
}

}  // namespace
}  // namespace city::test

namespace city::test {
namespace {

// The shown tornado's wind, as the audio service hears it: one clip looped by the service.
class TornadoWindTest : public WorldViewTest {
protected:
    static engine::QuietAudio& Audio() { return engine::Services::Instance().QuietAudioService(); }
    // Steps the view manager and the scene together. The small margin absorbs rounding in the
    // summed time, so Frames(kFrame) is exactly one step.
    static void Frames(float seconds) {
        for (float t = 0; t < seconds - 1e-5f; t += kFrame) {
            WorldViewMgr::Instance().Update(kFrame);
            Run(kFrame);
        }
    }
    // Compares the end of the path only, so the test does not depend on where the resources are
    // kept.
    static bool Blowing() { return Audio().loopPlaying && Audio().loop.ends_with("Sound/Wind.wav"); }
};

TEST_F(TornadoWindTest, TheShownTornadoLoopsOneWindThatCarriesOnAcrossAFloorBought) {
    const auto file = engine::Resources::Instance().Locate("Sound/Wind");
    ASSERT_TRUE(file);
    // A clip whose length cannot be read counts as 0 seconds and fails the check below.
    const double length = framework::AudioClipSeconds(*file).value_or(0.0);
    EXPECT_GE(length, 1.0) << "a wind of its own, not a blip";
    WorldView& view = Build(1);
    Frames(kFrame);
    ASSERT_TRUE(Blowing()) << Audio().loop;
    EXPECT_FLOAT_EQ(Audio().loopVolume, framework::SettingsMgr::soundValue);
    // Three lengths of the clip are enough for a wind restarted by the tornado at each end to
    // raise the start count.
    Frames(3 * static_cast<float>(length));
    EXPECT_EQ(Audio().loopStarts, 1) << "the service repeats it; nothing starts it again";

    Floor(1000, 2).SetLevel(1);
    view.RefreshTornado();
    Frames(1.0f);
    EXPECT_TRUE(Blowing());
    EXPECT_EQ(Audio().loopStarts, 1) << "the new tornado carries the same wind on";
    EXPECT_TRUE(Audio().sounds.empty()) << "no one-shot copies of the wind";
}

TEST_F(TornadoWindTest, TheWindFollowsTheSoundAndMusicSwitchesAndEndsWithTheCity) {
    framework::SettingsMgr& settings = framework::SettingsMgr::Instance();
    // Sound goes off before the view exists, so the tornado's first frames must not start a loop
    // even briefly; the start count of 0 shows it.
    settings.SetOpenSound(false);
    Build(1);
    Frames(1.0f);
    EXPECT_FALSE(Audio().loopPlaying) << "sound off";
    EXPECT_EQ(Audio().loopStarts, 0);

    settings.SetOpenSound(true);
    Frames(kFrame);
    EXPECT_TRUE(Blowing()) << "sound back on";
    settings.SetOpenSound(false);
    Frames(kFrame);
    EXPECT_FALSE(Audio().loopPlaying) << "switching sound off stops it within a frame";
    // No frame runs before music goes off, so this switch starts no loop. The two starts counted
    // at the end come from sound going on above and music coming back below.
    settings.SetOpenSound(true);

    settings.SetOpenMusic(false);
    Frames(kFrame);
    EXPECT_FALSE(Audio().loopPlaying) << "music off: the tornado's own sources are at 0";
    settings.SetOpenMusic(true);
    Frames(kFrame);
    EXPECT_TRUE(Blowing());
    EXPECT_EQ(Audio().loopStarts, 2);

    // Takes the city down for the mini-game; one frame later the loop must have ended with it.
    Send::SendMsg(SendType::WorldChange, false);
    Frames(kFrame);
    EXPECT_FALSE(Audio().loopPlaying) << "no city, no tornado, no wind";
}

}  // namespace
}  // namespace city::test
