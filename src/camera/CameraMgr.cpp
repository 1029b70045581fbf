/*
 * Drives the main camera through its parent node, cameraRoot, in two modes chosen each frame by
 * IsTornadoGame: following the tornado, or a city view the player turns by dragging. In the city,
 * Update only moves target angles and LateUpdate eases the root towards them. Messages start
 * tweens for locks, shakes, panel changes and floor unlocks; LockView suspends the drag while a
 * boss or obstacle framing holds. The handles tween and changeTween are shared by several of these
 * moves, so each one kills its predecessor before starting. BindRig must have found the camera
 * first; without it most steps do nothing.
 */
#include "camera/CameraMgr.h"

#include <cmath>
#include <string>

#include "camera/BossCameraPos.h"
#include "camera/CameraLink.h"
#include "camera/CameraPosePath.h"
#include "camera/CameraRig.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "framework/bus/Send.h"
#include "framework/data/RefWorld.h"
#include "framework/managers/GuideMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/WindowMgr.h"

namespace camera {

using framework::Handler;
using framework::MsgArgs;
using framework::Send;
using framework::SendType;

namespace {

constexpr float kFloorCount = 10;
// Two open windows still allow the drag; a third stops it.
constexpr size_t kMaxOpenWindowsForDrag = 2;

// Not clamped: 4 floors give 0.4, and 11 would give 1.1.
float FloorFraction(int floors) { return static_cast<float>(floors) / kFloorCount; }

}  // namespace

// --- lifecycle ---

void CameraMgr::Init() {
    InitMsg();
    // Comes before InitResolution, which needs the bound camera to apply the scale and to log the
    // rendered size.
    InitCamera();
    InitResolution();
}

void CameraMgr::Clear() { ClearMsg(); }

void CameraMgr::InitMsg() {
    Send::RegisterMsg(SendType::WorldChange, Handler(this, &CameraMgr::OnChangeScene));
    Send::RegisterMsg(SendType::OnFloorUnlock, Handler(this, &CameraMgr::OnFloorUnlock));
    Send::RegisterMsg(SendType::CameraShake, Handler(this, &CameraMgr::OnCameraShake));
    Send::RegisterMsg(SendType::CameraOffestChange, Handler(this, &CameraMgr::CameraSizeChange));
    Send::RegisterMsg(SendType::CameraCloseTo, Handler(this, &CameraMgr::CameraCloseTo));
    Send::RegisterMsg(SendType::SetMainCameraEnable, Handler(this, &CameraMgr::SetMainCameraEnable));
    Send::RegisterMsg(SendType::CameraRotatoLock, Handler(this, &CameraMgr::CameraRotatoLock));
    Send::RegisterMsg(SendType::StartClearObstacle, Handler(this, &CameraMgr::CameraObstacleLock));
    Send::RegisterMsg(SendType::CameraCancelLock, Handler(this, &CameraMgr::CameraCancelLock));
    // Clearing an obstacle ends the lock through the same handler as an explicit cancel.
    Send::RegisterMsg(SendType::RemoveObstacle, Handler(this, &CameraMgr::CameraCancelLock));
}

// Mirrors InitMsg pair by pair. A handler added there but not here would stay registered after
// Clear and be called with this manager.
void CameraMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::WorldChange, Handler(this, &CameraMgr::OnChangeScene));
    Send::UnregisterMsg(SendType::OnFloorUnlock, Handler(this, &CameraMgr::OnFloorUnlock));
    Send::UnregisterMsg(SendType::CameraShake, Handler(this, &CameraMgr::OnCameraShake));
    Send::UnregisterMsg(SendType::CameraOffestChange, Handler(this, &CameraMgr::CameraSizeChange));
    Send::UnregisterMsg(SendType::CameraCloseTo, Handler(this, &CameraMgr::CameraCloseTo));
    Send::UnregisterMsg(SendType::SetMainCameraEnable, Handler(this, &CameraMgr::SetMainCameraEnable));
    Send::UnregisterMsg(SendType::CameraRotatoLock, Handler(this, &CameraMgr::CameraRotatoLock));
    Send::UnregisterMsg(SendType::StartClearObstacle, Handler(this, &CameraMgr::CameraObstacleLock));
    Send::UnregisterMsg(SendType::CameraCancelLock, Handler(this, &CameraMgr::CameraCancelLock));
    Send::UnregisterMsg(SendType::RemoveObstacle, Handler(this, &CameraMgr::CameraCancelLock));
}

