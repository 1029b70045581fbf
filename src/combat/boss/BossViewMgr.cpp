/*
 * Keeps one boss figure per world id and passes bus messages on to the figure of the current
 * world. InitBoss finds or builds that figure and sets curBossView, a raw pointer to a view owned
 * by bossViewDic; the damage handlers, the aim point and the wind-trail loop work through it. On a
 * boss's death the figure moves from bossViewDic to dyingViews_, where it can finish breaking up
 * while curBossView is already null. A later InitBoss frees it once it reports itself recycled.
 */
#include "combat/boss/BossViewMgr.h"

#include <algorithm>
#include <string>

#include "combat/boss/BossMgr.h"
#include "camera/FxMgr.h"
#include "camera/FxType.h"
#include "combat/boss/BossInfo.h"
#include "combat/fight/TornadoFightMgr.h"
#include "combat/obstacle/ObstacleMgr.h"
#include "combat/screens/BossComingWindow.h"
#include "economy/WorldMgr.h"
#include "engine/Random.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/core/CoDelegator.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/ui/WindowMgr.h"

namespace combat {

using framework::Handler;
using framework::Send;
using framework::SendType;

// A boss that is already there at start gets its figure here without the banner, since
// AnnounceBoss is called only from OnAddBoss.
void BossViewMgr::Init() {
    InitBoss();
    InitMsg();
}

// The figures and curBossView are left as they are, so a later Init can find a living boss's
// figure again instead of building a second one.
void BossViewMgr::Clear() {
    ClearMsg();
    StopWindTrailLoop();
}

void BossViewMgr::InitMsg() {
    Send::RegisterMsg(SendType::AddBoss, Handler(this, &BossViewMgr::OnAddBoss));
    Send::RegisterMsg(SendType::WorldChangeOver, Handler(this, &BossViewMgr::FreshBoss));
    Send::RegisterMsg(SendType::TornadoAttack, Handler(this, &BossViewMgr::DoDamage));
    Send::RegisterMsg(SendType::TornadoAttackRate, Handler(this, &BossViewMgr::DoDamageRate));
    Send::RegisterMsg(SendType::BossDeath, Handler(this, &BossViewMgr::BossDeath));
}

// Each pair must match one in InitMsg; a handler added there alone would stay registered after
// Clear.
void BossViewMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::AddBoss, Handler(this, &BossViewMgr::OnAddBoss));
    Send::UnregisterMsg(SendType::WorldChangeOver, Handler(this, &BossViewMgr::FreshBoss));
    Send::UnregisterMsg(SendType::TornadoAttack, Handler(this, &BossViewMgr::DoDamage));
    Send::UnregisterMsg(SendType::TornadoAttackRate, Handler(this, &BossViewMgr::DoDamageRate));
    Send::UnregisterMsg(SendType::BossDeath, Handler(this, &BossViewMgr::BossDeath));
}

void BossViewMgr::InitBoss() {
    DropRecycledViews();
    const economy::WorldInfo* world = economy::CurrentWorld();
    if (!world) return;
    // A figure found again is used as it stands: SetData isn't repeated, so coming back to a world
    // doesn't set up its boss anew.
    if (const auto found = bossViewDic.find(world->worldID); found != bossViewDic.end()) {
        curBossView = found->second.get();
        return;
    }
    if (!world->HasBoss()) return;
    BossInfo* info = BossMgr::Instance().GetCurBossInfo();
    if (!info) return;
    engine::Node* object =
        framework::ObjectPool::Instance().Get("Boss", "Boss_LV" + std::to_string(info->Index), false);
    // Nothing has been stored yet at this point, so the next InitBoss simply tries again.
    if (!object) return;
    auto view = std::make_unique<BossView>(object);
    BossView* raw = view.get();
    // Moving the unique_ptr doesn't move the view itself, so raw stays valid after the map has
    // taken ownership.
    bossViewDic[world->worldID] = std::move(view);
    curBossView = raw;
    raw->SetData(info);
}

void BossViewMgr::DropRecycledViews() {
    std::erase_if(dyingViews_, [](const auto& view) { return view->IsRecycled(); });
}

void BossViewMgr::FreshBoss(const framework::MsgArgs& /*args*/) { InitBoss(); }

// Only a boss that has just been built arrives; one found again (a world switched back) was
// announced when it came.
void BossViewMgr::OnAddBoss(const framework::MsgArgs& /*args*/) {
    const economy::WorldInfo* world = economy::CurrentWorld();
    // This has to be read before InitBoss, which adds the entry and would make each boss look
    // known.
    const bool known = world && bossViewDic.contains(world->worldID);
    InitBoss();
    if (!known && curBossView) AnnounceBoss();
}

