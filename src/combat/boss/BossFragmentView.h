#pragma once

#include <functional>

#include "combat/boss/ShadowGroup.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

namespace combat {

// One fragment of a boss figure: trembles while the boss is hit near it, breaks off in its turn
// and flies, spinning, into the city tornado (or now and then into the ad tornado), then goes
// back to its place, hidden, until the boss's object is recycled.
class BossFragmentView {
public:
    static constexpr float SCALE_TIME = 0.5f;
    static constexpr float SHAKE_TIME = 1.0f;
    // The ad tornado takes fragments only while it has more than this many seconds left.
    static constexpr int AD_TARGET_MIN_SECONDS = 10;

    explicit BossFragmentView(engine::Node* fragment);
    ~BossFragmentView();
    BossFragmentView(const BossFragmentView&) = delete;
    BossFragmentView& operator=(const BossFragmentView&) = delete;

    void SetData(int index, bool destroyed);
    void DoShake();
    // Breaks off and flies into a tornado; nothing for a fragment already gone.
    void Destroy();
    // Back to its recorded place, hidden.
    void ClearData();

    void CacheShadows() { shadows.Cache(*go); }
    void PrepareShadowsForShow() { shadows.PrepareForShow(); }
    void ShowShadows(float time) { shadows.Show(time); }
    void RestoreShadows() { shadows.Restore(); }
    void SetShadowsActive(bool active) { shadows.SetActive(active); }
    void SetShadowAlpha(float alpha) { shadows.SetAlpha(alpha); }
    void KillShadowTweens() { shadows.KillTweens(); }
    void HideShadows() { shadows.Hide(); }

    engine::Node* go = nullptr;
    engine::Node* Tran = nullptr;
    engine::Node* originParent = nullptr;
    engine::Vec3 originPos;
    engine::Vec3 originEuler;
    engine::Vec3 originScale;
    std::function<void(BossFragmentView*)> RecycleAction;
    int floorIndex = 0;
    bool isDestroy = false;
    float shakeForce = 0;
    engine::TweenHandle tween;
    engine::TweenHandle rotatoTween;
    ShadowGroup shadows;

private:
    void KillTweens();
    void FlyInto(engine::Vec3 target, float speed);
};

}  // namespace combat
