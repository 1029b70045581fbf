#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "camera/CameraMgr.h"
#include "camera/CameraRig.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/template/Instantiate.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/RefDataMgr.h"
#include "framework/data/RefWorld.h"
#include "framework/ui/BaseWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/UiScreensFixture.h"

namespace camera::test {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kFramingScreen{750, 1334};
// How far above the panel and below the top bar the funnel keeps clear, in screen fractions: the
// fly texts and the gift bubble float in that strip.
constexpr float kFramingMargin = 0.01f;

// Where the 3D view shows between the top bar and the floor panel, in pixels from the bottom.
struct FramingBand {
    float bottom = 0;
    float top = 0;
};

// The funnel as the world's model stands it: the tip on the ground and the mouth's rim.
struct FunnelPoints {
    std::vector<Vec3> points;
};

// The game's own content: the real camera rig, the real world table, the city models and the
// main window with the top bar over a 750 x 1334 screen.
class CityFramingTest : public ui::test::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        framework::RefDataMgr::Instance().LoadTable("world");
        RegisterCameraComponents();
        StartWorlds();
        CreateCameraRig();
        Windows().OpenWindow<ui::TopDataWindow>();
        ASSERT_NE(OpenMain(), nullptr);
        CameraMgr::Instance().Init();
    }

    static CameraMgr& Mgr() { return CameraMgr::Instance(); }

    // The lowest edge of anything the top bar shows.
    static float TopBarBottom() {
        float bottom = std::numeric_limits<float>::max();
        const framework::BaseWindow* top = Windows().GetWindow(ui::TopDataWindow::kName);
        if (!top) return bottom;
        for (const engine::ui::Image* image : top->node().GetComponentsInChildren<engine::ui::Image>(false)) {
            if (const auto* rect = image->node().GetComponent<engine::ui::RectTransform>()) {
                bottom = std::min(bottom, rect->ScreenRect().y);
            }
        }
        return bottom;
    }

    // The top of the floor panel's body or its arrow tab, wherever the panel is now.
    static float PanelTop() {
        float top = 0;
        for (const char* path : {"Root/UpgradePanel/bg", "Root/UpgradePanel/btnArrow"}) {
            const engine::Node* node = MainNode(path);
            const auto* rect = node ? node->GetComponent<engine::ui::RectTransform>() : nullptr;
            if (rect) top = std::max(top, rect->ScreenRect().y + rect->ScreenRect().height);
        }
        return top;
    }

    static FramingBand VisibleBand() { return {PanelTop(), TopBarBottom()}; }

    // The funnel of the tornado for `floors` bought floors in the city model `prefab`.
    static FunnelPoints FunnelOf(const std::string& prefab, int floors) {
        engine::Node* model = Model(prefab);
        const std::string n = std::to_string(floors);
        const engine::Node* funnel =
            model ? model->Find("Scene/Group_LV" + n + "/Tornado_LV" + n + "/RotatoTran/Funnel_Outer") : nullptr;
        if (!funnel) return {};
        // The primitive rises from its tip at the node to a mouth one across, one higher.
        return {{funnel->TransformPoint({0, 0, 0}), funnel->TransformPoint({0, 1, 0}), funnel->TransformPoint({0.5f, 1, 0}),
                 funnel->TransformPoint({-0.5f, 1, 0}), funnel->TransformPoint({0, 1, 0.5f}),
                 funnel->TransformPoint({0, 1, -0.5f})}};
    }

    // One instance per city model, standing where the pool stands a world: at the origin.
    static engine::Node* Model(const std::string& prefab) {
        engine::Scene& scene = engine::SceneManager::Instance().Active();
        if (engine::Node* found = scene.Find(prefab)) return found;
        const engine::Template* source = engine::Resources::Instance().LoadTemplate("Prefab/World/" + prefab);
        if (!source) return nullptr;
        engine::Node* model = engine::Instantiate(*source);
        if (model) model->SetName(prefab);
        return model;
    }

    static void BuyFloors(int world, int floors) {
        for (int position = 1; position <= 10; ++position) {
            economy::FloorInfo& floor = Floor(world, position + 10 * ((world - 1000) % 3));
            floor.SetLevel(position <= floors ? 1 : 0);
            floor.state = position <= floors ? economy::FloorState::Unlock : economy::FloorState::Lock;
        }
    }

    static void Settle() {
        for (int i = 0; i < 40; ++i) engine::TweenManager::Instance().Step(0.05f, 0.05f);
    }

    static void ToggleThePanel() {
        ui::UpgradePanel* panel = ui::MainWindow::Instance()->GetUpgradePanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->ArrowButton(), nullptr);
        panel->ArrowButton()->Click();
        Settle();
    }

    // Every point of the funnel inside the band and across the screen.
    static void ExpectFramed(const FunnelPoints& funnel, const FramingBand& band, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(funnel.points.empty()) << "no funnel in the model";
        const engine::Camera& camera = *Mgr().m_camera;
        const Vec3 tip = camera.WorldToScreenPoint(funnel.points[0], kFramingScreen);
        const Vec3 mouth = camera.WorldToScreenPoint(funnel.points[1], kFramingScreen);
        EXPECT_GT(tip.y / kFramingScreen.y, band.bottom / kFramingScreen.y + kFramingMargin) << "the funnel's foot shows above the panel";
        EXPECT_LT(mouth.y / kFramingScreen.y, band.top / kFramingScreen.y - kFramingMargin) << "its top shows below the top bar";
        for (const Vec3& point : funnel.points) {
            const Vec3 screen = camera.WorldToScreenPoint(point, kFramingScreen);
            EXPECT_GT(screen.z, 0) << "in front of the camera";
            EXPECT_GT(screen.y, band.bottom) << "rim above the panel";
            EXPECT_LT(screen.y, band.top) << "rim below the top bar";
            EXPECT_GT(screen.x, 0) << "rim on the screen";
            EXPECT_LT(screen.x, kFramingScreen.x) << "rim on the screen";
        }
    }
};