void CameraMgr::Update(float /*dt*/) {
    if (!IsTornadoGame()) DragUpdate();
}

void CameraMgr::LateUpdate(float dt) {
    if (IsTornadoGame()) {
        FollowTornado(dt);
    } else {
        ApplyDrag(dt);
    }
}

// --- queries ---

float CameraMgr::FloorHeight(int floors) {
    // Indexed by floor count, so 0 floors give 1 and 10 give 23. The heights do not rise steadily:
    // 4 floors give 4, but 5 give 3. Counts outside 0 to 10 give 0.
    static constexpr float kHeights[] = {1, 1, 2, 3, 4, 3, 6, 4, 3, 10, 23};
    constexpr int kCount = static_cast<int>(std::size(kHeights));
    return floors >= 0 && floors < kCount ? kHeights[floors] : 0.0f;
}

float CameraMgr::NormalizeAngle(float degrees) {
    // Brings the angle into 0 to 360 first, then moves the upper half below zero: 350 becomes -10
    // and 270 becomes -90, while 180 stays 180. Drag limits are signed, so targets taken from the
    // node need this form.
    float a = engine::math::Repeat(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    return a;
}

float CameraMgr::DragYaw(float current, float delta, float speed) {
    float target = current + delta * speed;
    if (target > 180.0f) target -= 360.0f;
    return engine::math::Clamp(target, -kYawLimit, kYawLimit);
}

float CameraMgr::DragTilt(float current, float delta, float speed) {
    float target = current + delta * speed;
    if (target > 180.0f) target -= 360.0f;
    return engine::math::Clamp(target, kTiltMin, kTiltMax);
}

bool CameraMgr::IsTornadoGame() { return Surroundings().IsTornadoGame(); }

int CameraMgr::UnlockedFloors() { return economy::CurrentWorldUnlockedFloors(); }

engine::Vec3 CameraMgr::LockViewPos() const {
    return bossCameraPos ? bossCameraPos->GetCameraPos(UnlockedFloors()) : engine::Vec3{};
}

engine::Vec3 CameraMgr::FightViewPos() const {
    return bossCameraPos ? bossCameraPos->GetFightCameraPos(UnlockedFloors()) : engine::Vec3{};
}

// --- framing ---

bool CameraMgr::BindRig() {
    engine::Node* cameraNode = FindMainCamera();
    if (!cameraNode) {
        // Dropping the cached pointers makes the null checks elsewhere skip their work instead of
        // using parts of a rig that is gone.
        engine::Log::Error("CameraMgr: the scene has no main camera");
        m_camera = nullptr;
        animator = nullptr;
        posePath = nullptr;
        cameraRoot = nullptr;
        return false;
    }
    m_camera = cameraNode->GetComponent<engine::Camera>();
    // A newly bound camera does not know the chosen scale yet, so it is set on each bind; a world
    // change rebinds without running InitResolution again.
    ApplyRenderScale();
    animator = cameraNode->GetComponent<engine::Animator>();
    posePath = cameraNode->GetComponent<CameraPosePath>();
    // Searched for only while none is held. Finding none is allowed: callers then use fightView
    // and zero positions.
    if (!bossCameraPos) bossCameraPos = BossCameraPos::FindInScene();
    cameraRoot = cameraNode->Parent();
    return cameraRoot != nullptr;
}

void CameraMgr::InitCamera() {
    // A rotation still running from before would overwrite the angles set below.
    changeTween.Kill();
    if (!BindRig()) return;
    cameraRoot->SetLocalEulerAngles(defaultCameraAngle);
    const framework::RefWorld* row = framework::RefWorld::GetRef(economy::WorldMgr::Instance().currentWorldID());
    // Remembered beyond this call: OnChangeUpgrade raises the root to this height when the panel
    // opens. The position set from it here is replaced by FrameCurrentWorld in the city, and by
    // the tornado's position in the mini-game when there is one.
    orinalHeight = row ? row->CameraHeight : 0.0f;
    cameraRoot->SetLocalPosition({0, orinalHeight, 0});
    if (IsTornadoGame()) {
        InitMiniGameCamera();
    } else {
        HoldCityAnimation();
        FrameCurrentWorld();
    }
    // Has to follow the framing, since it reads the angles the root has just been given.
    ResetDragRotationTarget();
}

void CameraMgr::InitMiniGameCamera() {
    const MiniGamePlayer player = Surroundings().MiniGameTornado();
    followTran = player.tornado;
    followDir = player.heading;
    // Starting lead distance, in use until a CameraOffestChange message sets another.
    offest = 0.2f;
    cameraRoot->SetLocalEulerAngles(defaultCameraAngle);
    // Jumps straight to the tornado, so the follow does not begin with a long glide from the old
    // place.
    if (followTran) cameraRoot->SetPosition(followTran->Position());
    if (player.cameraAnchor && m_camera) {
        m_camera->node().SetLocalRotation(player.cameraAnchor->LocalRotation());
        m_camera->node().SetLocalPosition(player.cameraAnchor->LocalPosition());
    }
    onDrag = false;
    // A level without a speed factor (the table's 0) would make the follow time infinite; the
    // follow keeps its last time instead.
    if (player.speedMul > 0) offestTime /= player.speedMul;
    if (offestTime <= kMinOffestTime) offestTime = kMinOffestTime;
}

// Shows the pose for the current floor count without moving through the others: 3 floors hold the
// state at 0.3.
void CameraMgr::HoldCityAnimation() { PlayCameraAni(FloorFraction(UnlockedFloors())); }

void CameraMgr::PlayCameraAni(float normalisedTime) {
    if (!animator) return;
    if (posePath) {
        posePath->PlayAt(*animator, normalisedTime);
    } else {
        // With speed 0 the animator stays at the requested time instead of playing on from it.
        animator->speed = 0;
        animator->Play(CameraPosePath::kStateName, normalisedTime);
    }
}

void CameraMgr::FrameCurrentWorld() {
    const economy::WorldInfo* world = economy::CurrentWorld();
    if (world && world->HasBoss()) {
        const int floors = UnlockedFloors();
        // The rotation is set in world space but the position in the parent's space; LockTo treats
        // its two arguments the same way. This framing snaps, while LockTo glides.
        cameraRoot->SetEulerAngles(bossCameraPos ? bossCameraPos->GetBossCameraRotato(floors) : BossCameraPos::fightView);
        cameraRoot->SetLocalPosition(LockViewPos());
        // Keeps the drag off until CameraCancelLock or a later framing clears it.
        LockView = true;
        return;
    }
    cameraRoot->SetLocalEulerAngles(defaultCameraAngle);
    cameraRoot->SetLocalPosition({});
    LockView = false;
}

void CameraMgr::ResetDragRotationTarget() {
    if (cameraRoot) {
        const engine::Vec3 angles = cameraRoot->LocalEulerAngles();
        // Targets start at the present angles, so ApplyDrag has nothing to ease and the new
        // framing stays put. Old targets would pull the root back to where the last drag left it,
        // and old velocities would carry it on.
        m_targetYRotation = NormalizeAngle(angles.y);
        m_targetZRotation = NormalizeAngle(angles.z);
    }
    m_dragYVelocity = 0;
    m_dragZVelocity = 0;
}

void CameraMgr::InitResolution() {
    const engine::ISystemInfo& system = engine::Services::Instance().System();
    const int width = system.ScreenWidth();
    const int height = system.ScreenHeight();
    // Both sides must reach their limit; a screen that is large in only one direction still gets
    // the small screen scale.
    const bool large = height >= kFullResolutionHeight && width >= kFullResolutionWidth;
    renderScale_ = large ? 1.0f : smallScreenScale_;
    ApplyRenderScale();
    if (!(renderScale_ < 1) || !m_camera) return;
    engine::Log::Info("CameraMgr: the scene renders at " + std::to_string(m_camera->ScenePixels(width)) + "x" +
                      std::to_string(m_camera->ScenePixels(height)));
}

void CameraMgr::SetSmallScreenScale(float scale) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(scale > 0 && scale <= 1)) {
        engine::Log::Error("CameraMgr: a render scale must lie in (0, 1], not " + std::to_string(scale) + "; keeping " +
                           std::to_string(smallScreenScale_));
        return;
    }
    // Only stored here. It reaches the camera at the next InitResolution, so it has to be set
    // before Init to count from the start.
    smallScreenScale_ = scale;
}

