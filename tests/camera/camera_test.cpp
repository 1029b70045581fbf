/*
 * Drives the camera manager by hand over the game's own rig and checks where the camera, its root
 * and the rotation targets end up. A test calls Init, which binds the rig and registers the
 * message handlers, then sends messages, drags a finger or calls the panel change directly, steps
 * frames with Run, and reads the manager's public fields. Panel height, drag, locks, shakes and
 * the mini-game all work on the same root node, so many tests check that one of them leaves it
 * alone while another holds it. The answers of the screens above the camera are installed through
 * CameraLink, and the screen size comes from the quiet system service.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera/BossCameraPos.h"
#include "camera/CameraFixture.h"
#include "camera/CameraPosePath.h"
#include "economy/FloorInfo.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "framework/bus/Send.h"
#include "framework/data/RefFloor.h"
#include "framework/managers/GuideMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/BaseWindowWrapper.h"
#include "framework/ui/WindowMgr.h"

namespace camera::test {
namespace {

using economy::test::MsgRecorder;
using engine::Vec2;
using engine::Vec3;
using framework::Send;
using framework::SendType;

// Compares each axis by itself, so a failure names the axis. The default tolerance takes up the
// rounding left by tweens and smoothing; tests that follow a moving target pass a wider one.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Euler angles compared the short way round (342.3 is -17.7).
void ExpectAngles(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(engine::math::DeltaAngle(actual.x, expected.x), 0, tolerance);
    EXPECT_NEAR(engine::math::DeltaAngle(actual.y, expected.y), 0, tolerance);
    EXPECT_NEAR(engine::math::DeltaAngle(actual.z, expected.z), 0, tolerance);
}

// ---- The rig and its first framing --------------------------------------------------------------

using CameraRigTest = CameraTest;

TEST_F(CameraRigTest, StartFramesTheCityCentreFromTheRestPose) {
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(CreateCameraRig(), rig) << "a second call finds the rig";
    Mgr().Init();
    ASSERT_NE(Mgr().cameraRoot, nullptr);
    ASSERT_NE(Mgr().m_camera, nullptr);
    ASSERT_NE(Mgr().bossCameraPos, nullptr);
    EXPECT_EQ(Mgr().m_camera->node().Name(), "Main Camera");
    EXPECT_EQ(Mgr().cameraRoot->Name(), "CameraRoot");
    ExpectAngles(Root().LocalEulerAngles(), Mgr().defaultCameraAngle);
    ExpectNear(Root().LocalPosition(), {});
    EXPECT_FALSE(Mgr().LockView);
    // The fixture wrote kWorldHeight into the row of world 1000, so this shows that the height is
    // read from the world table.
    EXPECT_NEAR(Mgr().orinalHeight, kWorldHeight, 1e-6f);
    EXPECT_TRUE(Mgr().animator->IsInState("Carmea_1"));
    // The animator never plays by itself: at speed 0 it holds the pose of the time it was given,
    // which stands for the number of unlocked floors.
    EXPECT_EQ(Mgr().animator->speed, 0);

    // The middle of the city is seen from above, in the upper part of the view, clear of the
    // floor panel over the lower part of the screen.
    const engine::Node& cam = Mgr().m_camera->node();
    // Aims at a point 2 units above the ground in the middle of the city. The vector has length 1,
    // so its dot product with a camera axis is the cosine of the angle between them.
    const Vec3 toCentre = (Vec3{0, 2, 0} - cam.Position()).Normalized();
    const float halfView = Mgr().m_camera->fieldOfView / 2;
    // The angle between the view axis and the city centre. It must stay within 80 percent of half
    // the field of view: with a field of view of 60 degrees, for example, that would allow 24
    // degrees.
    const float offAxis = std::acos(Vec3::Dot(cam.Forward(), toCentre)) * engine::math::kRad2Deg;
    EXPECT_LT(offAxis, halfView * 0.8f);
    EXPECT_GT(Vec3::Dot(cam.Up(), toCentre), 0) << "above the middle of the screen";
    EXPECT_NEAR(Vec3::Dot(cam.Right(), toCentre), 0, 1e-3f) << "centred left to right";
    EXPECT_GT(cam.Position().y, 10.0f);
}

// The held time is the unlocked floors over the ten floors of a world, so 4 floors give 0.4. The
// camera must then stand where the pose path puts that fraction.
TEST_F(CameraRigTest, TheCityAnimationHoldsTheUnlockedFloorFraction) {
    Unlock(4);
    Mgr().Init();
    EXPECT_NEAR(Mgr().animator->NormalizedTime(), 0.4f, 1e-5f);
    const Vec3 held = Mgr().m_camera->node().LocalPosition();
    ExpectNear(held, Mgr().posePath->PositionAt(0.4f));
    // A second of frames would show an animation that runs on instead of being held.
    Run(1.0f);
    ExpectNear(Mgr().m_camera->node().LocalPosition(), held);
    // More floors, a wider view.
    EXPECT_GT(Mgr().posePath->PositionAt(1.0f).Length(), Mgr().posePath->PositionAt(0.1f).Length());
}

// Two floors hold the time at 0.2 and three at 0.3. One frame after the message the time must lie
// between the two, so the view neither jumps to the end nor starts again from 0.
TEST_F(CameraRigTest, FloorUnlockPlaysFromTheLastFractionToTheNew) {
    Unlock(2);
    Mgr().Init();
    Unlock(3);
    Send::SendMsg(SendType::OnFloorUnlock, 3);
    Frame();
    const float early = Mgr().animator->NormalizedTime();
    EXPECT_GE(early, 0.2f - 1e-5f);
    EXPECT_LE(early, 0.3f + 1e-5f);
    // The extra 0.05 s is three frames, enough to pass the end of the animation whatever the
    // rounding of the frame steps.
    Run(CameraMgr::kFloorAniDuration + 0.05f);
    EXPECT_NEAR(Mgr().animator->NormalizedTime(), 0.3f, 1e-5f);
    ExpectNear(Mgr().m_camera->node().LocalPosition(), Mgr().posePath->PositionAt(0.3f));
    EXPECT_EQ(Mgr().animator->speed, 0);
}

// Each count from 1 to 10 must give a scale and a boss rotation that differ from the neutral
// answers, which is how a missing entry would show. Counts outside get the neutral answer from
// each lookup instead of a neighbour's pose.
TEST_F(CameraRigTest, FightPosesAreAuthoredForOneToTenFloors) {
    const BossCameraPos* poses = BossCameraPos::FindInScene();
    ASSERT_NE(poses, nullptr);
    for (int floors = 1; floors <= 10; ++floors) {
        EXPECT_NE(poses->GetTornadoScale(floors), 0.0f) << floors;
        EXPECT_NE(poses->GetBossCameraRotato(floors), BossCameraPos::fightView) << floors;
    }
    // Counts without an entry answer the neutral pose.
    for (int floors : {0, 11, -1}) {
        EXPECT_EQ(poses->GetCameraPos(floors), Vec3{}) << floors;
        EXPECT_EQ(poses->GetFightCameraPos(floors), Vec3{}) << floors;
        EXPECT_EQ(poses->GetBossCameraRotato(floors), BossCameraPos::fightView) << floors;
        EXPECT_EQ(poses->GetFightCameraRotato(floors), BossCameraPos::fightView) << floors;
        EXPECT_EQ(poses->GetTornadoPos(floors), Vec3{}) << floors;
        EXPECT_EQ(poses->GetTornadoScale(floors), 0.0f) << floors;
    }
}

TEST_F(CameraRigTest, LookupsTakeTheFirstEntryOfACount) {
    BossCameraPos* poses = BossCameraPos::FindInScene();
    ASSERT_NE(poses, nullptr);
    CameraPos first;
    // No entry of the content may use this index, or the lookup would find that one before the two
    // added at the end of the list.
    first.Index = 12;
    first.BossCameraPosition = {1, 2, 3};
    CameraPos second = first;
    second.BossCameraPosition = {9, 9, 9};
    poses->CameraPosList.push_back(first);
    poses->CameraPosList.push_back(second);
    EXPECT_EQ(poses->GetCameraPos(12), (Vec3{1, 2, 3}));
}

TEST_F(CameraRigTest, WithoutARigTheCameraStaysQuiet) {
    // The rig goes before Init, so the manager finds no camera. The drag, lock, shake and panel
    // change that follow must then all get by without a root node, and the log has to say why
    // nothing moves.
    engine::SceneManager::Instance().Active().DestroyImmediate(rig);
    Mgr().Init();
    EXPECT_EQ(Mgr().cameraRoot, nullptr);
    Drag({500, 500}, {30, 0}, 5);
    Send::SendMsg(SendType::CameraRotatoLock);
    Send::SendMsg(SendType::CameraShake, 0.5f, 1.0f);
    Mgr().OnChangeUpgrade(false, false, false);
    EXPECT_TRUE(log->Contains("CameraMgr: the scene has no main camera"));
}

// ---- Height table -----------------------------------------------------------------------------

TEST(CameraHeightTable, GivesTheHeightOfEveryFloorCountAndZeroOutside) {
    // The heights do not simply grow with the floors: 4 floors give 4, 5 give 3 and 8 give 3
    // again. Zero floors still give 1, while counts below 0 or above 10 give 0.
    const std::vector<std::pair<int, float>> cases = {{-1, 0}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4},  {5, 3},
                                                      {6, 6},  {7, 4}, {8, 3}, {9, 10}, {10, 23}, {11, 0}, {40, 0}};
    for (const auto& [floors, height] : cases) EXPECT_EQ(CameraMgr::FloorHeight(floors), height) << floors;
}

using CameraHeightTest = CameraTest;

TEST_F(CameraHeightTest, LoweringThePanelMovesTheRootToTheFloorHeightInAFifthOfASecond) {
    Unlock(6);
    Mgr().Init();
    Mgr().OnChangeUpgrade(false, true, false);
    // Halfway through the 0.2 s move from 0 to 6. The wide bounds only ask that the root has left
    // the start and not yet reached the end, whatever the easing.
    Run(0.1f);
    EXPECT_GT(Root().LocalPosition().y, 0.5f);
    EXPECT_LT(Root().LocalPosition().y, 5.5f);
    Run(0.15f);
    ExpectNear(Root().LocalPosition(), {0, 6, 0});
    EXPECT_FALSE(Mgr().isUp);

    // With the panel raised, the height comes from the world's table row, 7.5 here, and no longer
    // from the number of floors.
    Mgr().OnChangeUpgrade(true, false, false);
    Run(0.25f);
    ExpectNear(Root().LocalPosition(), {0, kWorldHeight, 0});
}

TEST_F(CameraHeightTest, ElevenFloorsLowerTheRootToTheGround) {
    Mgr().Init();
    // Raises the root to 7.5 first. After Init it stands at 0, so without this step a root that
    // never moved would pass the check at the end.
    Mgr().OnChangeUpgrade(true, false, false);
    Run(0.3f);
    Unlock(10);
    // No world has eleven floors in the tables; one more floor row stands in for a bad save.
    framework::RefFloor extra;
    extra.FloorID = 99;
    extra.WorldID = 1000;
    extra.Index = 11;
    // The dictionary takes ownership of the new floor, and level 1 makes it count as unlocked.
    // Together with the ten real floors that makes 11, for which the height table answers 0.
    World(1000).floorDic.Add(99, std::make_unique<economy::FloorInfo>(World(1000), extra))->SetLevel(1);
    ASSERT_EQ(CameraMgr::UnlockedFloors(), 11);
    Mgr().OnChangeUpgrade(false, false, false);
    Run(0.3f);
    ExpectNear(Root().LocalPosition(), {});
}

TEST_F(CameraHeightTest, RaisingWithResetTurnsBackToTheRestAngle) {
    Mgr().Init();
    Drag({300, 600}, {20, 0}, 10);
    Run(0.5f);
    // Makes sure there is a turn to undo. The drag covers 200 pixels, which is about 139 reference
    // units or 27.8 degrees at 0.2 degrees a unit, and takes the yaw from 12.6 to about 40.4,
    // still below the limit of 45.
    ASSERT_GT(Root().LocalEulerAngles().y, Mgr().defaultCameraAngle.y + 5);
    Mgr().OnChangeUpgrade(true, false, true);
    Run(0.5f);
    ExpectAngles(Root().LocalEulerAngles(), Mgr().defaultCameraAngle, 1e-2f);
    // The drag target has to go back along with the angle, or the smoothing would turn the view
    // towards the old target again.
    EXPECT_NEAR(Mgr().m_targetYRotation, Mgr().defaultCameraAngle.y, 1e-5f);
}

// ---- The drag -----------------------------------------------------------------------------------

using CameraDragTest = CameraTest;

TEST_F(CameraDragTest, DragTurnsTheViewSmoothlyTowardsTheFingersTarget) {
    Mgr().Init();
    const float startYaw = Root().LocalEulerAngles().y;
    Drag({300, 600}, {10, 0}, 6);  // 60 pixels to the right
    const float target = Mgr().m_targetYRotation;
    // 60 pixels of a 1080 pixel wide screen are 41.7 reference units, and at 0.2 degrees each the
    // target moves by about 8.3 degrees.
    EXPECT_NEAR(target, startYaw + 60 * kUiPerPixel * Mgr().rotationSpeed, 1e-3f);
    EXPECT_EQ(Mgr().mouseYRotation, target);
    // Not there at once, there within a few smoothing times.
    EXPECT_LT(Root().LocalEulerAngles().y, target - 0.05f);
    // The target jumps with the finger while the root only eases towards it, so the root still
    // lags when the drag ends and needs this half second to arrive.
    Run(0.5f);
    EXPECT_NEAR(Root().LocalEulerAngles().y, target, 1e-2f);
}

TEST_F(CameraDragTest, YawAndTiltStayInsideTheirRangesHoweverFarTheFingerGoes) {
    struct Case {
        Vec2 step;
        float yaw;
        float tilt;
    };
    // Screen y grows upwards: a finger moving up lifts the tilt target towards 0.
    const std::vector<Case> cases = {
        {{60, 0}, 45, -17.7f}, {{-60, 0}, -45, -17.7f}, {{0, 60}, 12.6f, 0}, {{0, -60}, 12.6f, -30}, {{80, -80}, 45, -30}};
    // Forty steps of 60 pixels ask for over 300 degrees, far past each limit. Init at the top of
    // each round puts the targets back to 12.6 and -17.7; the vertical drags depend on it, since
    // they expect a yaw of 12.6 right after a drag that ended at -45.
    for (const Case& c : cases) {
        Mgr().Init();
        Drag({540, 960}, c.step, 40);
        Run(1.0f);
        EXPECT_NEAR(Mgr().m_targetYRotation, c.yaw, 1e-3f) << c.step.x << "," << c.step.y;
        EXPECT_NEAR(Mgr().m_targetZRotation, c.tilt, 1e-3f) << c.step.x << "," << c.step.y;
        const Vec3 angles = Root().LocalEulerAngles();
        // Angles read back from the node may come as 315 for -45, so they are brought into the
        // half turn either side of 0 before the comparison.
        EXPECT_NEAR(CameraMgr::NormalizeAngle(angles.y), c.yaw, 0.05f);
        EXPECT_NEAR(CameraMgr::NormalizeAngle(angles.z), c.tilt, 0.05f);
    }
}

// 0.2 degrees per pixel of the 750 pixel wide reference screen: a tenth of the width turns 15
// degrees on any screen, and a twentieth of the width down tilts 7.5 degrees. The last screen
// was resized after the interface measured it.
TEST_F(CameraDragTest, TheSameShareOfTheScreenTurnsTheSameAngleOnEveryScreen) {
    struct Case {
        int width, height;
        bool resized;
    };
    const std::vector<Case> cases = {{450, 800, false}, {750, 1334, false}, {1080, 1920, false},
                                     {1440, 2560, false}, {600, 800, true}, {450, 1000, true}};
    engine::QuietSystemInfo& system = engine::Services::Instance().QuietSystemService();
    for (const Case& c : cases) {
        // Drops the measured screen so that the next Instance call measures again. For a resized
        // row that happens at 1080 x 1920, and the real size is set only afterwards; for the
        // others both sizes are the same.
        framework::ToolMgr::Reset();
        system.screenWidth = c.resized ? 1080 : c.width;
        system.screenHeight = c.resized ? 1920 : c.height;
        framework::ToolMgr::Instance();
        system.screenWidth = c.width;
        system.screenHeight = c.height;
        Mgr().Init();
        const float yaw = Mgr().m_targetYRotation, tilt = Mgr().m_targetZRotation;
        const float w = static_cast<float>(c.width);
        // Six steps of w/60 cover a tenth of the width: 75 of 750 units, times 0.2, is 15 degrees.
        // Six of w/120 downwards are 37.5 units or 7.5 degrees. From 12.6 and -17.7 the targets
        // reach 27.6 and -25.2, inside the limits of 45 and -30, so clamping does not hide a wrong
        // scale.
        Drag({w / 2, static_cast<float>(c.height) / 2}, {w / 60, -w / 120}, 6);
        EXPECT_NEAR(Mgr().m_targetYRotation - yaw, 15, 1e-3f) << c.width << " x " << c.height;
        EXPECT_NEAR(Mgr().m_targetZRotation - tilt, -7.5f, 1e-3f) << c.width << " x " << c.height;
        Mgr().Clear();
    }
}

TEST(CameraDragTargets, WrapAboveHalfATurnThenClamp) {
    EXPECT_EQ(CameraMgr::DragYaw(170, 100, 0.2f), -45);   // 190 wraps to -170, clamped
    // 50 units at 0.2 add 10 degrees to the 10 already there; neither the wrap nor the limit comes
    // into play.
    EXPECT_EQ(CameraMgr::DragYaw(10, 50, 0.2f), 20);
    EXPECT_EQ(CameraMgr::DragTilt(-10, -50, 0.2f), -20);
    // -10 plus 20 would be 10, but the tilt stops at 0.
    EXPECT_EQ(CameraMgr::DragTilt(-10, 100, 0.2f), 0);
    EXPECT_EQ(CameraMgr::NormalizeAngle(342.3f), 342.3f - 360);
    // Exactly half a turn is kept as it is; only larger angles lose 360 degrees.
    EXPECT_EQ(CameraMgr::NormalizeAngle(180), 180);
}

// The press at (50, 50) falls on the button in the corner, and thirty steps of 25 take the finger
// to (800, 800), well off it. Where the finger went down decides for the rest of the touch, not
// where it is now.
TEST_F(CameraDragTest, ADragThatStartsOnAButtonNeverTurnsTheCamera) {
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Node* button = canvas->CreateChild("Button");
    auto* rect = button->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->pivot = {0, 0};
    rect->sizeDelta = {200, 200};
    button->AddComponent<engine::ui::Image>();
    engine::ui::UiEventSystem::Instance();
    Mgr().Init();
    const Vec3 before = Root().LocalEulerAngles();

    // From the button out over the city.
    Drag({50, 50}, {25, 25}, 30);
    // Gives the smoothing time to show a turn, in case the target had moved after all.
    Run(0.5f);
    ExpectAngles(Root().LocalEulerAngles(), before);
    EXPECT_NEAR(Mgr().m_targetYRotation, before.y, 1e-4f);

    // The next touch on the city turns it again.
    Drag({800, 1200}, {10, 0}, 5);
    EXPECT_GT(Mgr().m_targetYRotation, before.y + 1);
}

// Three windows for the open-window rule.
template <class Self>
class CamWindow : public framework::BaseWindowWrapper<Self> {};
// Opening a window goes by its type, so each of the three needs a class of its own, and kName has
// to match a window in the test content.
class CamWindowA : public CamWindow<CamWindowA> {
public:
    static constexpr std::string_view kName = "FwWindowA";
};
class CamWindowB : public CamWindow<CamWindowB> {
public:
    static constexpr std::string_view kName = "FwWindowB";
};
class CamWindowC : public CamWindow<CamWindowC> {
public:
    static constexpr std::string_view kName = "FwWindowC";
};

TEST_F(CameraDragTest, WithThreeWindowsOpenTheDragDoesNothing) {
    Mgr().Init();
    // The windows come from the test content; the rig is in the scene already.
    engine::Resources::Instance().SetRoot(TORNADO_TEST_ASSET_DIR);
    framework::WindowMgr& windows = framework::WindowMgr::Instance();
    windows.OpenWindow<CamWindowA>();
    windows.OpenWindow<CamWindowB>();
    // The rule counts the open windows, so the list is checked before each drag; a window that
    // failed to open would otherwise make the result meaningless.
    ASSERT_EQ(windows.OpenList().size(), 2u);
    const float yaw = Mgr().m_targetYRotation;
    Drag({540, 960}, {10, 0}, 5);
    EXPECT_GT(Mgr().m_targetYRotation, yaw + 1) << "two windows leave the city draggable";

    windows.OpenWindow<CamWindowC>();
    ASSERT_EQ(windows.OpenList().size(), 3u);
    // Read again here because the first drag has already moved the target. The comparison after
    // the second drag is exact, since a blocked drag must add nothing at all.
    const float blocked = Mgr().m_targetYRotation;
    Drag({540, 960}, {10, 0}, 5);
    EXPECT_EQ(Mgr().m_targetYRotation, blocked);
}

TEST_F(CameraDragTest, EveryPressInTheCitySendsTheTapMarkerPosition) {
    Mgr().Init();
    Vec3 last;
    int count = 0;
    struct TapProbe {
        Vec3* last;
        int* count;
        void On(const framework::MsgArgs& args) {
            *last = args.Vector3(0);
            ++*count;
        }
    } probe{&last, &count};
    Send::RegisterMsg(SendType::ShowTapFX, framework::Handler(&probe, &TapProbe::On));
    In().PointerDown({120, 340});
    Frame();
    // A second frame with the finger still down: the marker belongs to the press, so holding must
    // not send it again and the count stays at 1.
    Frame();
    In().PointerUp({120, 340});
    Frame();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(last, (Vec3{120, 340, 0}));
    // The probe lives on this test's stack, so its handler has to go before the test returns, or a
    // later message would call an object that no longer exists. It is found again by the same pair
    // of object and method.
    Send::UnregisterMsg(SendType::ShowTapFX, framework::Handler(&probe, &TapProbe::On));
}

// The tutorial needs the hint on screen, at least one unlocked floor and a drag, and the three
// drags add these one at a time. Flipping dragHint is enough because the installed answers read
// the test's fields at each question.
TEST_F(CameraDragTest, TheDragTutorialCompletesOnceItsHintShows) {
    framework::GuideMgr::Instance().Init();
    Mgr().Init();
    MsgRecorder seen;
    seen.Listen({SendType::GuideDrag});
    InstallScreens();

    Drag({540, 960}, {5, 0}, 3);
    EXPECT_EQ(seen.Count(SendType::GuideDrag), 0u) << "no hint";
    screens.dragHint = true;
    Drag({540, 960}, {5, 0}, 3);
    EXPECT_EQ(seen.Count(SendType::GuideDrag), 0u) << "no floor yet";
    Unlock(1);
    Drag({540, 960}, {5, 0}, 3);
    // One drag lasts several frames and the test does not fix how many messages it sends, so it
    // asks for at least one. The count reached is then the measure for the last drag, which must
    // add none.
    EXPECT_GE(seen.Count(SendType::GuideDrag), 1u);
    EXPECT_TRUE(framework::GuideMgr::Instance().GuideDrag());
    const size_t sent = seen.Count(SendType::GuideDrag);
    Drag({540, 960}, {5, 0}, 3);
    EXPECT_EQ(seen.Count(SendType::GuideDrag), sent) << "done for good";
}

// ---- Locks ----------------------------------------------------------------------------------------

using CameraLockTest = CameraTest;

TEST_F(CameraLockTest, TheBossLockGlidesToTheFloorsFightViewAndHoldsIt) {
    Unlock(3);
    Mgr().Init();
    const BossCameraPos& poses = *Mgr().bossCameraPos;
    Send::SendMsg(SendType::CameraRotatoLock);
    EXPECT_TRUE(Mgr().LockView);
    // Half a second is the length of the glide: at 0.25 s the root must still be on its way, at
    // 0.55 s it must have arrived.
    Run(0.25f);
    EXPECT_NE(Root().LocalPosition(), poses.GetCameraPos(3));
    Run(0.3f);
    ExpectNear(Root().LocalPosition(), poses.GetCameraPos(3));
    const engine::Quat expected = engine::Quat::Euler(poses.GetBossCameraRotato(3));
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // above 0.9999 means the two rotations are less than about 1.6 degrees apart.
    EXPECT_GT(std::fabs(engine::Quat::Dot(Root().Rotation(), expected)), 0.9999f);

    // Locked: drags and the upgrade panel leave the camera alone.
    const Vec3 held = Root().LocalEulerAngles();
    Drag({540, 960}, {20, 0}, 10);
    // Without the lock this call would send the root to height 3, the entry for three floors, and
    // turn it back to the rest angle.
    Mgr().OnChangeUpgrade(false, false, true);
    Run(0.5f);
    ExpectAngles(Root().LocalEulerAngles(), held, 1e-3f);
    ExpectNear(Root().LocalPosition(), poses.GetCameraPos(3));
}

// Takes its position and rotation from the fight entries of the same pose list, not from the boss
// entries the other lock uses.
TEST_F(CameraLockTest, TheObstacleLockUsesTheFightFraming) {
    Unlock(2);
    Mgr().Init();
    const BossCameraPos& poses = *Mgr().bossCameraPos;
    Send::SendMsg(SendType::StartClearObstacle);
    Run(0.6f);
    EXPECT_TRUE(Mgr().LockView);
    ExpectNear(Root().LocalPosition(), poses.GetFightCameraPos(2));
    EXPECT_GT(std::fabs(engine::Quat::Dot(Root().Rotation(), engine::Quat::Euler(poses.GetFightCameraRotato(2)))), 0.9999f);
}

TEST_F(CameraLockTest, ReleaseFramesForThePanelAndLetsTheDragBack) {
    struct Case {
        SendType release;
        bool panelUp;
        float height;
    };
    // With the panel up the root returns to the world's height of 7.5; with it down it takes the
    // height for two floors, which is 2. Both messages end a lock that was taken with
    // CameraRotatoLock.
    for (const Case& c : {Case{SendType::CameraCancelLock, true, kWorldHeight}, Case{SendType::RemoveObstacle, false, 2}}) {
        Unlock(2);
        Mgr().Init();
        screens.panelUp = c.panelUp;
        InstallScreens();
        Send::SendMsg(SendType::CameraRotatoLock);
        Run(0.6f);
        // Two seconds long, so it would still be running at the check below if the release did not
        // stop it.
        Send::SendMsg(SendType::CameraShake, 2.0f, 1.0f);
        Send::SendMsg(c.release);
        EXPECT_FALSE(Mgr().LockView);
        EXPECT_FALSE(Mgr().shakeTween.IsActive()) << "the release stops the shake";
        Run(0.6f);
        ExpectNear(Root().LocalPosition(), {0, c.height, 0});
        ExpectAngles(Root().LocalEulerAngles(), Mgr().defaultCameraAngle, 1e-2f);
        Drag({540, 960}, {10, 0}, 5);
        EXPECT_GT(Mgr().m_targetYRotation, Mgr().defaultCameraAngle.y + 1);
    }
}

TEST_F(CameraLockTest, AWorldWithABossStartsLocked) {
    Unlock(4);
    World(1000).SetHasBoss(true);
    Mgr().Init();
    EXPECT_TRUE(Mgr().LockView);
    // No frame has been stepped since Init, so a world that starts with a boss is framed at once,
    // without the glide that a lock during play has.
    ExpectNear(Root().LocalPosition(), Mgr().bossCameraPos->GetCameraPos(4));
    World(1000).SetHasBoss(false);
    // The change of world makes the manager look at the boss flag again, which is why clearing the
    // flag comes first.
    Send::SendMsg(SendType::WorldChange, true);
    EXPECT_FALSE(Mgr().LockView);
}

TEST_F(CameraLockTest, InTheMiniGameLocksShakesAndDragsChangeNothing) {
    Mgr().Init();
    // Init ran while this was still false, so the city framing is in place. From here on two
    // locks, a shake and a drag must each leave the position and angles recorded below as they
    // are.
    screens.tornadoGame = true;
    InstallScreens();
    const Vec3 position = Root().LocalPosition();
    const Vec3 angles = Root().LocalEulerAngles();
    Send::SendMsg(SendType::CameraRotatoLock);
    Send::SendMsg(SendType::StartClearObstacle);
    Send::SendMsg(SendType::CameraShake, 1.0f, 2.0f);
    Drag({540, 960}, {20, 0}, 5);
    Run(0.6f);
    EXPECT_FALSE(Mgr().LockView);
    EXPECT_FALSE(Mgr().shakeTween.IsActive());
    ExpectNear(Root().LocalPosition(), position);
    ExpectAngles(Root().LocalEulerAngles(), angles);
}

// ---- Shakes -------------------------------------------------------------------------------------

using CameraShakeTest = CameraTest;

TEST_F(CameraShakeTest, AShakeDuringAShakeIsIgnoredAndTheNextOnePlaysAfterIt) {
    Mgr().Init();
    Send::SendMsg(SendType::CameraShake, 0.5f, 1.0f);
    // A copy of the handle is kept to tell later whether the manager still holds this shake or has
    // started another.
    const engine::TweenHandle first = Mgr().shakeTween;
    ASSERT_TRUE(first.IsActive());
    EXPECT_NEAR(first.Duration(), 0.5f, 1e-6f);
    Run(0.1f);
    EXPECT_NE(Root().LocalPosition(), Vec3{}) << "it shakes";
    Send::SendMsg(SendType::CameraShake, 3.0f, 5.0f);
    EXPECT_EQ(Mgr().shakeTween, first);
    // Together 0.55 s, just past the end of the first shake. Had the 3 second one replaced it or
    // been queued, the handle would still be valid and the root away from its resting place.
    Run(0.45f);
    EXPECT_FALSE(Mgr().shakeTween.Valid());
    ExpectNear(Root().LocalPosition(), {});
    Send::SendMsg(SendType::CameraShake, 0.3f, 1.0f);
    EXPECT_TRUE(Mgr().shakeTween.IsActive());
    EXPECT_NE(Mgr().shakeTween, first);
}

// ---- Mini-game ----------------------------------------------------------------------------------

class CameraMiniGameTest : public CameraTest {
protected:
    // Builds the nodes a running mini-game would offer: the tornado, the child that gives its
    // heading and the anchor the camera takes its place from. running is still false, so Init in
    // each test frames the city first.
    void SetUp() override {
        CameraTest::SetUp();
        engine::Scene& scene = engine::SceneManager::Instance().Active();
        tornado = scene.CreateNode("Player");
        tornado->SetPosition({10, 0, 5});
        heading = tornado->CreateChild("Items");
        anchor = tornado->CreateChild("Main Camera");
        anchor->SetLocalPosition({-3.65f, 4.52f, 0});
        anchor->SetLocalEulerAngles({20, 90, 0});
        CameraLink::Instance().Install(std::make_unique<MiniGame>(*this));
    }

    // The running mini-game as this test holds it.
    class MiniGame final : public CameraSurroundings {
    public:
        // Keeps a reference to the test and reads its fields whenever it is asked, so changing
        // level or speedMul in a test takes effect without installing the answers again.
        explicit MiniGame(const CameraMiniGameTest& test) : test_(test) {}
        bool IsTornadoGame() const override { return test_.running; }
        MiniGamePlayer MiniGameTornado() const override {
            MiniGamePlayer player;
            player.tornado = test_.tornado;
            player.heading = test_.heading;
            player.cameraAnchor = test_.anchor;
            player.playerLevel = test_.level;
            player.speedMul = test_.speedMul;
            player.cameraOffset = 1.5f;
            return player;
        }

    private:
        const CameraMiniGameTest& test_;
    };

    // The flag is set before the message, so the camera finds the game running when it handles the
    // change of world.
    void Enter() {
        running = true;
        Send::SendMsg(SendType::WorldChange, false);
    }

    engine::Node* tornado = nullptr;
    engine::Node* heading = nullptr;
    engine::Node* anchor = nullptr;
    bool running = false;
    int level = 1;
    float speedMul = 1.2f;
};

TEST_F(CameraMiniGameTest, EnteringPutsTheCameraOnTheTornadoAndFollowsIt) {
    Mgr().Init();
    Enter();
    ExpectNear(Root().Position(), {10, 0, 5});
    ExpectNear(Mgr().m_camera->node().LocalPosition(), anchor->LocalPosition());
    // The follow time starts at 0.26 s and is divided by the speed factor of 1.2, which gives
    // about 0.217 s: a faster tornado is followed more tightly.
    EXPECT_NEAR(Mgr().offestTime, 0.26f / 1.2f, 1e-6f);
    EXPECT_NEAR(Mgr().offest, 0.2f, 1e-6f);

    tornado->SetPosition({20, 0, 5});
    Run(1.0f);
    // The follow is smoothed and only draws near its goal, hence the wider tolerance after one
    // second.
    ExpectNear(Root().Position(), {20, 0, 5}, 1e-2f);
    // Steering leads the camera ahead along the heading.
    Mgr().onDrag = true;
    Run(2.0f);
    // While steering, the goal lies ahead of the tornado by the offset, 0.2 units here, in the
    // direction the heading node faces.
    ExpectNear(Root().Position(), Vec3{20, 0, 5} + heading->Forward() * Mgr().offest, 1e-2f);
}

TEST_F(CameraMiniGameTest, RepeatedGamesShortenTheFollowTimeDownToATenth) {
    Mgr().Init();
    speedMul = 4;
    Enter();
    // 0.26 divided by 4 would be 0.065 s, below the smallest time allowed, so that smallest time
    // is used.
    EXPECT_NEAR(Mgr().offestTime, CameraMgr::kMinOffestTime, 1e-6f);
    speedMul = 0;  // a level without a speed factor leaves the time as it is
    Enter();
    // Dividing by a factor of 0 would give an endless follow time; the value of the previous game
    // must survive instead.
    EXPECT_NEAR(Mgr().offestTime, CameraMgr::kMinOffestTime, 1e-6f);
}

TEST_F(CameraMiniGameTest, OffsetChangeAndFlyIn) {
    Mgr().Init();
    Enter();
    Send::SendMsg(SendType::CameraOffestChange, Vec3{-5, 6, 0});
    EXPECT_NEAR(Mgr().offest, 3.0f, 1e-6f);
    Run(0.25f);
    ExpectNear(Mgr().m_camera->node().LocalPosition(), {-5, 6, 0});

    level = 2;
    Send::SendMsg(SendType::CameraCloseTo);
    // Measured right after the message with no frame in between: the camera is first set 70 units
    // away from its place and then flies back to it within the 3 seconds that follow.
    const float away = (Mgr().m_camera->node().LocalPosition() - Vec3{-5, 6, 0}).Length();
    EXPECT_NEAR(away, 70.0f, 1e-2f);
    Run(3.05f);
    ExpectNear(Mgr().m_camera->node().LocalPosition(), {-5, 6, 0}, 1e-3f);
}

TEST_F(CameraMiniGameTest, TheShopHidesTheMainCamera) {
    Mgr().Init();
    Send::SendMsg(SendType::SetMainCameraEnable, false);
    EXPECT_FALSE(Mgr().m_camera->Enabled());
    Send::SendMsg(SendType::SetMainCameraEnable, true);
    EXPECT_TRUE(Mgr().m_camera->Enabled());
}

TEST_F(CameraMiniGameTest, ClearRemovesEveryHandlerInitAdded) {
    const std::vector<SendType> types = {SendType::WorldChange,        SendType::OnFloorUnlock,     SendType::CameraShake,
                                         SendType::CameraOffestChange, SendType::CameraCloseTo,     SendType::SetMainCameraEnable,
                                         SendType::CameraRotatoLock,   SendType::StartClearObstacle, SendType::CameraCancelLock,
                                         SendType::RemoveObstacle};
    // The fixture or other managers may listen to the same messages, so the counts are compared
    // with those from before Init. Init must add exactly one handler per type and Clear must take
    // away just those.
    std::vector<size_t> before;
    for (SendType type : types) before.push_back(Send::Instance().HandlerCount(type));
    Mgr().Init();
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(Send::Instance().HandlerCount(types[i]), before[i] + 1) << i;
    Mgr().Clear();
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(Send::Instance().HandlerCount(types[i]), before[i]) << i;
}

// ---- Helpers of the rig -----------------------------------------------------------------------------

TEST_F(CameraRigTest, TheUiCameraKeepsTheMainCamerasFieldOfView) {
    Mgr().Init();
    engine::Node* uiNode = rig->Find("CameraRoot/Main Camera/UICamera");
    ASSERT_NE(uiNode, nullptr);
    Mgr().m_camera->fieldOfView = 42;
    // The scene's own update runs the component that copies the value. Frame would not do, as it
    // steps only the camera manager, the tweens and the input.
    engine::SceneManager::Instance().Active().Update(kFrame);
    EXPECT_EQ(uiNode->GetComponent<engine::Camera>()->fieldOfView, 42);
}

TEST_F(CameraRigTest, WhatEntersTheAntiOcclusionVolumeIsHiddenUntilItLeaves) {
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    engine::Node* volume = rig->Find("CameraRoot/Main Camera/AntiOcclusion");
    ASSERT_NE(volume, nullptr);
    engine::Node* house = scene.CreateNode("House");
    auto* mesh = house->AddComponent<engine::MeshRenderer>();
    // A node without a renderer passes through the volume as well, to show that entering and
    // leaving cope with nothing to hide. The triggers are sent by hand here, without the physics
    // world.
    engine::Node* bare = scene.CreateNode("Empty");
    scene.SendTrigger(engine::TriggerPhase::Enter, *volume, *house);
    scene.SendTrigger(engine::TriggerPhase::Enter, *volume, *bare);
    EXPECT_FALSE(mesh->Enabled());
    scene.SendTrigger(engine::TriggerPhase::Exit, *volume, *house);
    scene.SendTrigger(engine::TriggerPhase::Exit, *volume, *bare);
    EXPECT_TRUE(mesh->Enabled());
}

// With the physics world stepping, a solid house that stands in the volume stops being drawn and
// is drawn again once it is out of it: the volume's own kinematic body lets it see static colliders.
TEST_F(CameraRigTest, TheAntiOcclusionVolumeHidesAHouseThePhysicsWorldFindsInIt) {
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    engine::Node* volume = rig->Find("CameraRoot/Main Camera/AntiOcclusion");
    ASSERT_NE(volume, nullptr);
    engine::Node* house = scene.CreateNode("House");
    house->AddComponent<engine::BoxCollider>();
    auto* mesh = house->AddComponent<engine::MeshRenderer>();
    // Placed in the middle of the volume, so the physics world finds the overlap itself and no
    // trigger is sent by hand.
    house->SetPosition(volume->Position());
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Instance();
    physics.Step(engine::Time::kFixedDeltaTime);
    physics.Step(engine::Time::kFixedDeltaTime);
    EXPECT_FALSE(mesh->Enabled());
    // Lifted 500 units, the house is well clear of the volume, and the steps that follow have to
    // report that it left.
    house->SetPosition(volume->Position() + engine::Vec3{0, 500, 0});
    physics.Step(engine::Time::kFixedDeltaTime);
    physics.Step(engine::Time::kFixedDeltaTime);
    EXPECT_TRUE(mesh->Enabled());
}

// The renderer draws the scene at the main camera's render scale of each side of the screen.
TEST_F(CameraRigTest, SmallScreensRenderAtSeventyPercent) {
    struct Case {
        int width, height;
        int sceneWidth, sceneHeight;
    };
    // One side below 1080 x 1920 is enough to count as small: 1080 x 1800 is scaled for its height
    // and 1000 x 1920 for its width. Scaled sizes are cut down to whole pixels, so 1334 x 0.7 =
    // 933.8 becomes 933.
    const std::vector<Case> cases = {
        {1080, 1920, 1080, 1920}, {1440, 2560, 1440, 2560}, {750, 1334, 525, 933},
        {1080, 1800, 756, 1260},  {1000, 1920, 700, 1344},  {450, 800, 315, 560}};
    engine::QuietSystemInfo& system = engine::Services::Instance().QuietSystemService();
    for (const Case& c : cases) {
        system.screenWidth = c.width;
        system.screenHeight = c.height;
        Mgr().Init();
        // The camera keeps its render scale after Clear, so it can still be read below.
        Mgr().Clear();
        const engine::Camera& camera = *Mgr().m_camera;
        EXPECT_EQ(camera.ScenePixels(c.width), c.sceneWidth) << c.width << " x " << c.height;
        EXPECT_EQ(camera.ScenePixels(c.height), c.sceneHeight) << c.width << " x " << c.height;
    }
    // Decided once: a world change binds the rig again and keeps it.
    Send::SendMsg(SendType::WorldChange);
    // The last screen in the table was a small one, so 800 x 0.7 = 560 shows that its scale is
    // still in force.
    EXPECT_EQ(Mgr().m_camera->ScenePixels(800), 560);
}

// A desktop sets the small-screen scale to 1 before start-up; a slow device may ask for less; a
// scale that would draw nothing or more than the screen is refused and the last one kept.
TEST_F(CameraRigTest, TheSmallScreenScaleIsTheDevicesChoice) {
    engine::QuietSystemInfo& system = engine::Services::Instance().QuietSystemService();
    system.screenWidth = 450;
    system.screenHeight = 800;
    struct Case {
        float scale;
        int sceneWidth;
    };
    // The order matters: 1 and 0.5 are accepted, and 0, 1.5 and -1 must each leave the 0.5 before
    // them in place, so 450 pixels stay at 225.
    for (const Case& c : {Case{1.0f, 450}, Case{0.5f, 225}, Case{0.0f, 225}, Case{1.5f, 225}, Case{-1.0f, 225}}) {
        Mgr().SetSmallScreenScale(c.scale);
        Mgr().Init();
        Mgr().Clear();
        EXPECT_EQ(Mgr().m_camera->ScenePixels(450), c.sceneWidth) << "asked for " << c.scale;
    }
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "render scale")) << "a refused scale is reported";
}

}  // namespace
}  // namespace camera::test
