/*
 * Runs a second, timed attacker in the city and picks points on its body for wind trails to fly
 * to. RefreshView places the pooled node by the number of unlocked floors, shows it only while the
 * world has a boss and finds the node with the body again. Update gathers time and, when a strike
 * is due, has DoDamage send the damage as a message. The owner sets info after construction;
 * without it no strike is sent. Once ClearData has returned the node to the pool, the view no
 * longer holds it.
 */
#include "combat/fight/TornadoADFightView.h"

#include <sstream>

#include "combat/CityLink.h"
#include "combat/fight/TornadoFightInfo.h"
#include "combat/trails/WindTrailTarget.h"
#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/core/TextFormat.h"
#include "framework/pool/ObjectPool.h"

namespace combat {

namespace {

std::string VecText(engine::Vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

void LogTarget(std::string_view format, const WindTrailTarget::Drawn& drawn, engine::Vec3 enemyPos) {
    // Several lines a second while the ad tornado fights: not built when no log listens.
    if (!engine::Log::Instance().HasSinks()) return;
    engine::Log::Debug(framework::FormatText(format, {VecText(drawn.center), drawn.heightBase, drawn.height,
                                                      drawn.radius, VecText(enemyPos), VecText(drawn.result)}));
}

}  // namespace

TornadoADFightView::TornadoADFightView(engine::Node* object) : go(object), Tran(object) {}

void TornadoADFightView::RefreshView() {
    if (!go) return;
    if (engine::Node* root = City().WorldRoot()) go->SetParent(root, false);
    const economy::WorldInfo* world = economy::CurrentWorld();
    // A missing world hides the tornado just as a world without a boss does.
    go->SetActive(world && world->HasBoss());
    const int floors = economy::CurrentWorldUnlockedFloors();
    // Without a placement for this floor count the node keeps its present scale and position.
    if (const auto place = City().AdTornadoPlacement(floors)) {
        go->SetLocalScale(place->scale);
        go->SetLocalPosition(place->localPosition);
    }
    RefreshTornado();
}

void TornadoADFightView::RefreshTornado() {
    // The node is kept rather than the body's measurements, so each later draw reads the current
    // position, height and radius.
    m_tornado = go && City().BodyIn(*go) ? go : nullptr;
}

void TornadoADFightView::DoDamage() {
    if (!info) return;
    // At fight level 3 the attack is 30, so 15 is sent; the attack is read at each strike, so an
    // upgrade counts from the next one.
    const int damage = static_cast<int>(static_cast<float>(info->GetAttack()) * AD_MULTIPLY);
    framework::Send::SendMsg(framework::SendType::TornadoAttack, damage);
}

void TornadoADFightView::Update(float dt) {
    // Time runs at double rate towards a threshold of 3, which makes 1.5 seconds of dt between
    // strikes.
    curTime += dt * TORNADOAD_ATTACK_INTERVALTIME_MUL;
    if (curTime < TORNADOAD_ATTACK_INTERVALTIME) return;
    // The excess is dropped, not carried over, so a long frame yields one strike and not several.
    curTime = 0;
    DoDamage();
}

void TornadoADFightView::ClearData() {
    if (go) framework::ObjectPool::Instance().Recycle(go);
    go = nullptr;
    Tran = nullptr;
    m_tornado = nullptr;
}

engine::Vec3 TornadoADFightView::GetCentralPoint() const {
    if (!go) return {};
    return go->Position() + engine::Vec3::Up() * go->LocalScale().y;
}

engine::Vec3 TornadoADFightView::GetRandomBodyPos(engine::Vec3 enemyPos) {
    // A body missing at the last refresh is looked for again here before the fallback is used.
    if (!m_tornado) RefreshTornado();
    if (m_tornado) {
        if (const auto body = City().BodyIn(*m_tornado)) {
            const auto drawn = WindTrailTarget::Draw(body->position, body->height, body->radius, enemyPos);
            LogTarget("[WindTrailTarget] AD center:{0} tornadoHeight:{1} randomHeight:{2} radius:{3} enemy:{4} target:{5}",
                      drawn, enemyPos);
            return drawn.result;
        }
    }
    return GetRandomFallbackBodyPos(enemyPos);
}

engine::Vec3 TornadoADFightView::GetRandomFallbackBodyPos(engine::Vec3 enemyPos) const {
    // With no body to measure, the weapon level (1 to 10) serves as both height and radius.
    const float size = info ? static_cast<float>(info->GetWeaponLevel()) : 1.0f;
    const auto drawn = WindTrailTarget::Draw(go ? go->Position() : engine::Vec3{}, size, size, enemyPos);
    LogTarget("[WindTrailTarget] ADFallback center:{0} fallbackHeight:{1} randomHeight:{2} radius:{3} enemy:{4} target:{5}",
              drawn, enemyPos);
    return drawn.result;
}

}  // namespace combat
