#include "combat/fight/WeaponProxy.h"

#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"

namespace combat {

void WeaponProxy::RegisterType() {
    engine::ComponentRegistry::Instance().Register<WeaponProxy>("WeaponProxy").Field("insideDir", &WeaponProxy::insideDir);
}

void WeaponProxy::Awake() {
    rockList.clear();
    for (size_t i = 0; i < node().ChildCount(); ++i) {
        engine::Node* child = node().Child(i);
        if (child->Name() != UPGRADE_FX_NAME) rockList.push_back(child);
    }
}

void WeaponProxy::Update(float dt) {
    for (size_t i = 0; i < rockList.size(); ++i) {
        const float factor = i < 2 ? 0.5f : 1.0f;
        engine::Node* rock = rockList[i];
        rock->SetLocalEulerAngles(rock->LocalEulerAngles() + insideDir * (Speed * factor * dt));
    }
    if (!CanAttack) return;
    curTime += dt * attackSpeedMul * TORNADOAD_ATTACK_INTERVALTIME_MUL;
    if (curTime < ATTACK_INTERVAL) return;
    curTime = 0;
    // A copy: a callback may change the list (a view rebinding its weapons). Kept between
    // strikes, so copying into it allocates nothing once it has grown.
    firing_ = attackEvent;
    for (const auto& callback : firing_) callback();
    firing_.clear();
}

void WeaponProxy::RefreshSpeed(float speed, float speedMul) {
    Speed = speed;
    attackSpeedMul = speedMul;
}

void WeaponProxy::RefreshRock(int rockLevel) {
    for (size_t i = 0; i < rockList.size(); ++i) rockList[i]->SetActive(rockLevel >= static_cast<int>(i));
}

}  // namespace combat
