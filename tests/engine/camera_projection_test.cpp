/*
 * Pins down how a camera turns world points into screen pixels and depth, and how world-space
 * canvases are sized and hit. The projection tests build cameras through one helper with a 90
 * degree view on a 200 by 100 screen, so the expected pixels follow from simple arithmetic. The
 * canvas tests need no camera: one reads a canvas size from its rect, the other raycasts where two
 * canvases compete for the same pointer position.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "support/UiRect.h"

namespace engine {
namespace {

constexpr Vec2 kScreen{200, 100};

class CameraProjectionTest : public test::FreshEngineTest {
protected:
    static Camera* MakeCamera(Scene& scene, Vec3 position, Vec3 euler) {
        Node* node = scene.CreateNode("Camera");
        node->SetPosition(position);
        node->SetEulerAngles(euler);
        auto* camera = node->AddComponent<Camera>();
        camera->fieldOfView = 90;  // half the screen's height spans as much as the depth
        return camera;
    }

    Scene scene_;
};

// Perspective, 90 degrees over 100 pixels: at depth d one scene unit spans 50 / d pixels.
TEST_F(CameraProjectionTest, WorldPointsLandWhereThePerspectiveViewShowsThem) {
    struct Case {
        const char* name;
        Vec3 position, euler, world, expected;
    };
    // Screen y grows upwards from the centre (100, 50), and z is the depth. At depth 5 a unit
    // spans 10 pixels, so a point 2 up lands at 50 + 20 = 70. With a yaw of 90 the camera's right
    // is -z, so (10, 2, -3) is 10 ahead, 3 right and 2 up: 100 + 15 and 50 + 10.
    const Case cases[] = {
        {"ahead, right of centre", {0, 0, 0}, {0, 0, 0}, {1, 0, 10}, {105, 50, 10}},
        {"ahead, above, nearer is bigger", {0, 0, 0}, {0, 0, 0}, {0, 2, 5}, {100, 70, 5}},
        {"moved camera", {3, 1, -10}, {0, 0, 0}, {3, 1, 0}, {100, 50, 10}},
        {"turned to look along +x", {0, 0, 0}, {0, 90, 0}, {10, 2, -3}, {115, 60, 10}},
        {"behind the camera reports a negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, {100, 50, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Camera* camera = MakeCamera(scene, c.position, c.euler);
        const Vec3 screen = camera->WorldToScreenPoint(c.world, kScreen);
        EXPECT_NEAR(screen.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(screen.z, c.expected.z, 1e-3f);
    }
}

TEST_F(CameraProjectionTest, PixelsPerUnitShrinkWithDepthAndAreFixedForAnOrthographicView) {
    Camera* camera = MakeCamera(scene_, {0, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(camera->PixelsPerWorldUnit(10, kScreen.y), 5, 1e-4f);
    EXPECT_NEAR(camera->PixelsPerWorldUnit(20, kScreen.y), 2.5f, 1e-4f);
    // At or behind the camera plane 50 / d is infinite or negative, so callers get 0 as "no size".
    EXPECT_EQ(camera->PixelsPerWorldUnit(0, kScreen.y), 0) << "level with the camera";
    EXPECT_EQ(camera->PixelsPerWorldUnit(-3, kScreen.y), 0) << "behind the camera";
    EXPECT_EQ(camera->PixelsPerWorldUnit(10, 0), 0) << "a minimised window";

    // The size is half the view's height: 100 pixels over 2 × 5 units gives 10 per unit, whatever
    // the depth.
    camera->orthographic = true;
    camera->orthographicSize = 5;
    EXPECT_NEAR(camera->PixelsPerWorldUnit(3, kScreen.y), 10, 1e-4f);
    EXPECT_NEAR(camera->PixelsPerWorldUnit(300, kScreen.y), 10, 1e-4f);
    const Vec3 screen = camera->WorldToScreenPoint({2, 1, 3}, kScreen);
    EXPECT_NEAR(screen.x, 120, 1e-3f);
    EXPECT_NEAR(screen.y, 60, 1e-3f);
}

TEST_F(CameraProjectionTest, AWorldSpaceCanvasIsAsLargeAsItsRect) {
    Node* node = scene_.CreateNode("Canvas");
    auto* canvas = node->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::CanvasRenderMode::WorldSpace;
    // Has to be read before the rect is added below.
    EXPECT_EQ(canvas->Size(), Vec2{}) << "without a rect it has no area";
    node->AddComponent<ui::RectTransform>()->sizeDelta = {120, 40};
    EXPECT_EQ(canvas->Size(), (Vec2{120, 40}));
}

// Numbers and bars over the scene are not pressed: the pointer passes to the screen canvas below.
TEST_F(CameraProjectionTest, TheScreenCanvasUnderAWorldSpaceCanvasGetsThePointer) {
    auto& system = Services::Instance().QuietSystemService();
    system.screenWidth = 750;
    system.screenHeight = 1334;
    Node* screen = scene_.CreateNode("Screen");
    screen->AddComponent<ui::Canvas>();
    Node* button = test::MakeRect(screen, "Button", {0, 0, 200, 200});
    button->AddComponent<ui::Image>();

    Node* world = scene_.CreateNode("World");
    auto* canvas = world->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::CanvasRenderMode::WorldSpace;
    // The world image has the same rect numbers as the button and its canvas asks for order 10,
    // yet the pointer at (50, 50) must still reach the button.
    canvas->sortingOrder = 10;
    test::MakeRect(world, "Number", {0, 0, 200, 200})->AddComponent<ui::Image>();

    EXPECT_EQ(ui::RaycastUi(scene_, {50, 50}).node, button);
}

}  // namespace
}  // namespace engine
