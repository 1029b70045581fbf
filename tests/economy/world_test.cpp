/*
 * Follows floors and worlds through their life: offered, bought, blocked by a boss, freed,
 * upgraded, prestiged and reset. Each test drives FloorInfo or WorldInfo calls directly and then
 * compares the states of a world's ten floors, the stored values and the exact messages sent.
 * Buying a floor offers the next one, unless a boss appears; then the bought floor is banned and
 * the next stays locked until BossDeath. Timed effects run on tweens, which the tests step by
 * hand.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/WindowMgr.h"

namespace economy::test {
namespace {

using framework::LocalSave;
using framework::SendType;

// Recording starts after the worlds do, so the messages of the start itself are not in the log.
// Tests that compare a whole message list clear the log again right before the step they look at.
class FloorLifecycleTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        StandardTables();
        StartWorlds();
        recorder.Listen({SendType::ChangeSkyBox, SendType::OnFloorUnlock, SendType::BossChange, SendType::AddBoss,
                         SendType::RefreshMoveSpeed, SendType::CameraRotatoLock, SendType::AddItem, SendType::ShowRate,
                         SendType::PlayUpgradeFx, SendType::FreshFloorState, SendType::FreshPerIncome,
                         SendType::FreshUpgradeInfo, SendType::AddNotAdsPushCount, SendType::SecIncomeChange});
    }
    // Lists the states in the order of the floor dictionary, so index 0 is the world's first floor
    // whatever its id; in world 1001 that is floor 11.
    std::vector<FloorState> States(int world) {
        std::vector<FloorState> states;
        for (const auto& [key, floor] : World(world).floorDic) states.push_back(floor->state);
        return states;
    }
    MsgRecorder recorder;
};

constexpr FloorState L = FloorState::Lock;
constexpr FloorState C = FloorState::CanUnlock;
constexpr FloorState U = FloorState::Unlock;

TEST_F(FloorLifecycleTest, AFreshStoreOffersOnlyTheFirstFloor) {
    EXPECT_TRUE(World(1000).IsUnlock());
    EXPECT_FALSE(World(1001).IsUnlock());
    EXPECT_EQ(States(1000), (std::vector<FloorState>{C, L, L, L, L, L, L, L, L, L}));
    // The position-1 floor of a later world ends construction offered, still at level 0.
    EXPECT_EQ(States(1001), (std::vector<FloorState>{C, L, L, L, L, L, L, L, L, L}));
    EXPECT_EQ(Floor(1001, 11).Level(), 0);
    EXPECT_TRUE(Floor(1000, 1).LiftBan());
}

TEST_F(FloorLifecycleTest, TheFirstPurchaseBringsNoBoss) {
    Floor(1000, 1).OnUnlockFinish();
    EXPECT_EQ(Floor(1000, 1).Level(), 1);
    EXPECT_TRUE(Floor(1000, 1).LiftBan());
    EXPECT_FALSE(World(1000).HasBoss());
    EXPECT_EQ(recorder.Count(SendType::AddBoss), 0u);
    EXPECT_EQ(recorder.Count(SendType::AddNotAdsPushCount), 0u) << "floors 1 and 2 of world 1000 are spared";
    EXPECT_EQ(States(1000), (std::vector<FloorState>{U, C, L, L, L, L, L, L, L, L}));
    ASSERT_NE(recorder.Last(SendType::FreshFloorState), nullptr);
    // The number sent is the id of the floor that is now on offer, not of the one just bought:
    // buying 1 sends 2.
    EXPECT_EQ(recorder.Last(SendType::FreshFloorState)->numbers, std::vector<double>{2});
    EXPECT_EQ(Analytics().Count("UnlockFloor"), 1);
    EXPECT_EQ(Analytics().Last("UnlockFloor")->params,
              (engine::IAnalyticsService::Params{{"worldID", "1000"}, {"FloorID", "1"}}));
    EXPECT_EQ(Analytics().Count("level_Total_Count"), 1);
    EXPECT_DOUBLE_EQ(World(1000).FloorsPerSecondIncome, 10.0);
}

TEST_F(FloorLifecycleTest, TheSecondPurchaseIsBlockedUntilTheBossDies) {
    Floor(1000, 1).OnUnlockFinish();
    recorder.log.clear();
    FloorInfo& second = Floor(1000, 2);
    second.OnUnlockFinish();
    EXPECT_FALSE(second.LiftBan());
    // The default passed is true, so a false can only come from a stored value. This proves that
    // the ban was saved and not just set in memory.
    EXPECT_FALSE(LocalSave::GetBool("World_1000Floor_2LiftBan", true));
    EXPECT_TRUE(World(1000).HasBoss());
    // The world manager hears OnFloorUnlock before this recorder does, so the boss messages it
    // causes come first here.
    const std::vector<SendType> expected = {SendType::SecIncomeChange, SendType::ChangeSkyBox,     SendType::ShowRate,
                                            SendType::PlayUpgradeFx,   SendType::BossChange,       SendType::AddBoss,
                                            SendType::RefreshMoveSpeed, SendType::CameraRotatoLock, SendType::OnFloorUnlock};
    // The whole order is compared, so a message that is added, dropped or moved in the purchase or
    // boss code fails here.
    EXPECT_EQ(recorder.Types(), expected);
    EXPECT_DOUBLE_EQ(World(1000).FloorsPerSecondIncome, 10.0) << "the blocked floor earns nothing";
    EXPECT_EQ(second.GetShowStep(), 0);
    EXPECT_EQ(States(1000)[2], L) << "the next floor waits for the boss";

    recorder.log.clear();
    // The death of the boss does three things at once: it clears the flag, lifts the ban of the
    // floor bought last and offers the floor after it. Only now does floor 2 add its 100 a second
    // to the 10 of floor 1.
    World(1000).BossDeath();
    EXPECT_FALSE(World(1000).HasBoss());
    EXPECT_TRUE(second.LiftBan());
    EXPECT_EQ(States(1000), (std::vector<FloorState>{U, U, C, L, L, L, L, L, L, L}));
    const std::vector<SendType> afterDeath = {SendType::BossChange, SendType::FreshFloorState, SendType::SecIncomeChange,
                                              SendType::FreshPerIncome, SendType::FreshUpgradeInfo};
    EXPECT_EQ(recorder.Types(), afterDeath);
    EXPECT_EQ(recorder.Last(SendType::FreshFloorState)->numbers, std::vector<double>{3});
    EXPECT_DOUBLE_EQ(World(1000).FloorsPerSecondIncome, 10.0 + 100.0);
}

// The stage window's class belongs to combat, which these tests do not register, so the window
// manager reports that it cannot open it; with the class registered the window would be open.
bool StageWindowAskedFor(const engine::MemoryLogSink& log) {
    // Either sign counts, so the check holds whether or not the window class is registered.
    return framework::WindowMgr::Instance().IsWindowOpen("GameOverWindow") ||
           log.Contains(engine::LogLevel::Error, "open window fail window is null GameOverWindow");
}

TEST_F(FloorLifecycleTest, TheStageWindowOpensTwoAndAHalfSecondsAfterTheBossDies) {
    Floor(1000, 1).OnUnlockFinish();
    Floor(1000, 2).OnUnlockFinish();
    World(1000).BossDeath();
    // 2.4 s is just short of the 2.5 s delay, and 0.2 s more makes 2.6 s, just past it. The two
    // steps pin the delay between those times.
    StepTweens(2.4f);
    EXPECT_FALSE(StageWindowAskedFor(*log));
    StepTweens(0.2f);
    EXPECT_TRUE(StageWindowAskedFor(*log));
    EXPECT_EQ(World(1000).StageItemName(), "Item_1_2") << "theme index 1 (1000 mod 3 = 1), two floors bought";
    EXPECT_EQ(World(1002).StageItemName(), "Item_3_0") << "1002 mod 3 = 0 reads as theme index 3";
}

TEST_F(FloorLifecycleTest, AWorldChangeDropsThePendingStageWindow) {
    Floor(1000, 1).OnUnlockFinish();
    Floor(1000, 2).OnUnlockFinish();
    World(1000).BossDeath();
    // The world changes while the window is still pending. The 3 s stepped afterwards are longer
    // than the delay, so a delayed call that was still alive would show up.
    WorldMgr::Instance().SetCurrentWorldID(1001);
    StepTweens(3.0f);
    EXPECT_FALSE(StageWindowAskedFor(*log));
}

TEST_F(FloorLifecycleTest, UpgradesSendTheirMessagesAndStopAtTheTop) {
    FloorInfo& floor = Floor(1000, 1);
    floor.OnUnlockFinish();
    recorder.log.clear();
    floor.Upgrade();
    EXPECT_EQ(floor.Level(), 2);
    EXPECT_EQ(recorder.Types(), (std::vector<SendType>{SendType::SecIncomeChange, SendType::AddItem, SendType::ShowRate,
                                                       SendType::PlayUpgradeFx}));
    EXPECT_EQ(recorder.Last(SendType::AddItem)->numbers, (std::vector<double>{1000, 1}));
    EXPECT_EQ(recorder.Last(SendType::ShowRate)->numbers, (std::vector<double>{1, 2}));
    // Level 25 is the top. A further Upgrade keeps the level but still runs its effects, so
    // callers can't take the effect message as proof that a level was gained.
    floor.SetLevel(25);
    recorder.log.clear();
    floor.Upgrade();
    EXPECT_EQ(floor.Level(), 25);
    EXPECT_EQ(recorder.Count(SendType::PlayUpgradeFx), 1u) << "the later steps still run at the top";
    EXPECT_EQ(engine::Services::Instance().QuietHapticsService().lightImpacts, 3) << "one tap per level-up";
}

TEST_F(FloorLifecycleTest, PrestigeAndResetKeepTheBan) {
    FloorInfo& floor = Floor(1000, 3);
    floor.SetLevel(25);
    // The ban is set by hand on a floor that was never bought in order, so that prestige and reset
    // each have something to preserve.
    floor.SetLiftBan(false);
    floor.PrestigeUpgrade();
    EXPECT_EQ(floor.Level(), 1);
    EXPECT_EQ(floor.PrestigeLv(), 1);
    // The key is made of the world id, the floor id and a suffix; changing any of them would lose
    // the values of existing saves.
    EXPECT_EQ(LocalSave::GetInt("World_1000Floor_3FLOOR_PRESTIGE_LEVEL"), 1);
    EXPECT_EQ(recorder.Count(SendType::FreshPerIncome), 1u);
    World(1000).SetHasBoss(true);
    // Reset takes level and prestige to 0 and works the offers out anew: floor 3 locks again and
    // floor 1 is the one on offer.
    World(1000).Reset();
    EXPECT_EQ(floor.Level(), 0);
    EXPECT_EQ(floor.PrestigeLv(), 0);
    EXPECT_FALSE(floor.LiftBan()) << "reset leaves the ban";
    EXPECT_TRUE(World(1000).HasBoss()) << "reset leaves the boss flag";
    EXPECT_EQ(States(1000), (std::vector<FloorState>{C, L, L, L, L, L, L, L, L, L}));
}

TEST_F(FloorLifecycleTest, BuyingAWorldGivesItsFirstFloorLevelOneAndOffersTheNext) {
    recorder.log.clear();
    // Buying a world also buys its first floor, so the messages and analytics of a floor purchase
    // follow too. No boss stands in the way, and floor 12 is offered at once.
    World(1001).WorldUnlock();
    EXPECT_TRUE(World(1001).IsUnlock());
    EXPECT_TRUE(LocalSave::GetBool("World_1001_IsUnlock"));
    FloorInfo& first = Floor(1001, 11);
    EXPECT_EQ(first.Level(), 1);
    EXPECT_TRUE(first.LiftBan()) << "a world's position-1 floor works at once";
    EXPECT_EQ(States(1001), (std::vector<FloorState>{U, C, L, L, L, L, L, L, L, L}));
    EXPECT_EQ(recorder.Last(SendType::FreshFloorState)->numbers, std::vector<double>{12});
    // Unlike the first two floors of world 1000, the first floor of a later world does count here.
    EXPECT_EQ(recorder.Count(SendType::AddNotAdsPushCount), 1u);
    EXPECT_EQ(Analytics().Last("UnlockFloor")->params,
              (engine::IAnalyticsService::Params{{"worldID", "1001"}, {"FloorID", "11"}}));
}

}  // namespace
}  // namespace economy::test
