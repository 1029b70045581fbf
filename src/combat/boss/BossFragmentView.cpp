/*
 * Runs a fragment through its tweens: an endless shake, then a straight flight with a spin, then a
 * shrink to nothing. One handle, tween, carries the shake, the flight and the shrink in turn, so
 * each must be over or killed before the next starts. SetData readies the fragment for a new
 * fight, and RecycleAction reports the end of the shrink to the owner.
 */
#include "combat/boss/BossFragmentView.h"

#include "combat/CityLink.h"
#include "combat/fight/TornadoFightMgr.h"
#include "engine/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace combat {

BossFragmentView::BossFragmentView(engine::Node* fragment) : go(fragment), Tran(fragment) {
    originParent = go->Parent();
    originPos = go->LocalPosition();
    originEuler = go->LocalEulerAngles();
    originScale = go->LocalScale();
    CacheShadows();
}

// The flight's callbacks capture this, so they must not outlive the object.
BossFragmentView::~BossFragmentView() { KillTweens(); }

void BossFragmentView::KillTweens() {
    tween.Kill();
    rotatoTween.Kill();
    tween = {};
    rotatoTween = {};
}

void BossFragmentView::SetData(int index, bool destroyed) {
    RestoreShadows();
    isDestroy = destroyed;
    go->SetActive(!destroyed);
    floorIndex = index;
    // The shake grows with the index given: 4 makes a force of 0.2.
    shakeForce = static_cast<float>(index) * 0.05f;
}

void BossFragmentView::DoShake() {
    // A fragment that has flown in has no tween left, yet a shake on it would never end.
    if (isDestroy || tween.IsActive()) return;
    tween = engine::tween::ShakePosition(go, SHAKE_TIME, shakeForce, 1, 0, false, true).SetLoops(-1);
}

void BossFragmentView::Destroy() {
    if (isDestroy) return;
    isDestroy = true;
    // Stops the endless shake, which would otherwise pull against the flight.
    KillTweens();
    HideShadows();
    // Without a city tornado the fragment falls in where it stands.
    const auto tornado = City().CityTornado();
    engine::Vec3 target = tornado ? tornado->centralPoint : go->Position();
    const float speed = tornado ? tornado->strength : 1.0f;
    const TornadoFightMgr* fight = TornadoFightMgr::Exists() ? &TornadoFightMgr::Instance() : nullptr;
    // The ad tornado changes only the target; the speed remains the city tornado's strength.
    if (fight && fight->FightTornadoAD && fight->fightADView && fight->GetTime(0) > AD_TARGET_MIN_SECONDS &&
        engine::Random::Instance().Value() >= 0.5f) {
        target = fight->fightADView->GetCentralPoint();
    }
    FlyInto(target, speed);
}

void BossFragmentView::FlyInto(engine::Vec3 target, float speed) {
    // A distance of 30 at speed 15 takes 2 seconds. A speed of 0 or less gives no flight time
    // instead of a division by zero.
    const float duration = speed > 0 ? engine::Vec3::Distance(go->Position(), target) / speed : 0.0f;
    tween = engine::tween::Move(go, target, duration).SetEase(engine::Ease::Linear).OnComplete([this] {
        rotatoTween.Kill();
        rotatoTween = {};
        tween = engine::tween::Scale(go, 0.0f, SCALE_TIME).OnComplete([this] {
            // The handle is emptied first, so ClearData doesn't kill the tween whose completion is
            // running.
            tween = {};
            ClearData();
            // Called through a copy, because the owner may set RecycleAction to null during the
            // call and would then destroy the function being run.
            if (auto recycle = RecycleAction) recycle(this);
        });
    });
    engine::Node* fragment = go;
    rotatoTween = engine::tween::Float(0, 1, duration, {}).SetEase(engine::Ease::Flash).SetTarget(fragment).OnUpdate(
        [fragment] { fragment->Rotate({2, 2, 2}); });
}

void BossFragmentView::ClearData() {
    KillTweens();
    // The recorded position, rotation and scale are relative to the original parent, so the parent
    // goes back first.
    if (originParent && go->Parent() != originParent) go->SetParent(originParent, false);
    go->SetLocalPosition(originPos);
    go->SetLocalEulerAngles(originEuler);
    go->SetLocalScale(originScale);
    go->SetActive(false);
}

}  // namespace combat
