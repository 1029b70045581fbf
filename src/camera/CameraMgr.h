#pragma once

#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"
#include "framework/core/Singleton.h"

namespace engine {
class Animator;
class Camera;
class Node;
}  // namespace engine

namespace framework {
class MsgArgs;
}

namespace camera {

class BossCameraPos;
class CameraPosePath;

// Frames the city and the mini-game with the camera rig (the camera root and the main camera
// under it). In the city a finger drag turns the root, its height follows the unlocked floors and
// the upgrade panel, fights glide it to a locked fight view and impacts shake it; in the
// mini-game it follows the player's tornado.
class CameraMgr : public framework::Singleton<CameraMgr> {
public:
    static constexpr float GUIDE_DRAG_COMPLETE_DELTA = 0.01f;
    static constexpr float DRAG_ROTATION_SMOOTH_TIME = 0.06f;
    static constexpr float kYawLimit = 45;
    static constexpr float kTiltMin = -30;
    static constexpr float kTiltMax = 0;
    static constexpr float kLockDuration = 0.5f;
    static constexpr float kFloorAniDuration = 0.6666667f;
    static constexpr float kFollowSmoothTime = 0.08f;
    static constexpr float kMinOffestTime = 0.1f;
    static constexpr float kFlyInDistancePerLevel = 35;
    static constexpr float kFlyInDuration = 3;
    // Screens this large render the scene at full size; smaller ones at the small-screen scale of
    // each side (70 % unless the device says otherwise), stretched to fill the screen (the
    // interface stays at full size).
    static constexpr int kFullResolutionHeight = 1920;
    static constexpr int kFullResolutionWidth = 1080;
    static constexpr float kReducedResolution = 0.7f;

    // InitMsg, InitCamera, InitResolution.
    void Init();
    void Clear();
    // Every frame, also before the game has initialised: the city drag (outside a mini-game).
    void Update(float dt);
    // After every frame update: applies the drag, or follows the mini-game tornado.
    void LateUpdate(float dt);
    // The physics-step hook; the camera has nothing to do there.
    void FixedUpdate(float /*dt*/) {}

    // At start and on every WorldChange: binds the rig and frames the current world.
    void InitCamera();
    // Once: picks the main camera's render scale for this screen (kept when the rig is bound again).
    void InitResolution();
    // The scale screens below 1080 x 1920 render the scene at, set before Init: a phone's GPU pays
    // for every pixel and keeps kReducedResolution; a desktop is always fast enough and sets 1.
    // A value outside (0, 1] is logged and ignored.
    void SetSmallScreenScale(float scale);
    float SmallScreenScale() const { return smallScreenScale_; }

    // The upgrade panel was raised (isUp) or lowered; isSmooth is not used.
    void OnChangeUpgrade(bool isUp, bool isSmooth, bool resetRot);
    void CameraResetRot();
    // Plays the floor-unlock move of the city camera animation.
    void CameraAni();
    // Back to the current root rotation as drag target, at rest.
    void ResetDragRotationTarget();

    engine::Vec3 LockViewPos() const;
    engine::Vec3 FightViewPos() const;

    // The root's height with the upgrade panel lowered, by unlocked floors (0 for any count
    // outside 0..10).
    static float FloorHeight(int floors);
    // The angle brought into (-180, 180].
    static float NormalizeAngle(float degrees);
    // A drag target moved by a pointer movement and clamped to its range.
    static float DragYaw(float current, float delta, float rotationSpeed);
    static float DragTilt(float current, float delta, float rotationSpeed);

    // Whether a mini-game runs now (asked through CameraLink).
    static bool IsTornadoGame();
    static int UnlockedFloors();

    // --- fields ---
    engine::Camera* m_camera = nullptr;
    engine::Animator* animator = nullptr;
    CameraPosePath* posePath = nullptr;  // turns the animator's time into the camera's pose
    engine::Node* cameraRoot = nullptr;
    engine::Node* followTran = nullptr;
    engine::Node* followDir = nullptr;
    bool isUp = true;
    float smoothTime = 0.2f;
    float orinalHeight = 0;
    engine::Vec3 invteralDis{-3.65f, 4.52f, 0};
    engine::Vec3 fightView{0, 30, -30};
    engine::Vec3 defaultCameraAngle{0, 12.6f, -17.7f};
    engine::TweenHandle tween;
    engine::TweenHandle shakeTween;
    engine::TweenHandle changeTween;
    engine::TweenHandle aniTween;
    BossCameraPos* bossCameraPos = nullptr;
    bool LockView = false;
    float offest = 0;
    float rotationSpeed = 0.2f;  // degrees per pixel of the reference screen
    float mouseYRotation = 0;
    float mouseZRotation = 0;
    float m_targetYRotation = 0;
    float m_targetZRotation = 0;
    float m_dragYVelocity = 0;
    float m_dragZVelocity = 0;
    bool m_isDragStartOnUI = false;
    engine::Vec3 velocity;
    bool onDrag = false;
    float offestTime = 0.26f;

private:
    void InitMsg();
    void ClearMsg();
    void OnChangeScene(const framework::MsgArgs& args);
    void OnFloorUnlock(const framework::MsgArgs& args);
    void OnCameraShake(const framework::MsgArgs& args);
    void CameraSizeChange(const framework::MsgArgs& args);
    void CameraCloseTo(const framework::MsgArgs& args);
    void SetMainCameraEnable(const framework::MsgArgs& args);
    void CameraRotatoLock(const framework::MsgArgs& args);
    void CameraObstacleLock(const framework::MsgArgs& args);
    void CameraCancelLock(const framework::MsgArgs& args);

    bool BindRig();
    void InitMiniGameCamera();
    void HoldCityAnimation();
    void PlayCameraAni(float normalisedTime);
    void FrameCurrentWorld();
    void LockTo(engine::Vec3 rootRotation, engine::Vec3 rootPosition);
    void DragUpdate();
    void TrackTouchStart();
    void TryFinishGuideDrag(engine::Vec2 delta) const;
    void ApplyDrag(float dt);
    void FollowTornado(float dt);
    // The pointer's movement of this frame in pixels of the 750 pixel wide reference screen, so
    // the same share of any screen turns the camera as far.
    static engine::Vec2 PointerDeltaInReferencePixels();

    void ApplyRenderScale();

    float renderScale_ = 1;
    float smallScreenScale_ = kReducedResolution;
};

}  // namespace camera
