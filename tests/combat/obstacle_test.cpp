/*
 * Takes an obstacle through its life in simulated time and checks the manager's flags, the view
 * and the messages at each stage. A spawn is tried after 60 s; the obstacle moves in for 3 s,
 * loses its hit points over 10 s, pays its reward about 1 s later and is removed half a second
 * after that. Tests that need a city call Start, whose floor count decides the item and its
 * distance, then Run to just before and just after a stage. hasObstacle spans the whole life,
 * isClearObstacle the part from arrival to removal.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/CombatFixture.h"
#include "combat/fight/TornadoFightMgr.h"
#include "combat/obstacle/ObstacleMgr.h"
#include "engine/scene/Node.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"
#include "framework/settings/SettingsMgr.h"

namespace combat::test {
namespace {

using framework::SendType;

// Obstacles from the real "SmallObstacle" template in world 1000.
struct ClearProbe {
    // Argument 1 is the radius. It is a float, which MsgRecorder does not keep, so it needs a
    // probe of its own.
    void On(const framework::MsgArgs& args) { radius = args.Float(1); }
    // -1 cannot be mistaken for a real radius, so it shows that no message has come.
    float radius = -1;
};

class ObstacleTest : public CombatTest {
protected:
    void Start(int floors) {
        StartCity(floors);
        framework::ObjectPool::Instance().Init();
        TornadoFightMgr::Instance().Init();
        ObstacleMgr::Instance().Init();
        recorder.Listen({SendType::AddObstacle, SendType::StartClearObstacle, SendType::BossClearItem, SendType::FlyText,
                         SendType::RemoveObstacle, SendType::ObstacleChange});
        // The recorder listens to this type as well: it counts the message, while the probe keeps
        // the radius.
        framework::Send::RegisterMsg(SendType::BossClearItem, framework::Handler(&clearRadius, &ClearProbe::On));
    }
    void TearDown() override {
        // Runs after each test, including the table test that never calls Start, so the bus has to
        // accept the removal of a handler that was not registered.
        framework::Send::UnregisterMsg(SendType::BossClearItem, framework::Handler(&clearRadius, &ClearProbe::On));
        CombatTest::TearDown();
    }
    static ObstacleMgr& Mgr() { return ObstacleMgr::Instance(); }
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            Mgr().Update(dt);
            Frame(dt);
        }
    }
    // From the spawn attempt at 60 s to the start of the tear-down, 3 s later.
    void SpawnAndArrive() {
        // Expects a full minute to the next attempt, as right after Start. The ASSERT macros below
        // need a function that returns void.
        Run(60.0f);
        ASSERT_TRUE(Mgr().hasObstacle);
        Run(3.05f);
        ASSERT_TRUE(Mgr().isClearObstacle);
    }

    economy::test::MsgRecorder recorder;
    ClearProbe clearRadius;
};

TEST_F(ObstacleTest, OneFloorBringsTheSmallestItemToTwoUnits) {
    Start(1);
    Run(59.9f);
    EXPECT_FALSE(Mgr().hasObstacle);
    // 59.9 s plus 0.15 s crosses the 60 s mark, so the pair of checks pins the moment of the spawn
    // to this short stretch.
    Run(0.15f);
    ASSERT_TRUE(Mgr().hasObstacle);
    const ObstacleView& view = *Mgr().obstacleView;
    ASSERT_NE(view.showItem, nullptr);
    EXPECT_EQ(view.showItem->Name(), "Item_1_2");
    EXPECT_EQ(view.index, 2);
    EXPECT_EQ(view.HP, 40);
    EXPECT_FALSE(Mgr().isClearObstacle);
    Run(3.05f);
    EXPECT_TRUE(Mgr().isClearObstacle);
    EXPECT_FLOAT_EQ(view.go->LocalPosition().x, 2.0f);
    EXPECT_EQ(recorder.Count(SendType::StartClearObstacle), 1u);
    // Props within 20 (twice the distance, at least 20) of the obstacle are cleared.
    EXPECT_FLOAT_EQ(clearRadius.radius, 20.0f);
    EXPECT_TRUE(economy::WorldMgr::Instance().IsObstacleClearing());
}

TEST_F(ObstacleTest, FortyHitPointsLastTenSecondsAndTheRewardIsTheIncomeWhenTheShrinkingEnds) {
    Start(1);
    SpawnAndArrive();
    const ObstacleView& view = *Mgr().obstacleView;
    // Forty points in ten seconds are 4 a second on average: some are left at 9.8 s, none at 10.2
    // s.
    Run(9.8f);
    EXPECT_GT(view.HP, 0);
    Run(0.4f);
    EXPECT_EQ(view.HP, 0);
    EXPECT_FALSE(view.hpGo->ActiveSelf());
    // While it spins in, the income doubles: the reward reads the income at the end.
    const double gold = framework::CurrencyMgr::Instance().Gold();
    // Switched on after the hit points reach zero and before the payout. A reward fixed at the
    // break would come out at half the expected figure.
    economy::WorldMgr::Instance().DoubleIncome = true;
    const double income = economy::WorldMgr::Instance().CurSecIncome();
    ASSERT_GT(income, 0.0);
    // 11.05 s after the tear-down began, just past the payout, which follows the last hit point by
    // about a second.
    Run(0.85f);
    ASSERT_EQ(recorder.Count(SendType::FlyText), 1u);
    EXPECT_DOUBLE_EQ(recorder.Last(SendType::FlyText)->numbers[0], income * 10);
    EXPECT_DOUBLE_EQ(framework::CurrencyMgr::Instance().Gold(), gold + income * 10);
    // Half a second later it is removed; until then the flow stays stopped.
    EXPECT_TRUE(Mgr().isClearObstacle);
    // The view may be gone after this step, so the checks below ask the manager and not the
    // reference taken above.
    Run(0.55f);
    EXPECT_EQ(recorder.Count(SendType::RemoveObstacle), 1u);
    EXPECT_FALSE(Mgr().hasObstacle);
    EXPECT_FALSE(Mgr().isClearObstacle);
    EXPECT_EQ(recorder.Count(SendType::ObstacleChange), 1u);
}

TEST_F(ObstacleTest, ABossRemovesTheObstacleWithoutReward) {
    Start(1);
    SpawnAndArrive();
    // Hit points are gone but the payout, near 11 s, is still ahead: the boss arrives in that gap.
    Run(10.1f);  // drawn in now
    ASSERT_EQ(Mgr().obstacleView->HP, 0);
    const double gold = framework::CurrencyMgr::Instance().Gold();
    framework::Send::SendMsg(SendType::AddBoss);
    EXPECT_FALSE(Mgr().hasObstacle);
    EXPECT_FALSE(Mgr().isClearObstacle);
    // Two seconds run past the moment the reward would have been paid, so a payout still pending
    // would show up here.
    Run(2.0f);
    EXPECT_EQ(recorder.Count(SendType::FlyText), 0u);
    EXPECT_DOUBLE_EQ(framework::CurrencyMgr::Instance().Gold(), gold);
}

TEST_F(ObstacleTest, NoSpawnWhileABossStandsOrTheMiniGameRunsAndTheNextTryIsAMinuteLater) {
    Start(2);
    World(1000).SetHasBoss(true);
    Run(60.05f);
    EXPECT_FALSE(Mgr().hasObstacle);
    // The first try at 60 s was refused. With the boss gone the mini game now blocks the second
    // one, at 120 s.
    World(1000).SetHasBoss(false);
    city->miniGame = true;
    Run(59.9f);
    EXPECT_FALSE(Mgr().hasObstacle);
    Run(0.1f);
    EXPECT_FALSE(Mgr().hasObstacle);
    city->miniGame = false;
    // Nothing blocks a spawn any more, yet a refused try costs a whole minute: 179.95 s is still
    // too early, and 180.1 s brings the obstacle.
    Run(59.9f);
    EXPECT_FALSE(Mgr().hasObstacle);
    Run(0.15f);
    EXPECT_TRUE(Mgr().hasObstacle);
    EXPECT_EQ(Mgr().obstacleView->showItem->Name(), "Item_1_3");
    EXPECT_EQ(recorder.Count(SendType::AddObstacle), 1u);
}

TEST_F(ObstacleTest, EveryItemCarriesItsBarOnAWorldCanvasAndTheFillDrainsWithEachHit) {
    Start(1);
    engine::Node* root = framework::ObjectPool::Instance().Get("Item", "SmallObstacle", false);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), 27u);
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        const engine::Node* item = root->Child(i);
        const engine::Node* bar = item->Find(ObstacleView::HP_NODE_NAME);
        ASSERT_NE(bar, nullptr) << item->Name();
        const auto* canvas = bar->GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr) << item->Name();
        EXPECT_TRUE(canvas->IsWorldSpace()) << item->Name();
        const engine::Node* fill = item->Find(ObstacleView::HP_FILL_PATH);
        ASSERT_NE(fill, nullptr) << item->Name();
        EXPECT_EQ(fill->GetComponent<engine::ui::Image>()->type, engine::ui::ImageType::Filled) << item->Name();
    }
    // Handed back before the spawn below, so the pool has its object again when the manager asks
    // for one.
    framework::ObjectPool::Instance().Recycle(root);

    SpawnAndArrive();
    const ObstacleView& view = *Mgr().obstacleView;
    // About a quarter of the ten seconds has passed, so roughly 30 of 40 points remain and the
    // fill is near 0.75.
    Run(2.5f);
    EXPECT_NEAR(view.imgHp->FillAmount(), static_cast<float>(view.HP) / 40.0f, 1e-6f);
    EXPECT_LT(view.imgHp->FillAmount(), 1.0f);
    EXPECT_TRUE(view.hpGo->ActiveInHierarchy());
}

TEST_F(ObstacleTest, TheObstacleTableMatchesTheFloorCount) {
    // Indexed by floor count. Counts 0 and 11 lie outside the ten floors and give distance 0.
    const float distances[] = {0, 2, 4, 6, 10, 10, 12, 20, 20, 25, 50, 0};
    for (int n = 0; n <= 11; ++n) EXPECT_FLOAT_EQ(ObstacleView::DistanceFor(n), distances[n]) << n;
}

TEST_F(ObstacleTest, ClearingWithoutAnObstacleOnlyResetsTheFlags) {
    Start(1);
    // Flags left standing without a view: the clearing must still lower them.
    Mgr().hasObstacle = true;
    Mgr().isClearObstacle = true;
    ASSERT_TRUE(economy::WorldMgr::Instance().IsObstacleClearing());
    // There is no view to take down here, so the call must cope with a null obstacleView and still
    // send ObstacleChange.
    Mgr().ClearObstacle();
    EXPECT_FALSE(Mgr().hasObstacle);
    EXPECT_FALSE(Mgr().isClearObstacle);
    EXPECT_FALSE(economy::WorldMgr::Instance().IsObstacleClearing()) << "the income and the prop flow go on";
    EXPECT_EQ(Mgr().obstacleView, nullptr);
    EXPECT_EQ(recorder.Count(SendType::ObstacleChange), 1u);
}

TEST_F(ObstacleTest, EachBreakIsHeardOnceAndNoneWithSoundOff) {
    Start(1);
    engine::QuietAudio& audio = engine::Services::Instance().QuietAudioService();
    // Counts on each call, over the whole list of sounds so far. Only the end of the name is
    // compared, so a folder in front of it does not matter.
    const auto breaks = [&audio] {
        return std::count_if(audio.sounds.begin(), audio.sounds.end(),
                             [](const engine::QuietAudio::Sound& s) { return s.name.ends_with("Sound/ObstacleBreak.wav"); });
    };
    SpawnAndArrive();
    // 12 s cover the tear-down, the payout and the removal, about 11.5 s together.
    Run(12.0f);
    ASSERT_FALSE(Mgr().hasObstacle) << "torn down and removed";
    EXPECT_EQ(breaks(), 1);

    framework::SettingsMgr::Instance().SetOpenSound(false);
    SpawnAndArrive();
    Run(12.0f);
    ASSERT_FALSE(Mgr().hasObstacle) << "the second one is torn down too";
    // Still 1: the list keeps the first break, and the second obstacle has added none.
    EXPECT_EQ(breaks(), 1);
}

}  // namespace
}  // namespace combat::test
