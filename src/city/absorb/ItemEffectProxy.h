#pragma once

#include <vector>

#include "city/absorb/SceneItemType.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {
class MeshRenderer;
class Node;
}

namespace city {

class ItemProxy;

// A breakable part of a prop. When the absorber takes it, it breaks up into its slices (direct
// children on layer 8), which are absorbed one by one; once every slice is back the prop is
// restored and returned to the pool.
//
// The break-up is a small timed sequence stepped in Update (at most one per part) rather than
// a routine, so taking props in costs no allocation.
class ItemEffectProxy : public engine::Component {
public:
    static constexpr float BOX_SLICE_STEP = 0.05f;
    static constexpr float HOUSE_SLICE_STEP = 0.02f;
    static constexpr float BIG_HOUSE_TIME = 2.5f;

    // Idle in the update until a break-up runs.
    ItemEffectProxy() { SetPassIdle(engine::ScenePass::Update, true); }
    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;

    void SetData();
    void SetRigidbody(bool on);
    void Active();
    void Reset();
    void ClearData();
    bool IsBreaking() const { return breakStep_ >= 0; }

    SceneItemType type = SceneItemType::Box;
    ItemEffectProxy* parentItemProxy = nullptr;
    ItemProxy* createItemProxy = nullptr;
    ItemProxy* m_ownerItemProxy = nullptr;
    engine::Vec3 oriLocalPos;
    engine::Quat oriLocalRot;
    engine::Vec3 oriLocalScale{1, 1, 1};
    engine::Node* oriParent = nullptr;
    engine::Node* floor = nullptr;
    engine::MeshRenderer* mesh = nullptr;
    bool resetReady = false;
    bool RigidbodyOn = false;
    float absorbSpeedMul = 1;
    std::vector<engine::Node*> boxSlices;
    std::vector<ItemEffectProxy*> sliceEffects;
    int sliceResetCount = 0;
    int sliceCount = 0;

private:
    void CollectSlices();
    void RestoreSlice(size_t index, bool show);
    void RestorePose();
    void ShowAllSlices(bool show);
    void SetOwnLook(bool on);
    void StopBreakUp() {
        breakStep_ = -1;
        SetPassIdle(engine::ScenePass::Update, true);
    }
    void FinishReset();

    // The running break-up: index of the next slice to capture (-1: none) and time until then.
    int breakStep_ = -1;
    float breakWait_ = 0;
    float breakInterval_ = 0;
};

}  // namespace city
