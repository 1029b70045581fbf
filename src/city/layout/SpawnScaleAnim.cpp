/*
 * Eases a node's scale from zero to a target. Play stores the target and wakes the update pass,
 * Update applies the easing, and the end of the run or Stop puts the pass back to idle; a
 * duration_ above 0 marks a running animation.
 */
#include "city/layout/SpawnScaleAnim.h"

#include "engine/scene/Node.h"

namespace city {

void SpawnScaleAnim::Play(engine::Vec3 targetScale, float duration) {
    target_ = targetScale;
    elapsed_ = 0;
    duration_ = duration;
    node().SetLocalScale(duration > 0 ? engine::Vec3{} : targetScale);
    if (duration <= 0) duration_ = 0;
    SetPassIdle(engine::ScenePass::Update, duration_ <= 0);
}

void SpawnScaleAnim::Stop() {
    // Jumps to the target so an interrupted pop is not left half grown; when nothing is playing,
    // the scale stays as it is.
    if (duration_ > 0) node().SetLocalScale(target_);
    duration_ = 0;
    SetPassIdle(engine::ScenePass::Update, true);
}

void SpawnScaleAnim::Update(float dt) {
    if (duration_ <= 0) return;
    elapsed_ += dt;
    const float t = elapsed_ >= duration_ ? 1.0f : elapsed_ / duration_;
    const float eased = 1 - (1 - t) * (1 - t);
    node().SetLocalScale(target_ * eased);
    if (t >= 1) {
        duration_ = 0;
        SetPassIdle(engine::ScenePass::Update, true);
    }
}

}  // namespace city