void CameraMgr::ApplyRenderScale() {
    if (m_camera) m_camera->renderScale = renderScale_;
}

// --- upgrade panel ---

void CameraMgr::OnChangeUpgrade(bool _isUp, bool /*isSmooth*/, bool resetRot) {
    // Kept even while locked: the release frames the camera for the panel as it is then.
    isUp = _isUp;
    if (LockView) return;
    tween.Kill();
    if (!cameraRoot) return;
    // A raised panel uses the world's CameraHeight, a lowered one the height for the unlocked
    // floors.
    const float height = _isUp ? orinalHeight : FloorHeight(UnlockedFloors());
    tween = engine::tween::LocalMove(cameraRoot, {0, height, 0}, smoothTime).SetEase(engine::Ease::Linear);
    if (_isUp && resetRot) CameraResetRot();
}

void CameraMgr::CameraResetRot() {
    if (LockView) return;
    // The targets change along with the tween because ApplyDrag also writes the rotation every
    // frame; with the old targets it would work against the tween and win once that ended.
    m_targetYRotation = defaultCameraAngle.y;
    m_targetZRotation = defaultCameraAngle.z;
    if (!cameraRoot) return;
    changeTween.Kill();
    changeTween = engine::tween::LocalRotate(cameraRoot, defaultCameraAngle, smoothTime).SetEase(engine::Ease::Linear);
}

