#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "combat/CombatFixture.h"
#include "combat/boss/BossMgr.h"
#include "combat/boss/BossView.h"
#include "combat/boss/BossViewMgr.h"
#include "combat/boss/RenTIProxy.h"
#include "engine/math/Quat.h"
#include "engine/scene/Node.h"
#include "framework/pool/ObjectPool.h"

namespace combat::test {
namespace {

// Boss 6 of the real templates: each body part's animator moves the part's "Pose" child, while
// RenTiView's tweens keep the part node itself.
class BossPartPoseCombatTest : public CombatTest {
protected:
    // How far a part's pose strays from rest over `seconds` of frames: height plus degrees / 10.
    static void Stray(std::initializer_list<engine::Node*> poses, float seconds, std::vector<float>& out) {
        out.assign(poses.size(), 0);
        for (float t = 0; t < seconds; t += 0.05f) {
            Frame(0.05f);
            size_t i = 0;
            for (engine::Node* pose : poses) {
                const float turn = engine::Quat::Angle(engine::Quat::Identity(), pose->LocalRotation());
                out[i] = std::max(out[i], std::abs(pose->LocalPosition().y) + turn / 10);
                ++i;
            }
        }
    }
};

TEST_F(BossPartPoseCombatTest, ThePartsThatRageAfterABreakShakeTheirPoseWhileTheOthersBreathe) {
    StartCity(6);
    World(1000).SetHasBoss(true);
    framework::ObjectPool::Instance().Init();
    BossMgr::Instance().Init();
    BossViewMgr::Instance().Init();
    BossView& view = *BossViewMgr::Instance().curBossView;
    ASSERT_NE(view.renTiProxy, nullptr);
    const auto& parts = view.renTiProxy->renTiViews;
    ASSERT_GE(parts.size(), 9u);
    engine::Node* raging = parts[0]->go->Find("Pose");
    engine::Node* calm = parts[8]->go->Find("Pose");
    ASSERT_NE(raging, nullptr);
    ASSERT_NE(calm, nullptr);
    for (int frame = 0; frame < 44; ++frame) Frame(0.05f);  // the entrance is over
    ASSERT_FALSE(view.NoDamage);

    view.DoDamage(view.info->MaxHp / 2, 1.5f);  // parts 0 to 3 go into a frenzy
    ASSERT_TRUE(parts[0]->isIndraft);
    ASSERT_FALSE(parts[8]->isIndraft);
    std::vector<float> stray;
    Stray({raging, calm}, 0.6f, stray);
    EXPECT_GT(stray[0], 0.5f) << "the frenzy lifts the part and rocks it by many degrees";
    EXPECT_GT(stray[1], 0.0f) << "idle parts still bob";
    EXPECT_GT(stray[0], 3 * stray[1]);
}

}  // namespace
}  // namespace combat::test
