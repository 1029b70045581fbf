/*
 * Shows a building's hit points as two fills: the front one jumps to the new value and the one
 * behind slides after it. SetData must come before the first DoDamage, and the bar stays hidden
 * until that hit. ClearData ends the cycle.
 */
#include "combat/boss/BloodProxy.h"

#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/pool/ObjectPool.h"

namespace combat {

void BloodProxy::RegisterType() { engine::ComponentRegistry::Instance().Register<BloodProxy>("BloodProxy"); }

void BloodProxy::Awake() {
    if (engine::Node* mask = node().Find("blood(BG)/Mask/Tiao2")) imgMaskFill = mask->GetComponent<engine::ui::Image>();
    if (engine::Node* fill = node().Find("blood(BG)/Mask/tiao1")) imgFill = fill->GetComponent<engine::ui::Image>();
    if (imgMaskFill) imgMaskFill->SetFillAmount(1);
    if (imgFill) imgFill->SetFillAmount(1);
    // Faces the mini-game camera.
    node().SetEulerAngles({-48, -90, 0});
}

void BloodProxy::SetData(int hp) {
    HP = MaxHP = hp;
    isDeath = false;
    isRecycle = false;
    node().SetActive(false);
}

void BloodProxy::DoDamage(int damage) {
    if (isDeath) return;
    node().SetActive(true);
    HP -= damage;
    // HP is set to 0 and isDeath raised before deathAction runs, so the callback sees the final
    // state and a hit made from inside it is ignored.
    if (HP <= 0) {
        HP = 0;
        isDeath = true;
        node().SetActive(false);
        if (deathAction) deathAction();
    }
    tween.Kill();
    // With MaxHP 200 and 150 points left the fill is 0.75; a MaxHP of 0 gives an empty bar.
    const float fill = MaxHP > 0 ? static_cast<float>(HP) / static_cast<float>(MaxHP) : 0.0f;
    if (imgFill) imgFill->SetFillAmount(fill);
    if (!imgMaskFill) return;
    engine::ui::Image* mask = imgMaskFill;
    tween = engine::tween::Float(mask->FillAmount(), fill, CATCH_UP_TIME, [mask](float v) { mask->SetFillAmount(v); })
                .SetEase(engine::Ease::Flash)
                .SetTarget(&node());
}

void BloodProxy::ClearData() {
    if (isRecycle) return;
    isRecycle = true;
    node().SetActive(true);
    framework::ObjectPool::Instance().Recycle(&node());
}

}  // namespace combat
