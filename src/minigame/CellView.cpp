/*
 * Moves one building fragment through its life: held still in its rest pose by SetData, released
 * by Active, carried round the tornado while indraft is set, then shrunk, hidden and finally put
 * back by ClearData. The trigger callbacks set indraft or start the shrinking, and Update runs the
 * time-out and the pull. SetData has to come before Active and ClearData, since it records the
 * pose that ClearData restores.
 */
#include "minigame/CellView.h"

#include <cmath>
#include <numbers>

#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "minigame/TornadoPlayerView.h"
#include "minigame/TriggerProxy.h"

namespace minigame {

CellView::CellView(engine::Node& node) : itemGO(&node), Trans(&node) {
    rigidbody = node.GetComponent<engine::Rigidbody>();
    if (!rigidbody) rigidbody = node.AddComponent<engine::Rigidbody>();
    collider = node.GetComponent<engine::Collider>();
    trigger = node.GetOrAddComponent<TriggerProxy>();
    triggerRef_ = engine::ComponentRef<TriggerProxy>(trigger);
    trigger->Subscribe([this](engine::Node& other) { EnterTornado(other); },
                       [this](engine::Node& other) { ExitTornado(other); });
    // The parent's name is read once, here; a fragment with no parent counts as an ordinary one
    // and can time out.
    const engine::Node* parent = node.Parent();
    isHouse = parent && parent->Name() == kHouseParentName;
}

CellView::~CellView() {
    // The tween's completion and the trigger callbacks capture this, so both are cut before the
    // object goes.
    tween.Kill();
    if (TriggerProxy* relay = triggerRef_.Get()) relay->Unsubscribe();
}

void CellView::SetData(TornadoPlayerView* player) {
    oriParent = Trans->Parent();
    oriLocalPos = Trans->LocalPosition();
    oriLocalAngle = Trans->LocalEulerAngles();
    oriLocalScale = Trans->LocalScale();
    rigidbody->SetUseGravity(false);
    rigidbody->SetKinematic(true);
    if (collider) collider->SetEnabled(false);
    playerView = player;
    tornadoCenter = player ? player->Trans : nullptr;
    engine::Random& random = engine::Random::Instance();
    // Drawn once per game and not normalised, so these numbers set the strength of the torque in
    // Pull as well as its axis.
    rotationSense = {static_cast<float>(random.Range(0, 360)), static_cast<float>(random.Range(0, 360)),
                     static_cast<float>(random.Range(0, 360))};
}

void CellView::Active() {
    isActive = true;
    rigidbody->SetKinematic(false);
    // Gravity stays off for a loose fragment too, so it does not drop by its own weight.
    rigidbody->SetUseGravity(false);
    if (collider) collider->SetEnabled(true);
}

void CellView::EnterTornado(engine::Node& other) {
    if (!other.CompareTag(kTornadoTag)) return;
    rigidbody->SetVelocity({});
    rigidbody->SetUseGravity(false);
    indraft = true;
}

void CellView::ExitTornado(engine::Node& other) {
    if (!other.CompareTag(kTornadoTag)) return;
    // indraft stays set, so the fragment goes on circling while it shrinks, until Vanished clears
    // it.
    Disappear();
}

void CellView::Update(float dt) {
    // Time spent inside the funnel counts as well. A house fragment skips the timer and shrinks
    // only after leaving the funnel.
    if (isActive && !isDestory && !isHouse) {
        curTime += dt;
        // Summed frame times: a timer that lands a rounding error short has still run out.
        if (curTime + kTimeTolerance >= disIntervalTime) {
            curTime = 0;
            Disappear();
        }
    }
    if (indraft) Pull(dt);
}

engine::Vec3 CellView::ColliderSize() const {
    if (!collider) return {};
    const engine::Vec3 scale = Trans->LossyScale();
    const engine::Vec3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const engine::ColliderGeometry shape = collider->Geometry();
    if (shape.kind == engine::ColliderGeometry::Kind::Box) {
        return {shape.size.x * absScale.x, shape.size.y * absScale.y, shape.size.z * absScale.z};
    }
    // A shape that is not a box is measured as a sphere by its largest scale: radius 0.5 at scale
    // (1, 3, 2) gives 3 on each axis.
    const float d = 2 * shape.radius * std::fmax(absScale.x, std::fmax(absScale.y, absScale.z));
    return {d, d, d};
}

void CellView::Pull(float dt) {
    if (!playerView || !tornadoCenter) return;
    const engine::Vec3 size = ColliderSize();
    // Grows with mass and the squared footprint, height left out: force 0.02, mass 1 and a 2 by 2
    // base give about 0.0011. Without a collider the size is zero and so is the spin.
    const float spin = selfRotationForce * std::numbers::pi_v<float> / 180.0f * rigidbody->Mass() * 0.4f *
                       (size.x * size.x + size.z * size.z);
    rigidbody->AddTorque(rotationSense * (spin * dt), engine::ForceMode::Acceleration);
    const engine::Vec3 center = tornadoCenter->Position();
    const engine::Vec3 toCenter = (center - Trans->Position()).Normalized();
    Trans->SetPosition(Trans->Position() + engine::Vec3::Up() * (dt * playerView->liftForce) + playerView->posOffest);
    const float pull = playerView->attractionForce * playerView->attractionForce * dt;
    // The direction is normalised before its height is dropped, so the pull weakens with the
    // height difference: an offset of (3, -4, 0) leaves 0.6 sideways.
    rigidbody->AddForce(engine::Vec3{toCenter.x, 0, toCenter.z} * pull, engine::ForceMode::Force);
    // With rotationForce 2 and a frame of 0.02 s this turns the fragment by 7 degrees.
    Trans->RotateAround(center, engine::Vec3::Up(), playerView->rotationForce * dt * kOrbitDegrees);
}

void CellView::Disappear() {
    // The time-out and the funnel exit can both ask for this; the second call finds the flag set
    // and does not restart the tween.
    if (isDestory || tween.IsActive()) return;
    isDestory = true;
    if (collider) collider->SetEnabled(false);
    tween = engine::tween::Scale(Trans, 0.0f, kDisappearTime).OnComplete([this] { Vanished(); });
}

void CellView::Vanished() {
    rigidbody->SetKinematic(true);
    indraft = false;
    Trans->SetActive(false);
}

void CellView::ClearData() {
    // Killed first, or the running tween could overwrite the scale restored below and Vanished
    // could still hide the node.
    tween.Kill();
    if (TriggerProxy* relay = triggerRef_.Get()) relay->Unsubscribe();
    trigger = nullptr;
    triggerRef_ = {};
    // The next game finds it at rest, not still drifting from this one.
    if (!rigidbody->IsKinematic()) {
        rigidbody->SetVelocity({});
        rigidbody->SetAngularVelocity({});
    }
    rigidbody->SetKinematic(true);
    if (collider) collider->SetEnabled(false);
    // The parent goes back before the pose, because the remembered values are local to it.
    if (oriParent && Trans->Parent() != oriParent) Trans->SetParent(oriParent, false);
    Trans->SetLocalPosition(oriLocalPos);
    Trans->SetLocalEulerAngles(oriLocalAngle);
    Trans->SetLocalScale(oriLocalScale);
    isActive = false;
    isDestory = false;
    indraft = false;
    curTime = 0;
}

}  // namespace minigame