// --- floor unlock ---

void CameraMgr::CameraAni() {
    // Glides from the previous floor's pose to the new one. The message comes with the count
    // already raised, so at 4 floors the tween runs from 0.3 to 0.4. The completion step sets the
    // end value itself, so the pose rests exactly there whatever value the easing gave last.
    aniTween.Kill();
    const int floors = UnlockedFloors();
    const float from = FloorFraction(floors - 1);
    const float to = FloorFraction(floors);
    if (animator) animator->speed = 0;
    aniTween = engine::tween::Float(from, to, kFloorAniDuration, [this](float t) { PlayCameraAni(t); })
                   .SetEase(engine::Ease::Flash)
                   .OnComplete([this, to] { PlayCameraAni(to); });
}

void CameraMgr::OnFloorUnlock(const MsgArgs& /*args*/) { CameraAni(); }

void CameraMgr::OnChangeScene(const MsgArgs& /*args*/) { InitCamera(); }

// --- locks ---

void CameraMgr::LockTo(engine::Vec3 rootRotation, engine::Vec3 rootPosition) {
    // Set before anything else, so the drag stops writing the rotation and leaves the root to the
    // two tweens below.
    LockView = true;
    tween.Kill();
    changeTween.Kill();
    if (!cameraRoot) return;
    const engine::Quat world = engine::Quat::Euler(rootRotation);
    const engine::Node* parent = cameraRoot->Parent();
    // The tween works in the parent's space, so the parent's rotation is taken out first. Under a
    // parent turned 90 degrees about the vertical, a wanted yaw of 30 becomes a local yaw of -60.
    const engine::Quat local = parent ? parent->Rotation().Inverse() * world : world;
    changeTween = engine::tween::LocalRotateQuat(cameraRoot, local, kLockDuration).SetEase(engine::Ease::Linear);
    tween = engine::tween::LocalMove(cameraRoot, rootPosition, kLockDuration).SetEase(engine::Ease::Linear);
}

