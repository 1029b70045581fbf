#pragma once

#include <memory>
#include <vector>

#include "combat/boss/BossFragmentView.h"
#include "combat/boss/ShadowGroup.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class MeshRenderer;
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace combat {

class BossInfo;
class RenTIProxy;

// One boss figure ("Boss_LV{n}" of the pool folder "Boss"): its entrance, its hit-point bar and
// damage numbers, the fragments that break off in child order as its hit points fall (the next
// twenty tremble), and its death.
class BossView {
public:
    static constexpr int shakeFragmentCount = 20;
    static constexpr float BOSS_SHOW_TIME = 0.5f;
    static constexpr float RENTI_SHOW_TIME = 2.0f;
    static constexpr float TORNADO_NUMBER_SCALE = 1.5f;
    static constexpr float METEORITE_NUMBER_SCALE = 3.0f;
    static constexpr float RELEASE_DELAY = 2.0f;
    // A damage number stays on the figure: from the anchor "Canvas/HP" it rose over the top bar
    // of the screen whenever the camera framed the boss high. It starts with its lower edge
    // DAMAGE_NUMBER_FLOOR below the anchor (canvas units) and rises DAMAGE_NUMBER_RISE at the
    // tornado's size, less when bigger, so that its top ends level with the hit-point bar.
    static constexpr float DAMAGE_NUMBER_FLOOR = -180;
    static constexpr float DAMAGE_NUMBER_RISE = 60;
    static constexpr float DAMAGE_NUMBER_HALF_HEIGHT = 20;
    // The number's local height under the anchor at its start, and how far it rises, at a scale.
    static float DamageNumberStartY(float scale) { return DAMAGE_NUMBER_FLOOR + DAMAGE_NUMBER_HALF_HEIGHT * scale; }
    static float DamageNumberRise(float scale) {
        return scale > 0 ? DAMAGE_NUMBER_RISE * TORNADO_NUMBER_SCALE / scale : DAMAGE_NUMBER_RISE;
    }

    // The stand distance from the tornado by boss index (0 outside 1..10).
    static float DistanceFor(int index);
    // The last fragment index gone at a hit-point rate: count − trunc(rate × count) − 2, or the
    // count itself once the boss is dead.
    static int BrokenIndex(int count, float rate);

    explicit BossView(engine::Node* object);
    ~BossView();
    BossView(const BossView&) = delete;
    BossView& operator=(const BossView&) = delete;

    void SetData(BossInfo* bossInfo);
    void InitFragments();
    void SetPos();
    void RefreshUI();
    void RefreshRenderers();
    void DoDamage(int damage, float scale);
    void DoDamageRate(float rate);
    void CheckDeath();
    void RecycleFragment(BossFragmentView* fragment);
    void ClearData();
    engine::Vec3 GetDamagePos() const;
    engine::Vec3 GetRandomBodyPos();

    void CacheRootShadows();
    void PrepareRootShadowsForShow() { rootShadows.PrepareForShow(); }
    void ShowRootShadows(float time) { rootShadows.Show(time); }
    void HideAllShadows();
    void SetRootShadowsActive(bool active) { rootShadows.SetActive(active); }
    void SetRootShadowAlpha(float alpha) { rootShadows.SetAlpha(alpha); }
    void KillRootShadowTweens() { rootShadows.KillTweens(); }

    // All fragments have flown in and the object is back in the pool.
    bool IsRecycled() const { return recycled_; }

    engine::Node* go = nullptr;
    engine::Node* Tran = nullptr;
    engine::Node* Point = nullptr;
    engine::Node* HpGo = nullptr;
    engine::ui::Image* imgHp = nullptr;
    engine::ui::Text* txtHP = nullptr;
    engine::Node* damagePoint = nullptr;
    BossInfo* info = nullptr;
    RenTIProxy* renTiProxy = nullptr;
    bool NoDamage = false;
    std::vector<std::unique_ptr<BossFragmentView>> Fragments;
    std::vector<BossFragmentView*> RecycleFragments;
    std::vector<engine::MeshRenderer*> m_renderers;
    ShadowGroup rootShadows;
    engine::Node* m_fragmentRoot = nullptr;

private:
    void Land();
    bool AllFragmentsGone() const;
    void ShowDamageNumber(int damage, float scale);
    engine::TweenHandle tween_;
    bool recycled_ = false;
};

}  // namespace combat
