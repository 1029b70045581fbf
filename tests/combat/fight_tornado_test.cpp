/*
 * Plays the fight tornado and its ad companion frame by frame and judges them mostly by the
 * messages they send. The fixture sets up the city, the boss and the object pool, starts
 * listening, and then initialises TornadoFightMgr. Run steps the manager and the scene together,
 * and Strikes filters the recorded log down to damage figures. The tests change the fight level or
 * the boss flag and check rhythm, damage, visibility and closing messages.
 */
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/fight/TornadoFightMgr.h"
#include "combat/fight/WeaponProxy.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"

namespace combat::test {
namespace {

using framework::SendType;

// The fight tornado from its real template, in world 1000 with two floors bought and a boss.
class FightTornadoTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartCity(2);
        World(1000).SetHasBoss(true);
        framework::ObjectPool::Instance().Init();
        recorder.Listen({SendType::TornadoAttack, SendType::FightTornadoADOpen, SendType::RefreshFightADBtn});
        // Comes last, once the city, the boss and the pool are in place: tests read fightView
        // straight afterwards, without running a frame first.
        TornadoFightMgr::Instance().Init();
    }

    static TornadoFightMgr& Mgr() { return TornadoFightMgr::Instance(); }

    void Run(float seconds, float dt = 0.1f) {
        // The 1e-4 margin keeps rounding from adding a frame to a short run, so Run(0.02f, 0.02f)
        // is exactly one frame. A length that is no multiple of dt is rounded up: 9.05 s at 0.1
        // becomes 91 frames.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            Mgr().Update(dt);
            Frame(dt);
        }
    }
    // The damage of every strike seen, in order.
    std::vector<int> Strikes() const {
        std::vector<int> damages;
        for (const auto& seen : recorder.log) {
            if (seen.type == SendType::TornadoAttack) damages.push_back(static_cast<int>(seen.numbers[0]));
        }
        return damages;
    }

    economy::test::MsgRecorder recorder;
};

TEST_F(FightTornadoTest, StrikesEveryTwoAndAHalfSecondsForTenTimesTheLevel) {
    Mgr().GetCurInfo()->SetFightLevel(7);
    framework::Send::SendMsg(SendType::RefreshFightLevel);
    ASSERT_NE(Mgr().fightView->ActiveWeapon(), nullptr);
    // Frames of 1/50 s: the timer restarts at the frame of a strike, so strikes come 2.5 s plus
    // at most one frame apart.
    std::vector<float> times;
    float now = 0;
    // 510 frames make 10.2 s: four strikes at most 2.52 s apart are done by 10.08 s, and a fifth
    // cannot come before 12.5 s.
    for (int frame = 0; frame < 510; ++frame) {
        const size_t before = Strikes().size();
        Run(0.02f, 0.02f);
        now += 0.02f;
        if (Strikes().size() > before) times.push_back(now);
    }
    EXPECT_EQ(Strikes(), (std::vector<int>{70, 70, 70, 70}));
    ASSERT_EQ(times.size(), 4u);
    float last = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_GE(times[i] - last, 2.5f - 1e-3f) << i;
        EXPECT_LE(times[i] - last, 2.52f + 1e-3f) << i;
        last = times[i];
    }
}

TEST_F(FightTornadoTest, AdTornadoAddsHalfDamageEveryOneAndAHalfSeconds) {
    Mgr().GetCurInfo()->SetFightLevel(7);
    framework::Send::SendMsg(SendType::RefreshFightLevel);
    framework::Send::SendMsg(SendType::AddFightTornadoAD);
    EXPECT_TRUE(Mgr().FightTornadoAD);
    EXPECT_EQ(Mgr().GetTime(0), 180);
    // Ends at about 9.1 s: the sixth ad strike is due at 9.0 and the third fight strike at 7.5,
    // but the fourth only at 10.
    Run(9.05f);
    int fight = 0;
    int ad = 0;
    // Whatever is not 70 counts as an ad strike here, so the last loop has to confirm that the
    // rest are really 35.
    for (int damage : Strikes()) (damage == 70 ? fight : ad) += 1;
    EXPECT_EQ(fight, 3);
    EXPECT_EQ(ad, 6);
    for (int damage : Strikes()) EXPECT_TRUE(damage == 70 || damage == 35) << damage;
}

