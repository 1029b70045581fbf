/*
 * Sends meteorite summons over the message bus and checks what reaches the boss: damage, camera
 * shakes, explosion effects and their timing. A summon carries a count, a scale and a speed; the
 * tests send it themselves or let the panel do it, step simulated time with Run, then compare the
 * probe's records with the manager's lists. SetUp registers the probe after the managers are
 * initialised, and TearDown takes it off the bus again. Messages are handled inside the send, so
 * the lists can be checked straight after it.
 */
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/boss/BossMgr.h"
#include "combat/boss/BossViewMgr.h"
#include "combat/fight/TornadoFightMgr.h"
#include "combat/fight/WeaponProxy.h"
#include "combat/screens/StrengthenPanel.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"

namespace combat::test {
namespace {

using framework::SendType;

// Payloads are read by position: argument 0 of TornadoAttackRate is the rate, argument 2 of FxPlay
// the effect's scale. One entry in rates stands for one impact, which is why the tests look at its
// size.
struct ImpactProbe {
    void On(const framework::MsgArgs& args) {
        if (args.Type() == SendType::TornadoAttackRate) rates.push_back(args.Float(0));
        if (args.Type() == SendType::CameraShake) ++shakes;
        if (args.Type() == SendType::FxPlay) {
            ++effects;
            effectScales.push_back(args.Float(2));
        }
    }
    std::vector<float> rates;
    std::vector<float> effectScales;
    int shakes = 0;
    int effects = 0;
};

// Meteorites from the real templates against world 1000's boss 2 (1000 hit points in these
// tables), launched 60 units above the boss.
class MeteoriteTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartCity(2);
        World(1000).SetHasBoss(true);
        AddBoss(2, 1000);
        framework::ObjectPool::Instance().Init();
        BossMgr::Instance().Init();
        TornadoFightMgr::Instance().Init();
        // Only the meteorites strike here.
        for (WeaponProxy* weapon : Mgr().fightView->weaponList) weapon->CanAttack = false;
        BossViewMgr::Instance().Init();
        for (SendType type : {SendType::TornadoAttackRate, SendType::CameraShake, SendType::FxPlay}) {
            // The handler holds the probe's address. Later resets with probe = {} assign in place,
            // so the registration stays valid.
            framework::Send::RegisterMsg(type, framework::Handler(&probe, &ImpactProbe::On));
        }
        Run(1.2f);  // the boss has landed
        // Drops whatever the landing has recorded, so the tests count from zero.
        probe = {};
        Boss().go->SetLocalPosition({0, 0, 0});
        // The launch height sets the timing: 60 units at speed 20 take 3 s.
        city->meteoritePos = Boss().GetDamagePos() + engine::Vec3{0, 60, 0};
    }
    void TearDown() override {
        for (SendType type : {SendType::TornadoAttackRate, SendType::CameraShake, SendType::FxPlay}) {
            framework::Send::UnregisterMsg(type, framework::Handler(&probe, &ImpactProbe::On));
        }
        CombatTest::TearDown();
    }
    static BossView& Boss() { return *BossViewMgr::Instance().curBossView; }
    static TornadoFightMgr& Mgr() { return TornadoFightMgr::Instance(); }
    void Run(float seconds, float dt = 0.05f) {
        // The 1e-4 margin keeps a sum of float steps that ends just under the target from adding
        // one more frame.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            Mgr().Update(dt);
            Frame(dt);
        }
    }

    ImpactProbe probe;
};

TEST_F(MeteoriteTest, FiveMeteoritesFallOneAfterAnother) {
    // Speed 20 over about 60 units: 3 s a meteorite, the next one launched after the impact.
    framework::Send::SendMsg(SendType::SummonMeteorite, 5, 1, 20.0f);
    ASSERT_EQ(Mgr().meteoriteList.size(), 1u);
    EXPECT_NEAR(Mgr().meteoriteList[0]->MoveTime, 3.0f, 0.1f);
    // 2.8 s stops short of the 3 s fall. The next 0.4 s make 3.2 s, past the first impact and well
    // before the second, due near 6 s.
    Run(2.8f);
    EXPECT_TRUE(probe.rates.empty());
    Run(0.4f);
    EXPECT_EQ(probe.rates.size(), 1u);
    EXPECT_EQ(Boss().info->Hp(), 950);
    EXPECT_EQ(probe.shakes, 1);
    EXPECT_EQ(probe.effects, 1);
    EXPECT_EQ(Mgr().meteoriteList.size(), 1u);  // the second is on its way
    // 16.2 s in total cover five falls of about 3 s each; five hits of 50 take the boss from 1000
    // to 750.
    Run(13.0f);
    EXPECT_EQ(probe.rates.size(), 5u);
    EXPECT_EQ(Boss().info->Hp(), 750);
    EXPECT_TRUE(Mgr().meteoriteList.empty());
    EXPECT_TRUE(Mgr().meteoriteCoroutines.empty());
}

TEST_F(MeteoriteTest, TheRoutineEndsWhenTheBossDies) {
    // 120 drops to 70, then to 20, and the third hit finishes it, so the last two of the five
    // never strike.
    Boss().info->SetHp(120);  // the third impact (50 each) kills it
    framework::Send::SendMsg(SendType::SummonMeteorite, 5, 1, 20.0f);
    Run(20.0f);
    EXPECT_EQ(probe.rates.size(), 3u);
    EXPECT_FALSE(World(1000).HasBoss());
    EXPECT_TRUE(Mgr().meteoriteList.empty());
    EXPECT_TRUE(Mgr().meteoriteCoroutines.empty());
}

