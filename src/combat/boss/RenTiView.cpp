/*
 * Animates a single body part around the local pose recorded in its constructor. InitShow returns
 * to that pose and Down ends in it, while Indraft and IndraftRotato share isIndraft: whichever
 * comes first blocks the other until InitShow clears it. Tween callbacks capture this, so the
 * destructor has to kill them.
 */
#include "combat/boss/RenTiView.h"

#include "combat/CityLink.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace combat {

RenTiView::RenTiView(engine::Node* part) : go(part), Tran(part) {
    // The part must be in its resting pose when the view is built, since these values are what it
    // returns to.
    orinalPos = go->LocalPosition();
    orinalEuler = go->LocalEulerAngles();
    orinalScale = go->LocalScale();
    animator = go->GetComponentInChildren<engine::Animator>(true);
    CacheShadows();
}

RenTiView::~RenTiView() { KillTweens(); }

void RenTiView::KillTweens() {
    tween.Kill();
    rotatoTween.Kill();
    tween = {};
    rotatoTween = {};
}

void RenTiView::PlayIdle() {
    if (!animator) return;
    animator->Rebind();
    animator->Play(IDLE_STATE, 0);
}

void RenTiView::InitShow() {
    KillTweens();
    go->SetLocalPosition(orinalPos);
    go->SetLocalEulerAngles(orinalEuler);
    go->SetLocalScale(orinalScale);
    PlayIdle();
    isIndraft = false;
    RestoreShadows();
}

void RenTiView::Down() {
    KillTweens();
    go->SetLocalPosition(orinalPos + engine::Vec3{0, 2, 0});
    // Growth and fall take 0.5 seconds each, so the part lands 1 second after the call, as long as
    // RenTIProxy waits after its last wave.
    tween = engine::tween::Scale(go, orinalScale, 0.5f).OnComplete([this] {
        PlayIdle();
        ShowShadows(0.5f);
        tween = engine::tween::LocalMoveY(go, orinalPos.y, 0.5f);
    });
}

void RenTiView::Indraft() {
    if (isIndraft) return;
    isIndraft = true;
    if (animator) animator->SetBool(CRAZY_PARAM, true);
}

void RenTiView::IndraftRotato() {
    if (isIndraft) return;
    const auto tornado = City().CityTornado();
    // The target is read once, so the part doesn't follow a moving tornado; without one it spins
    // and shrinks where it is.
    const engine::Vec3 target = tornado ? tornado->centralPoint : go->Position();
    isIndraft = true;
    if (animator) animator->SetBool(CRAZY_PARAM, true);
    HideShadows();
    KillTweens();
    tween = engine::tween::Move(go, target, 0.4f).SetEase(engine::Ease::Linear).OnComplete([this] {
        tween = engine::tween::Scale(go, 0.0f, 0.4f);
    });
    // The tweened value isn't used: the tween is a 0.4 second timer that turns the part a little
    // on each update, ending with the flight.
    rotatoTween = engine::tween::Float(0, 1, 0.4f, {}).SetEase(engine::Ease::Flash).OnUpdate([this] {
        go->Rotate({1, 1, 1});
    });
}

}  // namespace combat