void BossViewMgr::AnnounceBoss() {
    framework::WindowMgr::Instance().OpenWindow(BossComingWindow::kName);
    framework::SoundMgr::Instance().PlaySound("BossComing");
}

void BossViewMgr::SendOff(const BossView& view) {
    // Without a Point node the burst and the coins start from the figure's root instead.
    const engine::Node* heart = view.Point ? view.Point : view.go;
    const engine::Vec3 position = heart->Position();
    const int index = view.info ? view.info->Index : 0;
    // The burst grows with the index: 3 gives 4 + 1 × 3 = 7, and a view without info counts as
    // index 0 and gives 4.
    Send::SendMsg(SendType::FxPlay, camera::FxType::Explode, position, DeathBurstScale(index));
    Send::SendMsg(SendType::ShowFlyCoin, static_cast<int>(framework::CurrencyType::Cash),
                  camera::FxMgr::SceneFlyPoint(position), DEATH_COIN_COUNT);
    framework::SoundMgr::Instance().PlaySound("BossDeath");
}

void BossViewMgr::DoDamage(const framework::MsgArgs& args) {
    if (!curBossView) return;
    // Called on every strike; it returns at once while a loop is running. Rate damage doesn't
    // start the loop.
    StartWindTrailLoop();
    curBossView->DoDamage(args.Int(0), BossView::TORNADO_NUMBER_SCALE);
}

void BossViewMgr::DoDamageRate(const framework::MsgArgs& args) {
    if (curBossView) curBossView->DoDamageRate(args.Float(0));
}

void BossViewMgr::BossDeath(const framework::MsgArgs& /*args*/) {
    StopWindTrailLoop();
    // The send-off reads the figure's position and index, so it comes before curBossView is
    // cleared.
    if (curBossView) SendOff(*curBossView);
    if (const economy::WorldInfo* world = economy::CurrentWorld()) {
        if (const auto found = bossViewDic.find(world->worldID); found != bossViewDic.end()) {
            // Ownership moves instead of ending here, because erasing the entry would otherwise
            // destroy the view in the middle of its death. With the entry gone, the next boss of
            // this world is built anew and announced.
            dyingViews_.push_back(std::move(found->second));
            bossViewDic.erase(found);
        }
    }
    curBossView = nullptr;
}

engine::Vec3 BossViewMgr::GetDamagePos() const {
    if (!curBossView) return NO_BOSS_DAMAGE_POS;
    const engine::Vec3 p = curBossView->GetDamagePos();
    // The spread grows with the boss: index 4 gives a = 2, so x and z each shift by up to 2 either
    // way while y stays. Without info there is no shift.
    const float a = static_cast<float>(curBossView->info ? curBossView->info->Index : 0) * 0.5f;
    engine::Random& random = engine::Random::Instance();
    const float r1 = random.Range(-a, a);
    const float r2 = random.Range(-a, a);
    return {p.x + r1, p.y, p.z + r2};
}

void BossViewMgr::PlayWindTrail() {
    if (curBossView) TornadoFightMgr::Instance().PlayWindTrail(curBossView->GetRandomBodyPos());
}

void BossViewMgr::StartWindTrailLoop() {
    if (m_windTrailCoroutine) return;
    // The first pass runs at once and may end the loop before the handle is returned.
    const engine::RoutineHandle handle = framework::CoDelegator::Instance().Coroutine(WindTrailLoop());
    // Storing the handle of a loop that has already ended would make the check above refuse all
    // later starts.
    if (framework::CoDelegator::Instance().IsRunning(handle)) m_windTrailCoroutine = handle;
}

void BossViewMgr::StopWindTrailLoop() {
    if (m_windTrailCoroutine && framework::CoDelegator::Existing()) {
        framework::CoDelegator::Instance().StopCoroutineEx(m_windTrailCoroutine);
    }
    m_windTrailCoroutine = {};
}

float BossViewMgr::GetWindTrailInterval() const {
    return WindTrailIntervalFor(economy::CurrentWorldUnlockedFloors());
}

engine::Routine BossViewMgr::WindTrailLoop() {
    while (true) {
        const economy::WorldInfo* world = economy::CurrentWorld();
        // The world is asked too, because InitBoss leaves curBossView untouched when the new world
        // has no boss.
        if (!curBossView || !world || !world->HasBoss()) {
            // The loop clears its own handle as it ends, so the next strike can start a new one.
            m_windTrailCoroutine = {};
            co_return;
        }
        PlayWindTrail();
        // The interval is worked out again on each pass, so newly unlocked floors count from the
        // next wait on.
        co_await engine::WaitSeconds{GetWindTrailInterval()};
    }
}

}  // namespace combat