void CameraMgr::CameraRotatoLock(const MsgArgs& /*args*/) {
    if (IsTornadoGame()) return;
    const int floors = UnlockedFloors();
    const engine::Vec3 rotation = bossCameraPos ? bossCameraPos->GetBossCameraRotato(floors) : BossCameraPos::fightView;
    LockTo(rotation, LockViewPos());
}

void CameraMgr::CameraObstacleLock(const MsgArgs& /*args*/) {
    if (IsTornadoGame()) return;
    const int floors = UnlockedFloors();
    const engine::Vec3 rotation = bossCameraPos ? bossCameraPos->GetFightCameraRotato(floors) : BossCameraPos::fightView;
    LockTo(rotation, FightViewPos());
}

void CameraMgr::CameraCancelLock(const MsgArgs& /*args*/) {
    if (IsTornadoGame()) return;
    shakeTween.Kill();
    // Must be cleared before the call below, which returns early while the view is locked. That
    // call glides the root to the height for the panel's present state and resets the rotation
    // only if the panel is up; otherwise ApplyDrag eases back to the last drag targets.
    LockView = false;
    OnChangeUpgrade(Surroundings().IsUpgradePanelUp(), false, true);
}

// --- shakes and the mini-game ---

void CameraMgr::OnCameraShake(const MsgArgs& args) {
    // A shake arriving during another is dropped, not queued.
    if (shakeTween.IsActive() || IsTornadoGame() || !cameraRoot) return;
    const float duration = args.Float(0);
    const float strength = args.Float(1);
    shakeTween = engine::tween::ShakePosition(cameraRoot, duration, strength, 20, 50, false, true)
                     .OnComplete([this] { shakeTween = engine::TweenHandle(); });
}

void CameraMgr::CameraSizeChange(const MsgArgs& args) {
    tween.Kill();
    invteralDis = args.Vector3(0);
    // The lead that FollowTornado adds while steering: a cameraOffset of 3 puts the follow point 6
    // units ahead of the tornado.
    offest = 2 * Surroundings().MiniGameTornado().cameraOffset;
    if (m_camera) tween = engine::tween::LocalMove(&m_camera->node(), invteralDis, smoothTime);
}

void CameraMgr::CameraCloseTo(const MsgArgs& /*args*/) {
    tween.Kill();
    if (!m_camera) return;
    engine::Node& cameraNode = m_camera->node();
    // Taken before the camera is moved back, as it is where the fly-in ends. The step back grows
    // with the level: level 3 starts three times kFlyInDistancePerLevel behind, and level 0 does
    // not move.
    const engine::Vec3 rest = cameraNode.LocalPosition();
    const int level = Surroundings().MiniGameTornado().playerLevel;
    cameraNode.SetPosition(cameraNode.Position() - cameraNode.Forward() * (kFlyInDistancePerLevel * static_cast<float>(level)));
    tween = engine::tween::LocalMove(&cameraNode, rest, kFlyInDuration);
}

void CameraMgr::SetMainCameraEnable(const MsgArgs& args) {
    if (m_camera) m_camera->SetEnabled(args.Bool(0));
}

void CameraMgr::FollowTornado(float dt) {
    if (!cameraRoot || !followTran) return;
    // Reapplied each frame, so the root keeps one angle whichever way the tornado turns.
    cameraRoot->SetLocalEulerAngles(defaultCameraAngle);
    engine::Vec3 target = followTran->Position();
    float followTime = kFollowSmoothTime;
    if (onDrag) {
        // Aims ahead of the tornado only while steering. Without a heading node the follow time
        // still changes but the target stays on the tornado.
        if (followDir) target = target + followDir->Forward() * offest;
        followTime = offestTime;
    }
    cameraRoot->SetPosition(engine::math::SmoothDamp(cameraRoot->Position(), target, velocity, followTime, dt));
}

