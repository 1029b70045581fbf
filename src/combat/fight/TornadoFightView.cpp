/*
 * Shows the fight tornado of the current world and turns the blows of its weapon into damage
 * messages. SetData hands over the model, collects the weapon and tornado children once and
 * refreshes; later refreshes only switch which weapon is active and at what speed it turns. The
 * weapon itself sets the rhythm of attack by firing its attackEvent, which leads to DoDamage. The
 * active tornado body is remembered for aiming wind trails and is searched again on every refresh.
 */
#include "combat/fight/TornadoFightView.h"

#include <string>

#include "combat/CityLink.h"
#include "combat/fight/TornadoFightInfo.h"
#include "combat/fight/WeaponProxy.h"
#include "combat/trails/WindTrailTarget.h"
#include "economy/WorldMgr.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"

namespace combat {

namespace {

// The tornado body on the node or below it: the node that carries it.
engine::Node* BodyNode(engine::Node* node) {
    return City().BodyIn(*node) ? node : nullptr;
}

}  // namespace

TornadoFightView::TornadoFightView(engine::Node* object) : go(object), Tran(object) {
    if (!go) return;
    weaponRoot = go->Find("weapon");
    tornadoRoot = go->Find("Tornado");
}

void TornadoFightView::SetData(TornadoFightInfo* fightInfo, bool attack) {
    info = fightInfo;
    canAttack = attack;
    if (!go) return;
    if (engine::Node* root = City().WorldRoot()) go->SetParent(root, false);
    go->SetLocalPosition({0, 0, 0});
    // The lists must be filled before RefreshView, which picks the weapon and the tornado body
    // from them.
    InitView();
    RefreshView();
}

void TornadoFightView::InitView() {
    // Once the children are collected, later SetData calls stop here; a second pass would add
    // another handler to each weapon and double the damage of a blow.
    if (!tornadoList.empty()) return;
    if (tornadoRoot) {
        for (size_t i = 0; i < tornadoRoot->ChildCount(); ++i) tornadoList.push_back(tornadoRoot->Child(i));
    }
    if (!weaponRoot) return;
    for (size_t i = 0; i < weaponRoot->ChildCount(); ++i) {
        auto* weapon = weaponRoot->Child(i)->GetComponent<WeaponProxy>();
        // Children without a WeaponProxy take no place in the list, so its index counts weapons,
        // not child nodes.
        if (!weapon) continue;
        // The handler holds this view's address, so the view has to outlive any blow of the
        // weapon.
        weapon->attackEvent.push_back([this] { DoDamage(); });
        weapon->CanAttack = canAttack;
        weaponList.push_back(weapon);
    }
}

void TornadoFightView::RefreshView() {
    if (!info || !go) return;
    // Weapon levels start at 1 and the list at 0: fight level 12 gives weapon level 3 and so index
    // 2.
    const int shown = info->GetWeaponLevel() - 1;
    // Cleared first, so a weapon without the effect node leaves none instead of the previous
    // weapon's effect.
    upgradeFx = nullptr;
    for (size_t i = 0; i < weaponList.size(); ++i) {
        WeaponProxy* weapon = weaponList[i];
        const bool active = static_cast<int>(i) == shown;
        weapon->node().SetActive(active);
        if (!active) continue;
        weapon->RefreshSpeed(static_cast<float>(info->GetRotatoSpeed()), info->AttackSpeedMul());
        weapon->RefreshRock(-1);
        if (engine::Node* fx = weapon->node().Find(WeaponProxy::UPGRADE_FX_NAME)) {
            upgradeFx = fx->GetComponent<engine::ParticleSystem>();
        }
    }
    if (canAttack) {
        const economy::WorldInfo* world = economy::CurrentWorld();
        go->SetActive(world && world->HasBoss());
    }
    // Comes after the node is switched on or off, because the search by active state depends on
    // its parents being active.
    RefreshActiveTornado();
}

// Returns the first child that both matches and has a body. By name, 7 floors looks for
// "Tornado_LV7", active or not; otherwise any child active in the hierarchy will do and floors
// plays no part.
engine::Node* TornadoFightView::FindBodyAmong(bool byName, int floors) const {
    const std::string name = "Tornado_LV" + std::to_string(floors);
    for (engine::Node* child : tornadoList) {
        const bool candidate = byName ? child->Name() == name : child->ActiveInHierarchy();
        if (!candidate) continue;
        if (engine::Node* body = BodyNode(child)) return body;
    }
    return nullptr;
}

// Tries the tornado named for the floor count, then an active one, then the view's own node; if
// none has a body the result stays null and aiming uses the fallback.
void TornadoFightView::RefreshActiveTornado() {
    m_activeTornado = nullptr;
    if (!go) return;
    const int floors = economy::CurrentWorldUnlockedFloors();
    m_activeTornado = FindBodyAmong(true, floors);
    if (!m_activeTornado) m_activeTornado = FindBodyAmong(false, floors);
    if (!m_activeTornado) m_activeTornado = BodyNode(go);
}

void TornadoFightView::DoDamage() {
    if (!info) return;
    framework::Send::SendMsg(framework::SendType::TornadoAttack, info->GetAttack());
}

WeaponProxy* TornadoFightView::ActiveWeapon() const {
    if (!info) return nullptr;
    const size_t shown = static_cast<size_t>(info->GetWeaponLevel() - 1);
    // The list may hold fewer weapons than there are levels; then there is no active weapon.
    return shown < weaponList.size() ? weaponList[shown] : nullptr;
}

engine::Vec3 TornadoFightView::GetRandomBodyPos(engine::Vec3 enemyPos) {
    // A null result is not final: the search is repeated at the next aim, so a body that appears
    // later is found.
    if (!m_activeTornado) RefreshActiveTornado();
    if (m_activeTornado) {
        if (const auto body = City().BodyIn(*m_activeTornado)) {
            return WindTrailTarget::GetRandomCylinderSurfacePos(*body, enemyPos);
        }
    }
    return GetRandomFallbackBodyPos(enemyPos);
}

engine::Vec3 TornadoFightView::GetRandomFallbackBodyPos(engine::Vec3 enemyPos) const {
    // Without a model the size is 1, the same as for the lowest weapon level.
    const float size = info ? static_cast<float>(info->GetWeaponLevel()) : 1.0f;
    return WindTrailTarget::GetRandomFallbackBodyPos(go ? go->Position() : engine::Vec3{}, size, enemyPos);
}

}  // namespace combat