TEST_F(FightTornadoTest, AdTornadoRunsOnBossTimeOnlyAndEndsWithItsMessagesInOrder) {
    framework::Send::SendMsg(SendType::AddFightTornadoAD);
    Run(100);
    const int left = Mgr().GetTime(0);
    EXPECT_NEAR(left, 80, 1);
    // Without a boss both tornadoes are hidden and the ad time stands still.
    World(1000).SetHasBoss(false);
    // Checked before another frame has run: changing the boss flag is enough to hide both views.
    EXPECT_FALSE(Mgr().fightView->go->ActiveSelf());
    ASSERT_NE(Mgr().fightADView, nullptr);
    EXPECT_FALSE(Mgr().fightADView->go->ActiveSelf());
    recorder.log.clear();
    Run(50);
    EXPECT_EQ(Mgr().GetTime(0), left);
    EXPECT_TRUE(Strikes().empty());
    World(1000).SetHasBoss(true);
    recorder.log.clear();
    // About 80 s were left, so 81 s outlast them and the closing messages land in the freshly
    // cleared log.
    Run(81);
    EXPECT_FALSE(Mgr().FightTornadoAD);
    EXPECT_EQ(Mgr().fightADView, nullptr);
    std::vector<SendType> closing;
    for (const auto& seen : recorder.log) {
        if (seen.type != SendType::TornadoAttack) closing.push_back(seen.type);
    }
    ASSERT_EQ(closing.size(), 2u);
    EXPECT_EQ(closing[0], SendType::FightTornadoADOpen);
    EXPECT_EQ(recorder.Last(SendType::FightTornadoADOpen)->numbers[0], 0.0);
    EXPECT_EQ(closing[1], SendType::RefreshFightADBtn);
}

TEST_F(FightTornadoTest, EveryFifthLevelShowsTheNextWeaponWithItsUpgradeEffect) {
    TornadoFightInfo& info = *Mgr().GetCurInfo();
    TornadoFightView& view = *Mgr().fightView;
    ASSERT_EQ(view.weaponList.size(), 10u);
    info.SetFightLevel(4);
    info.UpgradeFight(false);  // 5: RefreshFightLevel refreshes the view
    // Weapon 2 comes at level 5 and sits at index 1; by the same step, level 45 shows weapon 10 at
    // index 9.
    for (size_t i = 0; i < view.weaponList.size(); ++i) EXPECT_EQ(view.weaponList[i]->node().ActiveSelf(), i == 1) << i;
    ASSERT_NE(view.upgradeFx, nullptr);
    EXPECT_TRUE(view.upgradeFx->node().IsChildOf(view.weaponList[1]->node()));
    // Rocks stay hidden, the weapon spins them as the rotation level says.
    for (engine::Node* rock : view.weaponList[1]->rockList) EXPECT_FALSE(rock->ActiveSelf());
    EXPECT_FLOAT_EQ(view.weaponList[1]->Speed, 90.0f);
    info.SetFightLevel(44);
    info.UpgradeFight(false);
    EXPECT_TRUE(view.weaponList[9]->node().ActiveSelf());
    EXPECT_FALSE(view.weaponList[8]->node().ActiveSelf());
}

TEST_F(FightTornadoTest, WithoutABossTheFightTornadoIsHiddenAndSilent) {
    World(1000).SetHasBoss(false);
    EXPECT_FALSE(Mgr().HasBoss);
    EXPECT_FALSE(Mgr().fightView->go->ActiveSelf());
    Run(10);
    EXPECT_TRUE(Strikes().empty());
}

}  // namespace
}  // namespace combat::test
