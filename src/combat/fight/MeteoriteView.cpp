#include "combat/fight/MeteoriteView.h"

#include "camera/FxType.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "framework/bus/Send.h"
#include "framework/managers/SoundMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/settings/SettingsMgr.h"

namespace combat {

using framework::Send;
using framework::SendType;

namespace {

void PlayImpact(engine::Vec3 position, float scale) {
    framework::SettingsMgr::Instance().PlayVibrate();
    framework::SoundMgr::Instance().PlaySound("explosion_nuke_1");
    Send::SendMsg(SendType::CameraShake, MeteoriteView::IMPACT_SHAKE, MeteoriteView::IMPACT_SHAKE);
    Send::SendMsg(SendType::FxPlay, camera::FxType::Explode, position, scale);
    Send::SendMsg(SendType::TornadoAttackRate, MeteoriteView::meteoroliteDamage);
}

}  // namespace

MeteoriteView::MeteoriteView(engine::Node* object) : go(object), Tran(object) {}

MeteoriteView::~MeteoriteView() { tween.Kill(); }

void MeteoriteView::SetData(float meteorScale, float meteorSpeed, engine::Vec3 startPos, engine::Vec3 endPos) {
    if (!go) return;
    go->SetPosition(startPos);
    // A pooled meteorite would otherwise draw its tail from its last impact to the sky.
    if (auto* trail = go->GetComponent<engine::TrailRenderer>()) trail->Clear();
    speed = meteorSpeed;
    scale = meteorScale;
    go->SetLocalScale(scale);
    // A speed of 0 or less would never arrive: such a meteorite lands at once.
    MoveTime = speed > 0 ? engine::Vec3::Distance(startPos, endPos) / speed : 0.0f;
    tween = engine::tween::Move(go, endPos, MoveTime).SetEase(engine::Ease::Linear).OnComplete([this] { Impact(); });
}

void MeteoriteView::ClearData() {
    tween.Kill();
    tween = {};
    if (go) framework::ObjectPool::Instance().Recycle(go);
    go = nullptr;
    Tran = nullptr;
}

void MeteoriteView::Impact() {
    const engine::Vec3 position = go ? go->Position() : engine::Vec3{};
    const float impactScale = scale;
    tween = {};
    ClearData();
    // The manager may delete this view here, so nothing of it is touched afterwards.
    if (auto remove = RemoveAction) remove(this);
    PlayImpact(position, impactScale);
}

}  // namespace combat
