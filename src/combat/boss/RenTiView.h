#pragma once

#include "combat/boss/ShadowGroup.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace combat {

// One animated body part of a boss or an obstacle: drops into place when its figure enters,
// goes into a frenzy while it is fought, and is drawn into the tornado when it breaks off.
class RenTiView {
public:
    static constexpr const char* IDLE_STATE = "horse";
    static constexpr const char* CRAZY_PARAM = "isCrazy";

    explicit RenTiView(engine::Node* part);
    ~RenTiView();
    RenTiView(const RenTiView&) = delete;
    RenTiView& operator=(const RenTiView&) = delete;

    // Back to its recorded pose, idle, shadows restored.
    void InitShow();
    // Drops from 2 units above its place, growing to its size first.
    void Down();
    // Frenzy.
    void Indraft();
    // Flies into the city tornado, spinning and shrinking.
    void IndraftRotato();

    void CacheShadows() { shadows.Cache(*go); }
    void PrepareShadowsForShow() { shadows.PrepareForShow(); }
    void ShowShadows(float time) { shadows.Show(time); }
    void RestoreShadows() { shadows.Restore(); }
    void HideShadows() { shadows.Hide(); }
    void SetShadowsActive(bool active) { shadows.SetActive(active); }
    void SetShadowAlpha(float alpha) { shadows.SetAlpha(alpha); }
    void KillShadowTweens() { shadows.KillTweens(); }

    engine::Node* go = nullptr;
    engine::Node* Tran = nullptr;
    engine::Animator* animator = nullptr;
    engine::Vec3 orinalPos;
    engine::Vec3 orinalEuler;
    engine::Vec3 orinalScale;
    bool isIndraft = false;
    engine::TweenHandle tween;
    engine::TweenHandle rotatoTween;
    ShadowGroup shadows;

private:
    void KillTweens();
    void PlayIdle();
};

}  // namespace combat
