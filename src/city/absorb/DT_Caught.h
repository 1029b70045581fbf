#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace city {

class DT_Tornado;
class ItemEffectProxy;
class ItemResetProxy;

// A part being absorbed: pulled in by its tornado, then shrunk to nothing and put back where it
// belongs. The shrink runs on this component's own clock (no tween object per part).
class DT_Caught : public engine::Component {
public:
    static constexpr float INDRAFT_SPEED_MUL = 0.45f;
    static constexpr float SCALE_START_DISTANCE = 2.0f;
    static constexpr float SCALE_SNAP_DISTANCE = 0.1f;
    static constexpr float SCALE_SNAP_TIME = 0.05f;

    // Idle in the update until it shrinks.
    DT_Caught() { SetPassIdle(engine::ScenePass::Update, true); }
    ~DT_Caught() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void Init(DT_Tornado* tornado);
    void SetIndraft();
    void DoScale();
    void Reset();
    void ClearData();
    // Stops the shrink, if any.
    void StopTween();
    bool IsShrinking() const { return shrinkTime_ > 0; }
    // Whether the absorber still pulls it along the spiral. Switched off when the shrink starts
    // (the absorber then only calls SetIndraft); the component itself stays enabled so its
    // shrink clock keeps running.
    bool PullEnabled() const { return pullEnabled_; }

    // The absorber that caught it; refreshed from a weak handle before every use.
    DT_Tornado* tornadoReference = nullptr;
    bool isScale = false;
    bool indraft = false;
    bool isEntirty = false;
    bool isHouseDebris = false;
    engine::Vec3 m_absorbPoint;
    engine::Node* itemGo = nullptr;
    ItemEffectProxy* itemProxy = nullptr;
    ItemResetProxy* resetProxy = nullptr;
    float absorbSpeedMul = 1;
    float movementSpeed = 2;

private:
    // The tornado if it still exists (it may go first when the scene is torn down).
    DT_Tornado* Tornado();
    void StartShrink(float duration);
    engine::ComponentRef<DT_Tornado> tornadoRef_;
    // Scale tween state: from shrinkFrom_ to 0 over shrinkTime_ seconds.
    float shrinkTime_ = 0;
    float shrinkElapsed_ = 0;
    float shrinkFrom_ = 1;
    bool pullEnabled_ = true;
    // The final 0.05 s snap runs once; restarting it every step would never let it finish.
    bool snapped_ = false;
};

}  // namespace city
