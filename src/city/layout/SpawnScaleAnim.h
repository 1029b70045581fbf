#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace city {

// Grows a part from scale 0 to `target` with an out-quad ease: the pop of a prop spawned next
// to the tornado. Kept on the part and reused, so a spawn allocates nothing.
class SpawnScaleAnim : public engine::Component {
public:
    // Idle in the update until it plays.
    SpawnScaleAnim() { SetPassIdle(engine::ScenePass::Update, true); }
    void Update(float dt) override;

    void Play(engine::Vec3 targetScale, float duration);
    void Stop();
    bool Playing() const { return duration_ > 0; }
    engine::Vec3 Target() const { return target_; }

private:
    engine::Vec3 target_{1, 1, 1};
    float duration_ = 0;
    float elapsed_ = 0;
};

}  // namespace city
