/*
 * Drives WorldMgr through Update to check when the income is paid, how much it is, and what ends a
 * run of the game. A payment comes every 2 s at speed 1, and boosts and research shorten that
 * period. The tests fill tables and stored levels first, then start the worlds, then step time and
 * watch the gold and the ShowGain message. The completion tests fill every floor and check that
 * the game restarts only at or past the last world, 1026. World, research, currency and restart
 * managers are shared singletons, so their order of start matters.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "combat/obstacle/ObstacleMgr.h"
#include "economy/ResetWorldMgr.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/WindowMgr.h"

namespace economy::test {
namespace {

using framework::CurrencyMgr;
using framework::LocalSave;
using framework::SendType;

class IncomeTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        StandardTables();
        recorder.Listen({SendType::ShowGain, SendType::SpeedBoostOpen, SendType::DoubleIncomeOpen, SendType::HideIncome,
                         SendType::BoostAnim, SendType::TryResetWorld});
    }
    // Floor 1 of world 1000 at level 1 and speed 1: 10 gold a second, 20 a payment.
    WorldMgr& OneFloor() {
        WorldMgr& mgr = StartWorlds();
        Floor(1000, 1).OnUnlockFinish();
        return mgr;
    }
    // Seconds of the first `payments` payments, stepping 1/100 s.
    std::vector<double> PaymentTimes(WorldMgr& mgr, int payments) {
        // Only payments after the call count, as the count at the start is taken as already seen.
        // The loop gives up after 100 000 steps, or 1000 s, and returns fewer times than asked, so
        // callers check the size before they index.
        std::vector<double> times;
        size_t seen = recorder.Count(SendType::ShowGain);
        for (int step = 1; step <= 100000 && static_cast<int>(times.size()) < payments; ++step) {
            mgr.Update(0.01f);
            if (recorder.Count(SendType::ShowGain) != seen) {
                seen = recorder.Count(SendType::ShowGain);
                times.push_back(step * 0.01);
            }
        }
        return times;
    }
    MsgRecorder recorder;
};

TEST_F(IncomeTest, NoBoughtFloorPaysNothing) {
    WorldMgr& mgr = StartWorlds();
    // 1000 steps of 0.01 s make 10 s, enough for five payments at the normal period.
    for (int i = 0; i < 1000; ++i) mgr.Update(0.01f);
    EXPECT_EQ(recorder.Count(SendType::ShowGain), 0u);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 0.0);
}

TEST_F(IncomeTest, TheCadenceFollowsBoostAndConveyorResearch) {
    struct Case {
        const char* name;
        bool boost;
        int conveyorLevels;  // research rows of +0.5 ConveyorSpeed
        double period;
    };
    // Boost and conveyor research multiply and do not add up. The boost halves the 2 s to 1 s, and
    // 0.5 research then gives 2 / (2 × 1.5) = 0.667 s; added, they would give 2 / 2.5 = 0.8 s.
    for (const Case& c : {Case{"plain", false, 0, 2.0}, Case{"boost", true, 0, 1.0},
                          Case{"boost and conveyor 0.5", true, 1, 2.0 / 3.0}}) {
        // Every case needs new managers, or the boost and research of the one before would carry
        // over. The tables and the listener have to be set up again after it.
        engine::SingletonRegistry::ResetAll();
        StandardTables();
        AddUpgrade(1, 1000, UpgradeType::Common, ProfitType::ConveyorSpeed, 5, 0.5f, 3, 1);
        // The level is stored before the worlds start, so that the research is in place when the
        // speed is worked out.
        LocalSave::SetInt("1_UpgradeLv", c.conveyorLevels);
        recorder = {};
        recorder.Listen({SendType::ShowGain});
        WorldMgr& mgr = OneFloor();
        if (c.boost) framework::Send::SendMsg(SendType::OnStartADTime, 2);
        const std::vector<double> times = PaymentTimes(mgr, 3);
        ASSERT_EQ(times.size(), 3u) << c.name;
        // The tolerance is two steps of 0.01 s, as a payment can only be seen at the end of a
        // step.
        EXPECT_NEAR(times[2] - times[1], c.period, 0.02) << c.name;
        EXPECT_NEAR(times[0], c.period, 0.02) << c.name;
        // Speed changes only how often a payment comes; the amount of one payment stays 20.
        EXPECT_DOUBLE_EQ(recorder.Last(SendType::ShowGain)->numbers[0], 20.0) << c.name;
    }
}

TEST_F(IncomeTest, DoubleIncomePaysTwiceWhatItAnnounces) {
    WorldMgr& mgr = OneFloor();
    framework::Send::SendMsg(SendType::OnStartADTime, 3);
    EXPECT_TRUE(mgr.DoubleIncome);
    EXPECT_EQ(mgr.GetTime(3), 300);
    PaymentTimes(mgr, 1);
    // The message carries the amount before doubling, 20, while 40 reaches the balance. Code that
    // shows the gain has to double it itself if it wants the paid sum.
    EXPECT_DOUBLE_EQ(recorder.Last(SendType::ShowGain)->numbers[0], 20.0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 40.0);
    EXPECT_DOUBLE_EQ(mgr.CurSecIncome(), 20.0);
}

TEST_F(IncomeTest, BoostsEndAfterFiveMinutesPlusTheResearchMinutes) {
    // The row belongs to world 0 and still counts while world 1000 is current. Two levels of 1
    // minute add 120 s to the basic 300 s, which makes 420.
    AddUpgrade(1, 0, UpgradeType::Common, ProfitType::BoostTime, 5, 1.0f, 5, 1);
    LocalSave::SetInt("1_UpgradeLv", 2);
    WorldMgr& mgr = OneFloor();
    EXPECT_FLOAT_EQ(mgr.extraBoostTime, 120.0f);
    framework::Send::SendMsg(SendType::OnStartADTime, 2);
    EXPECT_EQ(mgr.GetTime(2), 420);
    // After 419 updates of 1 s the boost still has a second left, and the next update ends it.
    for (int i = 0; i < 419; ++i) mgr.Update(1.0f);
    EXPECT_TRUE(mgr.Boost);
    mgr.Update(1.0f);
    EXPECT_FALSE(mgr.Boost);
    EXPECT_EQ(recorder.Last(SendType::SpeedBoostOpen)->numbers, std::vector<double>{0});
    // Of the types tried in these tests, 2 opens the speed boost and 3 the double income; 0, 1 and
    // 4 open neither.
    for (int type : {0, 1, 4}) framework::Send::SendMsg(SendType::OnStartADTime, type);
    EXPECT_FALSE(mgr.Boost);
    EXPECT_FALSE(mgr.DoubleIncome);
}

TEST_F(IncomeTest, NoIncomeWhileAWorldChangeLoadsOrAnObstacleIsTornDown) {
    WorldMgr& mgr = OneFloor();
    combat::ObstacleMgr::Instance().isClearObstacle = true;
    // 5 s would hold two payments, so silence shows that the flag stops them.
    for (int i = 0; i < 500; ++i) mgr.Update(0.01f);
    EXPECT_EQ(recorder.Count(SendType::ShowGain), 0u);
    // The first stop is lifted before the second is tried, so that only the world change can hold
    // the income back.
    combat::ObstacleMgr::Instance().isClearObstacle = false;
    mgr.EnterTornadoGame();
    EXPECT_TRUE(mgr.isOnChange);
    for (int i = 0; i < 500; ++i) mgr.Update(0.01f);
    EXPECT_EQ(recorder.Count(SendType::ShowGain), 0u);
}

TEST_F(IncomeTest, ChangingWorldStoresItAndLoads) {
    WorldMgr& mgr = OneFloor();
    MsgRecorder changes;
    changes.Listen({SendType::ResetAllItem, SendType::WorldChange, SendType::ChangeSkyBox});
    // Asking for the current world must send nothing, or the scene would be cleared and loaded
    // again for no gain.
    mgr.ChangeWorld(1000);
    EXPECT_TRUE(changes.log.empty()) << "the current world: nothing happens";
    mgr.ChangeWorld(1001);
    EXPECT_EQ(mgr.currentWorldID(), 1001);
    EXPECT_EQ(LocalSave::GetInt("CurrentWorldID"), 1001);
    EXPECT_EQ(changes.Types(), (std::vector<SendType>{SendType::ChangeSkyBox, SendType::ResetAllItem, SendType::WorldChange}));
    EXPECT_EQ(framework::GameStateMgr::Instance().curState, framework::GameState::Loading);
    EXPECT_EQ(mgr.GetCurWorldID(), 1001);
    // The index counts from 1, so world 1001 is the second.
    EXPECT_EQ(mgr.GetCurWorldIndex(), 2);
    // A world that is not in the table leaves the current one in place, so the id never points at
    // a world that can't be looked up this way.
    mgr.ChangeWorld(1999);
    EXPECT_EQ(mgr.currentWorldID(), 1001) << "a world without a row is refused";
    EXPECT_TRUE(log->Contains("WorldMgr: no world 1999 to change to"));
    EXPECT_EQ(mgr.GetWorldInfoFromID(1999), nullptr);
}

// Each world has its own "Fast Conveyor" and boost research; after a world change the payments
// follow the new world's, there and back.
TEST_F(IncomeTest, OnlyTheCurrentWorldPaysAtItsOwnResearch) {
    AddUpgrade(1, 1000, UpgradeType::Common, ProfitType::ConveyorSpeed, 5, 0.5f, 1, 1);
    AddUpgrade(2, 1001, UpgradeType::Common, ProfitType::ConveyorSpeed, 5, 0.25f, 1, 1);
    AddUpgrade(3, 1001, UpgradeType::Common, ProfitType::BoostTime, 5, 1.0f, 1, 1);
    for (const char* key : {"1_UpgradeLv", "2_UpgradeLv", "3_UpgradeLv"}) LocalSave::SetInt(key, 1);
    WorldMgr& mgr = OneFloor();
    World(1001).WorldUnlock();  // its first floor at level 1: 10^10 × 20 a cycle, 10^11 a second
    ASSERT_DOUBLE_EQ(World(1001).FloorsPerSecondIncome, 1e11);
    struct Leg {
        int world;
        double period;  // 2 s over 1 + the world's ConveyorSpeed
        double payment;
        float extraBoostTime;
    };
    // The last leg returns to world 1000 to show that the values are replaced and not added up.
    // The periods are 2 / 1.5 = 1.333 s and 2 / 1.25 = 1.6 s, and the extra 60 s of boost must be
    // gone again after the return.
    for (const Leg& leg : {Leg{1000, 2.0 / 1.5, 20.0, 0.0f}, Leg{1001, 2.0 / 1.25, 2e11, 60.0f},
                           Leg{1000, 2.0 / 1.5, 20.0, 0.0f}}) {
        mgr.ChangeWorld(leg.world);
        // No loading screen runs here to clear the flag, and while it is set nothing is paid.
        mgr.isOnChange = false;  // the loading screen is done
        const double goldBefore = CurrencyMgr::Instance().Gold();
        const std::vector<double> times = PaymentTimes(mgr, 3);
        ASSERT_EQ(times.size(), 3u) << "world " << leg.world;
        EXPECT_NEAR(times[0], leg.period, 0.02) << "world " << leg.world;
        EXPECT_NEAR(times[2] - times[1], leg.period, 0.02) << "world " << leg.world;
        EXPECT_DOUBLE_EQ(recorder.Last(SendType::ShowGain)->numbers[0], leg.payment) << "world " << leg.world;
        // PaymentTimes returns right after the third payment, so the gain is exactly three
        // payments. Any income from the other world would show up in the difference.
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - goldBefore, 3 * leg.payment)
            << "only world " << leg.world << " pays";
        EXPECT_FLOAT_EQ(mgr.extraBoostTime, leg.extraBoostTime) << "world " << leg.world;
    }
}

TEST_F(IncomeTest, AStoredWorldWithoutARowPaysNothingAndIsLogged) {
    // The id comes from the save and not from ChangeWorld, so it is not refused. The getters have
    // to cope with a missing world, returning null, 0 or an empty list.
    LocalSave::SetInt("CurrentWorldID", 999);
    WorldMgr& mgr = StartWorlds();
    EXPECT_TRUE(log->Contains("WorldMgr: the current world 999 has no row in the world table"));
    EXPECT_EQ(mgr.GetCurrentWorldInfo(), nullptr);
    EXPECT_EQ(mgr.GetUnlockFloorNum(), 0);
    EXPECT_TRUE(mgr.GetCurFloorDic().empty());
    EXPECT_DOUBLE_EQ(mgr.GetUnlockWorldCost(), 0.0);
    for (int i = 0; i < 500; ++i) mgr.Update(0.01f);
    EXPECT_EQ(recorder.Count(SendType::ShowGain), 0u);
    EXPECT_TRUE(UpgradeMgr::Instance().GetTypeList(UpgradeType::Epic).empty()) << "no research rows: empty lists";
}

class CompletionTest : public IncomeTest {
protected:
    void FinishAll() {
        // Takes every floor of each world that exists to the top level, 25. A world without a row
        // has no entry and is skipped.
        for (const auto& [id, world] : WorldMgr::Instance().worldDic) {
            for (const auto& [key, floor] : world->floorDic) floor->SetLevel(25);
        }
    }
};

TEST_F(CompletionTest, OnlyTheLastWorldFullOrPassedCompletesTheGame) {
    engine::SingletonRegistry::ResetAll();
    StandardTables(1, 1026);
    recorder = {};
    recorder.Listen({SendType::TryResetWorld});
    WorldMgr& mgr = StartWorlds();
    FinishAll();
    mgr.SetCurrentWorldID(1025);
    // All floors are full at this point, so the only thing that keeps the game from being complete
    // is the current world.
    EXPECT_FALSE(mgr.CheckAllComplete()) << "world 1025 never completes";
    mgr.SetCurrentWorldID(1026);
    EXPECT_TRUE(mgr.CheckAllComplete());
    EXPECT_EQ(recorder.Count(SendType::TryResetWorld), 1u);
    // One floor a single level short, in a world far from the current one, is enough to leave the
    // game unfinished. The step to 1027 then completes it all the same, as past the last world the
    // floors are not asked.
    Floor(1013, 15).SetLevel(24);
    EXPECT_FALSE(mgr.CheckAllComplete());
    mgr.SetCurrentWorldID(1027);
    EXPECT_TRUE(mgr.CheckAllComplete()) << "past the last world";
    EXPECT_EQ(recorder.Count(SendType::TryResetWorld), 2u);
}

TEST_F(CompletionTest, AMissingWorldIsLoggedAndUnfinished) {
    StandardTables(1, 1026);
    // The standard rows include world 1020, so the table is emptied and filled again without it.
    // The other worlds are full, which leaves the gap as the only reason for the refusal.
    framework::RefCache<framework::RefWorld>::Instance().map = {};
    for (int id = 1000; id <= 1026; ++id) {
        if (id != 1020) AddWorld(id);
    }
    WorldMgr& mgr = StartWorlds();
    FinishAll();
    mgr.SetCurrentWorldID(1026);
    EXPECT_FALSE(mgr.CheckAllComplete());
    EXPECT_TRUE(log->Contains("factoryInfo is null : 1020"));
}

TEST_F(CompletionTest, TheLastFloorOfTheLastWorldRestartsTheGame) {
    engine::SingletonRegistry::ResetAll();
    StandardTables(1, 1026);
    // One research row belongs to the last world and one to world 0, so the restart has to clear
    // both kinds.
    AddUpgrade(1, 1026, UpgradeType::Common, ProfitType::ProductPrice, 5, 0.1f, 5, 1);
    AddUpgrade(2, 0, UpgradeType::Common, ProfitType::ConveyorSpeed, 5, 0.5f, 5, 1);
    LocalSave::SetInt("1_UpgradeLv", 3);
    LocalSave::SetInt("2_UpgradeLv", 2);
    WorldMgr& mgr = StartWorlds();
    ResetWorldMgr::Instance().Init();
    FinishAll();
    mgr.SetCurrentWorldID(1026);
    CurrencyMgr::Instance().SetGold(1e300);
    CurrencyMgr::Instance().SetDiamond(7);
    FloorInfo& last = Floor(1026, 30);
    // The last floor goes back one level, so that a single Upgrade reaches 25 and completes the
    // game. The restart then happens inside that call, and everything below is read after it.
    last.SetLevel(24);
    last.Upgrade();
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    EXPECT_EQ(LocalSave::GetInt("RESET_WORLD_LEVEL"), 1);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 7.0) << "diamonds stay";
    EXPECT_EQ(LocalSave::GetInt("1_UpgradeLv"), 0);
    // Two levels of 0.5 had made this factor 1 + 2 × 0.5 = 2. It has to be worked out again after
    // the levels are cleared, not just at the next start.
    EXPECT_FLOAT_EQ(mgr.speedProfitMul, 1.0f) << "the reset research no longer speeds the payments";
    EXPECT_EQ(mgr.currentWorldID(), 1000);
    // Floor and world objects are looked up anew here, not through the reference taken before the
    // restart.
    EXPECT_EQ(Floor(1026, 30).Level(), 0);
    EXPECT_FALSE(World(1026).IsUnlock());
    EXPECT_TRUE(World(1000).IsUnlock());
    EXPECT_TRUE(log->Contains("Win_GameClearWindow") || framework::WindowMgr::Instance().IsWindowOpen("GameClearWindow"));
}

TEST_F(CompletionTest, AFinishedSaveZeroesGoldAtStartAndRestartsAtTheBattle) {
    LocalSave::SetInt("CurrentWorldID", 1027);
    LocalSave::SetDouble("Gold", 5000);
    ResetWorldMgr& reset = ResetWorldMgr::Instance();
    // ResetWorldMgr starts before CurrencyMgr, because its IsReset flag has to be up by the time
    // the stored 5000 gold is loaded; that is what makes the balance start at 0.
    reset.Init();
    CurrencyMgr::Instance().Init();
    EXPECT_TRUE(reset.IsReset);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    StartWorlds();
    // The restart itself waits for the battle, when the worlds it resets exist. It raises the
    // restart level from 0 to 1, stores world 1000 as current and clears the flag, so it doesn't
    // run a second time.
    reset.StartBattle();
    EXPECT_FALSE(reset.IsReset);
    EXPECT_EQ(reset.ResetWorldLevel(), 1);
    EXPECT_EQ(LocalSave::GetInt("CurrentWorldID"), 1000);
}

}  // namespace
}  // namespace economy::test