// --- the city drag ---

void CameraMgr::DragUpdate() {
    if (framework::WindowMgr::Instance().OpenList().size() > kMaxOpenWindowsForDrag || !cameraRoot || LockView) return;
    // Runs before the test below, which relies on the flag it updates.
    TrackTouchStart();
    const engine::Input& input = engine::Input::Instance();
    // The frame of the press only records where the touch began; turning starts with the frames
    // after it.
    if (m_isDragStartOnUI || !input.GetPointer() || input.GetPointerDown()) return;
    const engine::Vec2 delta = PointerDeltaInReferencePixels();
    if (delta.x == 0 && delta.y == 0) return;
    m_targetYRotation = DragYaw(m_targetYRotation, delta.x, rotationSpeed);
    m_targetZRotation = DragTilt(m_targetZRotation, delta.y, rotationSpeed);
    mouseYRotation = m_targetYRotation;
    mouseZRotation = m_targetZRotation;
    TryFinishGuideDrag(delta);
}

void CameraMgr::TrackTouchStart() {
    const engine::Input& input = engine::Input::Instance();
    if (input.GetPointerUp() || !input.GetPointer()) {
        m_isDragStartOnUI = false;
    } else if (input.GetPointerDown()) {
        // Decided once at the press and kept until release, so a drag that began on a button does
        // not turn the city after sliding off it.
        m_isDragStartOnUI = framework::ToolMgr::IsPointerOverUI(input.PointerPosition());
    }
}

engine::Vec2 CameraMgr::PointerDeltaInReferencePixels() {
    const int width = engine::Services::Instance().System().ScreenWidth();
    // Avoids dividing by zero; DragUpdate sees no movement and leaves the targets alone.
    if (width <= 0) return {};
    // One scale for both axes, from the width alone: a pixel is square, and the interface's own
    // height scale is measured once and goes stale when the window is resized.
    const float perPixel = framework::ToolMgr::windowScale.x / static_cast<float>(width);
    return engine::Input::Instance().PointerDelta() * perPixel;
}

void CameraMgr::TryFinishGuideDrag(engine::Vec2 delta) const {
    if (framework::GuideMgr::Instance().GuideDrag() || UnlockedFloors() < 1) return;
    if (!Surroundings().IsGuideDragShow()) return;
    // Compares one frame's movement on either axis, not the sum over the drag, so a slow drag may
    // go a long way without finishing the hint.
    if (std::fabs(delta.x) > GUIDE_DRAG_COMPLETE_DELTA || std::fabs(delta.y) > GUIDE_DRAG_COMPLETE_DELTA) {
        Send::SendMsg(SendType::GuideDrag);
    }
}

void CameraMgr::ApplyDrag(float dt) {
    if (!cameraRoot || LockView) return;
    const engine::Vec3 angles = cameraRoot->LocalEulerAngles();
    const float y = engine::math::SmoothDampAngle(angles.y, m_targetYRotation, m_dragYVelocity, DRAG_ROTATION_SMOOTH_TIME, dt);
    const float z = engine::math::SmoothDampAngle(angles.z, m_targetZRotation, m_dragZVelocity, DRAG_ROTATION_SMOOTH_TIME, dt);
    // The first angle is forced to 0; only the other two follow the drag.
    cameraRoot->SetLocalEulerAngles({0, y, z});
    const engine::Input& input = engine::Input::Instance();
    if (input.GetPointerDown()) {
        const engine::Vec2 pos = input.PointerPosition();
        // Sent for any press, on the interface or off it, but not while the view is locked because
        // of the return above.
        Send::SendMsg(SendType::ShowTapFX, engine::Vec3{pos.x, pos.y, 0});
    }
}

}  // namespace camera