// At rest, after the player lowered the floor panel and after raising it again (the root then
// stands at the world's CameraHeight), and at the ends of the drag, for every world of the table
// and every number of bought floors: the whole funnel shows between the top bar and the panel.
TEST_F(CityFramingTest, TheCameraFramesTheWholeFunnelAtEveryTornadoSizeInEveryWorld) {
    const auto& worlds = framework::RefWorld::cacheMap();
    ASSERT_EQ(worlds.size(), 27u) << "the game's world table";
    const FramingBand up = VisibleBand();
    ASSERT_GT(up.top, up.bottom) << "the top bar and the panel leave the scene a band";
    for (const auto& entry : worlds) {
        const framework::RefWorld& row = entry.value;
        Worlds().SetCurrentWorldID(row.WorldID);
        for (int floors = 1; floors <= 10; ++floors) {
            const std::string where = "world " + std::to_string(row.WorldID) + ", " + std::to_string(floors) + " floors";
            BuyFloors(row.WorldID, floors);
            Mgr().InitCamera();
            Settle();
            const FunnelPoints funnel = FunnelOf(row.Prefab, floors);
            ExpectFramed(funnel, up, where + ", at rest");

            const engine::Vec3 rest = Mgr().cameraRoot->LocalEulerAngles();
            for (const Vec2 drag : {Vec2{-45, -30}, Vec2{45, -30}, Vec2{-45, 0}, Vec2{45, 0}}) {
                Mgr().cameraRoot->SetLocalEulerAngles({0, drag.x, drag.y});
                ExpectFramed(funnel, up, where + ", dragged to " + std::to_string(drag.x) + ", " + std::to_string(drag.y));
            }
            Mgr().cameraRoot->SetLocalEulerAngles(rest);

            ToggleThePanel();
            ASSERT_NEAR(Mgr().cameraRoot->LocalPosition().y, CameraMgr::FloorHeight(floors), 1e-3f);
            ExpectFramed(funnel, VisibleBand(), where + ", panel lowered");
            ToggleThePanel();
            ASSERT_NEAR(Mgr().cameraRoot->LocalPosition().y, row.CameraHeight, 1e-3f);
            ExpectFramed(funnel, VisibleBand(), where + ", panel raised again");
            if (HasFailure()) return;  // one world's report says it all
        }
    }
}

// A bigger tornado gets a farther camera, and still a bigger funnel on screen: the player sees it
// grow while the city around it widens.
TEST_F(CityFramingTest, TheCameraPullsBackAsTheTornadoGrowsAndTheFunnelStillGrowsOnScreen) {
    float lastDistance = 0;
    float lastHeight = 0;
    for (int floors = 1; floors <= 10; ++floors) {
        SCOPED_TRACE(std::to_string(floors) + " floors");
        BuyFloors(1000, floors);
        Mgr().InitCamera();
        const FunnelPoints funnel = FunnelOf("World_1", floors);
        ASSERT_FALSE(funnel.points.empty());
        const engine::Camera& camera = *Mgr().m_camera;
        const float distance = (camera.node().Position() - funnel.points[0]).Length();
        const float height = camera.WorldToScreenPoint(funnel.points[1], kFramingScreen).y -
                             camera.WorldToScreenPoint(funnel.points[0], kFramingScreen).y;
        EXPECT_GT(distance, lastDistance);
        EXPECT_GT(height, lastHeight);
        lastDistance = distance;
        lastHeight = height;
    }
}

}  // namespace
}  // namespace camera::test
