/*
 * Moves the player's tornado and holds the values that depend on its stage. SetData places the
 * body, picks the model set and calls RefreshData, which derives the model, speed, damage, pull
 * and trigger size from the set and ViewLevel; ViewLevelUp raises the stage and calls it again.
 * Drag records the heading and isMove, and Update turns them into a velocity each frame before it
 * holds the body inside the bounds. Rebound suspends this steering through allowMove until its
 * timer ends. ClearData stops the motion and returns the node to the pool, so a new game starts
 * with SetData.
 */
#include "minigame/TornadoPlayerView.h"

#include <algorithm>
#include <string>

#include "camera/CameraMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "framework/bus/Send.h"
#include "framework/data/RefMiniGame.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/ToolMgr.h"

namespace minigame {

namespace {

// Shared by all stages of a model set: the centre goes to the trigger sphere, the force into
// Rebound's impulse.
struct PlayerSetValues {
    engine::Vec3 center;
    float reboundForce;
};

// The radius goes to the trigger sphere; the other three are copied into the view's public fields.
struct PlayerStageValues {
    float radius;
    float attractionForce;
    float liftForce;
    float stopRadius;
};

// Index: the model set (PlayerLevel) - 1.
constexpr PlayerSetValues kPlayerSets[] = {
    {{0, 2, 0}, 3},
    {{0.3f, 2.6f, 0}, 4},
    {{0, 20, 0}, 20},
};

// [model set - 1][stage - 1]
constexpr PlayerStageValues kPlayerStages[3][6] = {
    {{0.3f, 0.5f, 1, 0.05f}, {0.4f, 1, 1.5f, 0.15f}, {1, 1, 2, 0.3f}, {1.5f, 1.5f, 2, 0.4f}, {1.7f, 1.5f, 2.5f, 0.5f},
     {2.5f, 2, 3, 0.6f}},
    {{0.8f, 1, 1, 0.5f}, {2.2f, 4, 1.5f, 1.5f}, {2.2f, 4, 2, 3}, {3.7f, 5, 2, 4}, {5, 5, 2.5f, 5}, {5.2f, 6, 3, 6}},
    {{5.2f, 5, 5, 5}, {5.2f, 10, 8, 8}, {10, 10, 10, 10}, {15, 15, 10, 11}, {27, 15, 15, 12}, {52, 20, 20, 13}},
};

// Orbit speed of the fragments by stage, before the common 0.7.
constexpr float kStageRotationForce[] = {2, 3, 3, 4, 4, 5};
// Applied in SetRotationForce: stage 4 gives 4 x 0.7 = 2.8.
constexpr float kRotationForceMul = 0.7f;

// These two counts must match the tables above, because the range checks before each table access
// rely on them; a larger count would read past the end.
constexpr int kStageCount = 6;
constexpr int kSetCount = 3;

constexpr engine::Vec3 kPunch{0.3f, 0.3f, 0.3f};
constexpr float kPunchTime = 0.5f;
constexpr int kPunchVibrato = 2;
constexpr float kSpringStrength = 0.2f;

}  // namespace

TornadoPlayerView::TornadoPlayerView(engine::Node& node) : itemGO(&node), Trans(&node) {
    rigidbody = node.GetComponent<engine::Rigidbody>();
    // The body is the one part added on demand, so later methods use it unchecked. A missing
    // sphere, "Items" or "Root" is only logged, and each use tests for it.
    if (!rigidbody) rigidbody = node.AddComponent<engine::Rigidbody>();
    rigidbody->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    collider = node.GetComponent<engine::SphereCollider>();
    itemRoot = node.Find("Items");
    rootTran = node.Find("Root");
    if (!collider) engine::Log::Error("TornadoPlayerView: " + node.Name() + " has no trigger sphere");
    if (!itemRoot || !rootTran) engine::Log::Error("TornadoPlayerView: " + node.Name() + " lacks \"Items\" or \"Root\"");
}

TornadoPlayerView::~TornadoPlayerView() {
    // The timer's callback holds this view and must not fire after it is gone.
    reboundTimer_.Kill();
    punch_.Kill();
}

// 0 before SetData, which RefreshData treats as having no model set.
int TornadoPlayerView::PlayerLevel() const { return refMiniGame ? refMiniGame->PlayerLevel : 0; }

float TornadoPlayerView::SpeedMul() const {
    const int set = PlayerLevel();
    return set >= 0 && set < static_cast<int>(kSpeedMul.size()) ? kSpeedMul[static_cast<size_t>(set)] : 0.0f;
}

void TornadoPlayerView::SetData(const framework::RefMiniGame& refMini, const std::vector<engine::Node*>& birthPosList,
                                engine::Node* sceneOrigin) {
    refMiniGame = &refMini;
    Level = 1;
    ViewLevel = 1;
    engine::Node* birth = sceneOrigin;
    if (!birthPosList.empty()) {
        // One of the start points is drawn at random for each game.
        birth = birthPosList[static_cast<size_t>(engine::Random::Instance().Range(0, static_cast<int>(birthPosList.size())))];
    } else {
        engine::Log::Warning("TornadoPlayerView: the arena " + refMini.Scene +
                             " has no start points; the tornado starts at the scene's origin");
    }
    Trans->SetParent(birth, false);
    // A zero local position and rotation put the tornado exactly on its parent, facing the
    // parent's way.
    Trans->SetLocalPosition({});
    Trans->SetLocalEulerAngles({});
    levelList.assign(refMini.UpgradeList.begin(), refMini.UpgradeList.end());
    // Taken after the placement, so the first Update does not report the jump from the pool as
    // movement.
    prePos = Trans->Position();
    posOffest = {};
    tornadoRoot = nullptr;
    tornadoList.clear();
    const std::string setName = "LV" + std::to_string(refMini.PlayerLevel);
    for (size_t i = 0; rootTran && i < rootTran->ChildCount(); ++i) {
        engine::Node* set = rootTran->Child(i);
        // A PlayerLevel of 2 shows the child "LV2" and hides its siblings.
        const bool active = set->Name() == setName;
        set->SetActive(active);
        if (active) tornadoRoot = set;
    }
    if (!tornadoRoot) engine::Log::Error("TornadoPlayerView: no model set " + setName + " under \"Root\"");
    for (size_t i = 0; tornadoRoot && i < tornadoRoot->ChildCount(); ++i) tornadoList.push_back(tornadoRoot->Child(i));
    // Comes last because it searches tornadoList and reads the row and stage set above.
    RefreshData();
}

// Found by name, so the order of the children does not matter. ViewLevelUp takes null as the sign
// that there is no higher stage.
engine::Node* TornadoPlayerView::StageModel(int stage) const {
    const std::string name = "3D_Tornado_LV" + std::to_string(stage);
    for (engine::Node* model : tornadoList) {
        if (model->Name() == name) return model;
    }
    return nullptr;
}

void TornadoPlayerView::RefreshData() {
    engine::Node* active = StageModel(ViewLevel);
    // Without a model for the stage, active is null and every model is hidden; the camera and
    // counter nodes then keep their former values.
    for (engine::Node* model : tornadoList) model->SetActive(model == active);
    if (active) {
        cameraTran = active->Find("Main Camera");
        expPosTran = active->Find("EXPCount");
        if (cameraTran) cameraOffest = cameraTran->LocalPosition();
    }
    SetRotationForce();
    // The list is indexed by the stage itself, not by stage - 1: stage 3 deals 50.
    if (ViewLevel >= 0 && ViewLevel < static_cast<int>(kDamageList.size())) {
        Damage = kDamageList[static_cast<size_t>(ViewLevel)];
    }
    // Model set 2 at stage 3 gives (4 x 3 + 1) x 1.2 = 15.6.
    speed = (SpeedMul() * static_cast<float>(ViewLevel) + 1) * 1.2f;
    const int set = PlayerLevel();
    // An unknown set keeps the previous sphere and pull values, while its speed multiplier of 0
    // has already made the speed 1.2.
    if (set < 1 || set > kSetCount) return;
    SetSetValues(set);
    if (ViewLevel < 1 || ViewLevel > kStageCount) return;
    SetStageValues(set, ViewLevel);
}

void TornadoPlayerView::SetRotationForce() {
    if (ViewLevel >= 1 && ViewLevel <= kStageCount) rotationForce = kStageRotationForce[ViewLevel - 1];
    rotationForce *= kRotationForceMul;
}

// Expects a set from 1 to 3; RefreshData checks it.
void TornadoPlayerView::SetSetValues(int playerLevel) {
    const PlayerSetValues& values = kPlayerSets[playerLevel - 1];
    if (collider) collider->SetCenter(values.center);
    reboundForce = values.reboundForce;
}

// Expects a set from 1 to 3 and a stage from 1 to 6, both checked by RefreshData. Set 2 at stage 4
// reads radius 3.7, attraction 5, lift 2 and stop radius 4.
void TornadoPlayerView::SetStageValues(int playerLevel, int stage) {
    const PlayerStageValues& values = kPlayerStages[playerLevel - 1][stage - 1];
    if (collider) collider->SetRadius(values.radius);
    attractionForce = values.attractionForce;
    liftForce = values.liftForce;
    stopRadius = values.stopRadius;
}

void TornadoPlayerView::Drag(engine::Vec3 dir) {
    if (camera::CameraMgr::Exists()) camera::CameraMgr::Instance().onDrag = true;
    isMove = true;
    moveDir = dir.Normalized();
    const float heading = framework::ToolMgr::SignedAngleBetween(engine::Vec3::Forward(), moveDir, engine::Vec3::Up());
    // "Items" is turned 90 degrees past the stick's heading, and its forward axis is what Update
    // and Rebound take as the direction of travel. A stick along the world's forward gives heading
    // 0 and a yaw of 90.
    if (itemRoot) itemRoot->SetEulerAngles({0, heading + 90, 0});
}

void TornadoPlayerView::PointUp() {
    if (camera::CameraMgr::Exists()) camera::CameraMgr::Instance().onDrag = false;
    StopMoving();
}

void TornadoPlayerView::StopMoving() {
    isMove = false;
    // Update stops writing the velocity once isMove is off, so without this the body would coast
    // on.
    rigidbody->SetVelocity({});
}

void TornadoPlayerView::Update(float /*dt*/) {
    // During a rebound allowMove is off; otherwise the steering would overwrite the impulse on the
    // next frame.
    if (isMove && allowMove && itemRoot) {
        const engine::Vec3 forward = itemRoot->Forward();
        // Only x and z are steered; the vertical speed is passed through unchanged.
        rigidbody->SetVelocity({forward.x * speed, rigidbody->Velocity().y, forward.z * speed});
    }
    // Runs before the offset is measured, so posOffest holds the movement after clamping.
    KeepInBounds();
    const engine::Vec3 position = Trans->Position();
    posOffest = position - prePos;
    prePos = position;
}

// min must not exceed max on x or z, as std::clamp requires; y is not used.
void TornadoPlayerView::SetBounds(engine::Vec3 min, engine::Vec3 max) {
    bounded_ = true;
    boundsMin_ = min;
    boundsMax_ = max;
}

// The trigger sphere touches nothing, so no wall could stop the tornado: it is held on the
// ground here, sliding along the edge.
void TornadoPlayerView::KeepInBounds() {
    if (!bounded_) return;
    const engine::Vec3 at = Trans->Position();
    const engine::Vec3 held{std::clamp(at.x, boundsMin_.x, boundsMax_.x), at.y, std::clamp(at.z, boundsMin_.z, boundsMax_.z)};
    if (held.x == at.x && held.z == at.z) return;
    Trans->SetPosition(held);
    engine::Vec3 velocity = rigidbody->Velocity();
    // Only the axis that was clamped loses its speed. With an x limit of 20, a body at x = 23 is
    // put back to 20 and keeps its z velocity.
    if (held.x != at.x) velocity.x = 0;
    if (held.z != at.z) velocity.z = 0;
    rigidbody->SetVelocity(velocity);
}

void TornadoPlayerView::Rebound() {
    // A hit during a running rebound is ignored, so impulses do not add up.
    if (!allowMove) return;
    allowMove = false;
    // The old velocity is cleared first, so that the impulse alone decides the push.
    rigidbody->SetVelocity({});
    const engine::Vec3 back = itemRoot ? itemRoot->Forward() * -1.0f : engine::Vec3{};
    rigidbody->AddForce(back * reboundForce, engine::ForceMode::Impulse);
    // When the time is up the push is stopped and steering is allowed again; if the stick is still
    // held, the next Update moves on at once.
    reboundTimer_ = framework::ToolMgr::Timer(kReboundTime, [this] {
        rigidbody->SetVelocity({});
        allowMove = true;
    });
}

void TornadoPlayerView::ViewLevelUp() {
    // Level must already be raised. With a list of 5 and 25, reaching level 5 adds a stage and
    // level 6 adds none.
    if (std::find(levelList.begin(), levelList.end(), Level) == levelList.end()) return;
    // Past the last stage model the tornado would vanish; it keeps its largest stage.
    if (!StageModel(ViewLevel + 1)) return;
    ViewLevel += 1;
    RefreshData();
    punch_.Kill(true);
    punch_ = engine::tween::PunchScale(Trans, kPunch, kPunchTime, kPunchVibrato, 0);
    framework::ToolMgr::Spring(Trans, 1, kSpringStrength);
    // Sent after RefreshData, which has read cameraOffest from the new stage's camera point.
    framework::Send::SendMsg(framework::SendType::CameraOffestChange, cameraOffest);
}

float TornadoPlayerView::CameraOffest() const {
    if (!cameraTran) return 0;
    // A camera point 50 units away gives a lead of 1.
    return (cameraTran->Position() - Trans->Position()).Length() * 0.02f;
}

void TornadoPlayerView::ClearData() {
    reboundTimer_.Kill();
    punch_.Kill();
    // The killed rebound timer can no longer switch this back on.
    allowMove = true;
    bounded_ = false;
    // A punch cut short can leave the scale in mid-swing.
    Trans->SetLocalScale(1);
    Trans->SetPosition(kParkPosition);
    for (engine::Node* model : tornadoList) {
        // Hidden stages are switched on as well, so their effects are reset too; RefreshData hides
        // them again in the next game.
        model->SetActive(true);
        for (engine::ParticleSystem* effect : model->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            effect->Clear();
            effect->Stop();
        }
    }
    if (camera::CameraMgr::Exists()) camera::CameraMgr::Instance().onDrag = false;
    StopMoving();
    // Comes last, since every step above still works on the node.
    framework::ObjectPool::Instance().Recycle(Trans);
}

}  // namespace minigame
