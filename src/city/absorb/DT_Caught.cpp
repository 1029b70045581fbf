/*
 * Moves a caught object to the tornado's absorb point, shrinks it to nothing and then resets it.
 * Init must come first, as it stores the tornado and the target point. The first SetIndraft fixes
 * the speed and changes the parent, and each later call moves one step and lets DoScale decide
 * about shrinking. Update runs the shrink and calls Reset at its end. The tornado is held through
 * a reference that is looked up again before use, since it may be gone by then.
 */
#include "city/absorb/DT_Caught.h"

#include "city/absorb/DT_Tornado.h"
#include "city/absorb/ItemEffectProxy.h"
#include "city/absorb/ItemResetProxy.h"
#include "city/absorb/SceneItemType.h"
#include "city/life/PeopleProxy.h"
#include "engine/Time.h"
#include "engine/scene/Node.h"

namespace city {

DT_Caught::~DT_Caught() = default;

void DT_Caught::Init(DT_Tornado* tornado) {
    StopTween();
    isScale = false;
    indraft = false;
    snapped_ = false;
    pullEnabled_ = true;
    SetEnabled(true);
    tornadoReference = tornado;
    tornadoRef_ = engine::ComponentRef<DT_Tornado>(tornado);
    itemGo = &node();
    itemProxy = node().GetComponent<ItemEffectProxy>();
    resetProxy = node().GetComponent<ItemResetProxy>();
    isHouseDebris = node().Layer() == kHouseDebrisLayer;
    isEntirty = true;
    absorbSpeedMul = itemProxy ? itemProxy->absorbSpeedMul : 1.0f;
    if (!tornado) return;
    m_absorbPoint = tornado->IndraftPoint();
    // Takes the object under the tornado's node; SetIndraft later moves it on to rotatoTran if
    // there is one.
    node().SetParent(&tornado->node(), true);
    if (node().Layer() == kPeopleLayer) {
        if (auto* people = node().GetComponentInChildren<PeopleProxy>(true)) people->SetCrazy();
    }
}

DT_Tornado* DT_Caught::Tornado() {
    tornadoReference = tornadoRef_.Get();
    return tornadoReference;
}

void DT_Caught::SetIndraft() {
    if (!Tornado()) return;
    if (!indraft) {
        indraft = true;
        // Worked out once, so a later change of tornadoStrength does not affect an object already
        // being drawn in.
        movementSpeed = tornadoReference->tornadoStrength * absorbSpeedMul * INDRAFT_SPEED_MUL;
        if (tornadoReference->rotatoTran) node().SetParent(tornadoReference->rotatoTran, true);
        if (itemProxy) itemProxy->Active();
        return;
    }
    float step = movementSpeed * engine::Time::Instance().DeltaTime();
    // Everything outside the slice layer moves at half speed.
    if (node().Layer() != kSliceLayer) step *= 0.5f;
    const engine::Vec3 position = node().Position();
    const engine::Vec3 toPoint = m_absorbPoint - position;
    const float d = toPoint.Length();
    // Lands exactly on the point when the step would reach or pass it, which also avoids dividing
    // by a zero distance.
    node().SetPosition(d <= step || d <= 0 ? m_absorbPoint : position + toPoint * (step / d));
    DoScale();
}

void DT_Caught::DoScale() {
    const float d = engine::Vec3::Distance(node().Position(), m_absorbPoint);
    // The flags let each shrink start once; without them every call within range would restart it
    // and it would never finish.
    if (!isScale && d < SCALE_START_DISTANCE) {
        isScale = true;
        pullEnabled_ = false;
        StartShrink(Tornado() ? tornadoReference->doScaleTime : SCALE_SNAP_TIME);
    } else if (isScale && !snapped_ && d < SCALE_SNAP_DISTANCE) {
        snapped_ = true;
        StartShrink(SCALE_SNAP_TIME);
    }
}

void DT_Caught::StartShrink(float duration) {
    // Starts from the current scale, so the quick second shrink goes on from where the first had
    // got to. Only x is read, as the scale is taken to be uniform.
    shrinkFrom_ = node().LocalScale().x;
    shrinkElapsed_ = 0;
    shrinkTime_ = duration > 0 ? duration : SCALE_SNAP_TIME;
    SetPassIdle(engine::ScenePass::Update, shrinkTime_ <= 0);
}

void DT_Caught::StopTween() {
    shrinkTime_ = 0;
    shrinkElapsed_ = 0;
    SetPassIdle(engine::ScenePass::Update, true);
}

void DT_Caught::Update(float dt) {
    if (shrinkTime_ <= 0) return;
    shrinkElapsed_ += dt;
    const float t = shrinkElapsed_ >= shrinkTime_ ? 1.0f : shrinkElapsed_ / shrinkTime_;
    // Out-quad, the engine tweens' default ease.
    const float eased = 1 - (1 - t) * (1 - t);
    // Halfway through, t is 0.5 and eased is 0.75, so a quarter of the starting scale is left.
    node().SetLocalScale(shrinkFrom_ * (1 - eased));
    if (t >= 1) Reset();
}

void DT_Caught::Reset() {
    StopTween();
    if (isHouseDebris) {
        node().SetActive(false);
        return;
    }
    isScale = false;
    indraft = false;
    snapped_ = false;
    pullEnabled_ = true;
    DT_Tornado* tornado = Tornado();
    if (resetProxy) resetProxy->Reset(true);
    SetEnabled(true);
    if (tornado) tornado->Remove(this);
    if (itemProxy) itemProxy->Reset();
}

void DT_Caught::ClearData() {
    StopTween();
    isScale = false;
    indraft = false;
    snapped_ = false;
    pullEnabled_ = true;
    if (DT_Tornado* tornado = Tornado()) tornado->Remove(this);
}

void DT_Caught::OnDestroy() { ClearData(); }

}  // namespace city
