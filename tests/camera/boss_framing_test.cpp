#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "camera/CameraFixture.h"
#include "city/CityComponents.h"
#include "combat/CombatRegistration.h"
#include "combat/boss/BossView.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/template/Instantiate.h"

namespace camera::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// A phone held upright.
constexpr Vec2 kScreen{1080, 1920};
// Fractions of the screen height from the bottom: the floor panel and the strengthen panel reach
// up to about a third of the screen, the top bar covers the top tenth.
constexpr float kPanelTop = 0.36f;
constexpr float kTopBarBottom = 0.88f;
// The boss's hit-point bar floats this far above its highest box.
constexpr float kBarAboveHead = 0.8f;

struct ScreenBox {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();

    void Add(Vec3 screen) {
        left = std::min(left, screen.x / kScreen.x);
        right = std::max(right, screen.x / kScreen.x);
        bottom = std::min(bottom, screen.y / kScreen.y);
        top = std::max(top, screen.y / kScreen.y);
    }
};

// Every corner of every box of the figure, and a point above its head where the bar floats.
ScreenBox Project(const engine::Camera& camera, const engine::Node& figure) {
    ScreenBox box;
    float highest = std::numeric_limits<float>::lowest();
    Vec3 head;
    for (const engine::MeshRenderer* mesh : figure.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Node& node = mesh->node();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            const Vec3 world = node.TransformPoint(local);
            box.Add(camera.WorldToScreenPoint(world, kScreen));
            if (world.y > highest) {
                highest = world.y;
                head = world;
            }
        }
    }
    box.Add(camera.WorldToScreenPoint(head + Vec3{0, kBarAboveHead, 0}, kScreen));
    return box;
}

class BossFramingTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        city::RegisterCityComponents();
        combat::RegisterCombatComponents();
    }
};

// The boss view of each floor count shows that floor's boss whole, at its stand distance, between
// the top bar and the panels, with the city tornado in front of it on screen.
TEST_F(BossFramingTest, EveryBossStandsWholeInItsFightView) {
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    for (int floors = 2; floors <= 10; ++floors) {
        SCOPED_TRACE("boss " + std::to_string(floors));
        Unlock(floors);
        World(1000).SetHasBoss(true);
        Mgr().Init();
        ASSERT_TRUE(Mgr().LockView);
        const engine::Template* source = engine::Resources::Instance().LoadTemplate("Prefab/Boss/Boss_LV" + std::to_string(floors));
        ASSERT_NE(source, nullptr);
        engine::Node* stand = scene.CreateNode("Stand");
        stand->SetLocalPosition({combat::BossView::DistanceFor(floors), 0, 0});
        engine::Node* figure = engine::Instantiate(*source, stand);
        ASSERT_NE(figure, nullptr);

        const engine::Camera& camera = *Mgr().m_camera;
        const ScreenBox box = Project(camera, *figure);
        EXPECT_GT(box.bottom, kPanelTop) << "the feet show above the panels";
        EXPECT_LT(box.top, kTopBarBottom) << "the head and its bar show below the top bar";
        EXPECT_GT(box.left, 0.0f);
        EXPECT_LT(box.right, 1.0f);
        const Vec3 tornadoBase = camera.WorldToScreenPoint({0, 0, 0}, kScreen);
        EXPECT_GT(tornadoBase.y / kScreen.y, kPanelTop) << "the tornado stands above the panels";
        EXPECT_LT(tornadoBase.y / kScreen.y, box.bottom + 0.2f) << "and in front of the boss";
        scene.Destroy(stand);
        scene.FlushDestroyed();
    }
}

}  // namespace
}  // namespace camera::test