TEST_F(MeteoriteTest, AWorldChangeCancelsTheMeteoritesInFlight) {
    framework::Send::SendMsg(SendType::SummonMeteorite, 5, 1, 20.0f);
    Run(1.0f);
    ASSERT_EQ(Mgr().meteoriteList.size(), 1u);
    framework::Send::SendMsg(SendType::WorldChangeOver);
    // The lists are empty before another frame has run; the 10 s below then show that no delayed
    // impact was left behind.
    EXPECT_TRUE(Mgr().meteoriteList.empty());
    EXPECT_TRUE(Mgr().meteoriteCoroutines.empty());
    Run(10.0f);
    EXPECT_TRUE(probe.rates.empty());
    EXPECT_EQ(probe.effects, 0);
    EXPECT_EQ(Boss().info->Hp(), 1000);
}

TEST_F(MeteoriteTest, AWorldChangeStopsEverySummonStillRunning) {
    // A video summon of five, then one for gold while the first still runs.
    framework::Send::SendMsg(SendType::SummonMeteorite, 5, 1, 20.0f);
    Run(1.0f);
    framework::Send::SendMsg(SendType::SummonMeteorite, 1, 1, 20.0f);
    // Now at 4.5 s: the video's first struck near 3 s, the gold one, launched at 1 s, near 4 s,
    // and the video's second is due near 6 s.
    Run(3.5f);  // both first meteorites have struck; the gold summon is over, the video's goes on
    ASSERT_EQ(probe.rates.size(), 2u);
    EXPECT_EQ(Mgr().meteoriteCoroutines.size(), 1u);
    ASSERT_EQ(Mgr().meteoriteList.size(), 1u);
    // World 1001 waits with its own boss 2.
    Floor(1001, 11).SetLevel(1);
    Floor(1001, 12).SetLevel(1);
    World(1001).SetHasBoss(true);
    economy::WorldMgr::Instance().SetCurrentWorldID(1001);
    framework::Send::SendMsg(SendType::WorldChangeOver);
    // Boss() dereferences this pointer, so the check has to come first.
    ASSERT_NE(BossViewMgr::Instance().curBossView, nullptr);
    ASSERT_EQ(Boss().info->worldID, 1001);
    EXPECT_TRUE(Mgr().meteoriteList.empty());
    EXPECT_TRUE(Mgr().meteoriteCoroutines.empty());
    Run(20.0f);
    EXPECT_EQ(probe.rates.size(), 2u);
    EXPECT_TRUE(Mgr().meteoriteList.empty());
    EXPECT_EQ(Boss().info->Hp(), Boss().info->MaxHp);
}

TEST_F(MeteoriteTest, SpeedAndSizeFollowTheBoss) {
    const float speeds[] = {100, 10, 20, 30, 50, 80, 100, 120, 130, 150, 180, 100};
    for (int index = 0; index <= 11; ++index) EXPECT_FLOAT_EQ(StrengthenPanel::GetMeteoriteSpeed(index), speeds[index]) << index;

    // The panel's video summon against boss 2, then (ten floors bought) against boss 10: the
    // meteorite and its explosion grow to the boss's index less one.
    engine::Node* panelNode = scene().CreateNode("Strengthen");
    StrengthenPanel panel(*panelNode);
    struct Case {
        int floors;
        float scale;
        float speed;
    };
    for (const Case& c : {Case{2, 1.0f, 20.0f}, Case{10, 9.0f, 180.0f}}) {
        // The loop starts at 3, so the first case buys nothing. The second buys floors 3 to 10,
        // which moves the current boss to index 10.
        for (int key = 3; key <= c.floors; ++key) Floor(1000, key).SetLevel(1);
        ASSERT_EQ(BossMgr::Instance().GetCurBossInfo()->Index, c.floors);
        probe = {};
        panel.SuccessMeteorite();
        ASSERT_EQ(Mgr().meteoriteList.size(), 1u) << c.floors;
        // Last read when Run's argument is worked out; after the impact the checks use the probe
        // instead of this reference.
        const MeteoriteView& meteorite = *Mgr().meteoriteList[0];
        EXPECT_FLOAT_EQ(meteorite.scale, c.scale) << c.floors;
        EXPECT_FLOAT_EQ(meteorite.go->LocalScale().x, c.scale) << c.floors;
        EXPECT_FLOAT_EQ(meteorite.go->LocalScale().y, c.scale) << c.floors;
        EXPECT_FLOAT_EQ(meteorite.speed, c.speed) << c.floors;
        Run(meteorite.MoveTime + 0.1f);
        ASSERT_FALSE(probe.effectScales.empty()) << c.floors;
        EXPECT_FLOAT_EQ(probe.effectScales.front(), c.scale) << c.floors;
        // It also empties the list, so index 0 in the next round is the new summon.
        framework::Send::SendMsg(SendType::WorldChangeOver);  // the rest of the five are called off
    }
}

}  // namespace
}  // namespace combat::test
