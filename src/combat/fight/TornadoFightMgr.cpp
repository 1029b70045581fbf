/*
 * Runs the fight side of the city: it owns a model per world, the permanent tornado view, the
 * temporary ad tornado and the falling meteorites. Most work arrives as bus messages registered in
 * InitMsg, while Update only advances the ad tornado. Each summon is a routine that launches
 * meteorites one after another; their views live in meteoriteList and leave it through
 * RemoveMeteorite at the impact. Init must come first, and Clear ends the messages, summons and
 * meteorites. Views held here return their nodes to the pool only through ClearData.
 */
#include "combat/fight/TornadoFightMgr.h"

#include <algorithm>

#include "combat/CityLink.h"
#include "combat/boss/BossViewMgr.h"
#include "combat/trails/WindTrailProxy.h"
#include "economy/WorldMgr.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/core/CoDelegator.h"
#include "framework/data/RefWorld.h"
#include "framework/pool/ObjectPool.h"

namespace combat {

using framework::Handler;
using framework::Send;
using framework::SendType;

namespace {

bool CurrentWorldHasBoss() {
    const economy::WorldInfo* world = economy::CurrentWorld();
    return world && world->HasBoss();
}

}  // namespace

// The models and the fight view are built before the handlers are registered, so a message finds
// them ready.
void TornadoFightMgr::Init() {
    InitInfo();
    InitMsg();
}

// Messages go first so that no new summon arrives, then the routines so that none launches another
// meteorite, and last the meteorites in flight. The models and tornado views stay.
void TornadoFightMgr::Clear() {
    ClearMsg();
    StopSummons();
    ClearMeteorites();
}

void TornadoFightMgr::InitInfo() {
    for (const auto& [worldID, row] : framework::RefWorld::cacheMap()) {
        infoDic.Add(worldID, std::make_unique<TornadoFightInfo>(worldID));
    }
    // The view is created once; a repeated InitInfo takes no second object from the pool.
    if (!fightView) {
        engine::Node* object = framework::ObjectPool::Instance().Get(POOL_FOLDER, "Attack_Tornado_01", false);
        fightView = std::make_unique<TornadoFightView>(object);
    }
    fightView->SetData(GetCurInfo(), true);
    CopyHasBoss();
}

void TornadoFightMgr::InitMsg() {
    Send::RegisterMsg(SendType::RefreshFightLevel, Handler(this, &TornadoFightMgr::OnRefreshFightLevel));
    Send::RegisterMsg(SendType::OnFloorUnlock, Handler(this, &TornadoFightMgr::OnFloorUnlock));
    Send::RegisterMsg(SendType::BossChange, Handler(this, &TornadoFightMgr::OnBossChange));
    Send::RegisterMsg(SendType::WorldChangeOver, Handler(this, &TornadoFightMgr::OnWorldChangeOver));
    Send::RegisterMsg(SendType::AddFightTornadoAD, Handler(this, &TornadoFightMgr::OnAddFightTornadoAD));
    Send::RegisterMsg(SendType::FightTornadoUpgrade, Handler(this, &TornadoFightMgr::OnFightTornadoUpgrade));
    Send::RegisterMsg(SendType::SummonMeteorite, Handler(this, &TornadoFightMgr::OnSummonMeteorite));
}

// Must mirror InitMsg pair by pair: a handler added there and forgotten here would stay registered
// with a pointer to this manager.
void TornadoFightMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::RefreshFightLevel, Handler(this, &TornadoFightMgr::OnRefreshFightLevel));
    Send::UnregisterMsg(SendType::OnFloorUnlock, Handler(this, &TornadoFightMgr::OnFloorUnlock));
    Send::UnregisterMsg(SendType::BossChange, Handler(this, &TornadoFightMgr::OnBossChange));
    Send::UnregisterMsg(SendType::WorldChangeOver, Handler(this, &TornadoFightMgr::OnWorldChangeOver));
    Send::UnregisterMsg(SendType::AddFightTornadoAD, Handler(this, &TornadoFightMgr::OnAddFightTornadoAD));
    Send::UnregisterMsg(SendType::FightTornadoUpgrade, Handler(this, &TornadoFightMgr::OnFightTornadoUpgrade));
    Send::UnregisterMsg(SendType::SummonMeteorite, Handler(this, &TornadoFightMgr::OnSummonMeteorite));
}

TornadoFightInfo* TornadoFightMgr::GetCurInfo() const {
    return infoDic.Find(economy::WorldMgr::Instance().currentWorldID());
}

void TornadoFightMgr::Update(float dt) {
    // Without a boss the countdown stands still too, so the 180 seconds are spent only on time in
    // which the ad tornado can fight.
    if (!FightTornadoAD || !HasBoss) return;
    if (fightADView) fightADView->Update(dt);
    tornadoADTime -= dt;
    // Checked after the view's step, so a strike due in the last frame is still sent before the
    // view is destroyed.
    if (tornadoADTime <= 0) ClearFightTornadoAD();
}

// The time, flag and view are reset before the messages go out, so a listener that asks the
// manager sees the ad tornado as ended.
void TornadoFightMgr::ClearFightTornadoAD() {
    tornadoADTime = 0;
    FightTornadoAD = false;
    // Must come before the reset: the view's destructor does not give the node back.
    if (fightADView) fightADView->ClearData();
    fightADView.reset();
    Send::SendMsg(SendType::FightTornadoADOpen, false);
    Send::SendMsg(SendType::RefreshFightADBtn);
}

// The fraction is cut off, so 59.9 seconds left reads as 59; the type has no influence.
int TornadoFightMgr::GetTime(int /*type*/) const { return static_cast<int>(tornadoADTime); }

void TornadoFightMgr::RefreshViews() {
    if (fightADView) fightADView->RefreshView();
    if (fightView) fightView->RefreshView();
}

void TornadoFightMgr::CopyHasBoss() { HasBoss = CurrentWorldHasBoss(); }

void TornadoFightMgr::OnRefreshFightLevel(const framework::MsgArgs& /*args*/) { RefreshViews(); }

void TornadoFightMgr::OnFloorUnlock(const framework::MsgArgs& /*args*/) { RefreshViews(); }

void TornadoFightMgr::OnBossChange(const framework::MsgArgs& /*args*/) {
    CopyHasBoss();
    RefreshViews();
}

void TornadoFightMgr::OnWorldChangeOver(const framework::MsgArgs& /*args*/) {
    if (fightADView) fightADView->RefreshView();
    // SetData rather than RefreshView, because the new world has a model of its own that the view
    // must be given.
    if (fightView) fightView->SetData(GetCurInfo(), true);
    CopyHasBoss();
    // Summons stop before the list is emptied, or a routine could launch into the new world.
    StopSummons();
    ClearMeteorites();
}

void TornadoFightMgr::OnAddFightTornadoAD(const framework::MsgArgs& /*args*/) {
    // A second video while one runs replaces the view and restarts the time; the old object
    // goes back to the pool rather than being left standing in the city.
    if (fightADView) fightADView->ClearData();
    engine::Node* object = framework::ObjectPool::Instance().Get(POOL_FOLDER, "Attack_Tornado_AD", false);
    fightADView = std::make_unique<TornadoADFightView>(object);
    // The view needs the model before its first strike, since DoDamage sends nothing without it.
    fightADView->info = GetCurInfo();
    fightADView->RefreshView();
    FightTornadoAD = true;
    tornadoADTime = TORNADOAD_FIGHT_TIME;
    Send::SendMsg(SendType::RefreshFightADBtn);
    Send::SendMsg(SendType::FightTornadoADOpen, true);
}

void TornadoFightMgr::OnFightTornadoUpgrade(const framework::MsgArgs& /*args*/) {
    if (fightView && fightView->upgradeFx) fightView->upgradeFx->Play();
}

void TornadoFightMgr::OnSummonMeteorite(const framework::MsgArgs& args) {
    // The message carries count, scale, speed, while the call takes scale, speed, count.
    SummonMeteorite(args.Int(1), args.Float(2), args.Int(0));
}

engine::RoutineHandle TornadoFightMgr::SummonMeteorite(int scale, float speed, int count) {
    framework::CoDelegator& routines = framework::CoDelegator::Instance();
    // The routine launches its first meteorite at once; an empty summon ends before it returns.
    const engine::RoutineHandle handle = routines.Coroutine(MeteoriteRoutine(scale, speed, count));
    // A routine that has already ended has also run its own erase, so a handle stored now would
    // stay in the list until the next StopSummons.
    if (routines.IsRunning(handle)) meteoriteCoroutines.push_back(handle);
    return handle;
}

// Launches count meteorites in sequence, each after the flight time of the one before. The boss is
// checked between launches, so the first falls regardless and the rest are dropped once the boss
// is gone. A count of 0 or less launches nothing.
engine::Routine TornadoFightMgr::MeteoriteRoutine(int scale, float speed, int count) {
    for (int i = 0; i < count; ++i) {
        const MeteoriteView* view = LaunchMeteorite(scale, speed);
        // MoveTime is read before the wait starts; the pointer is not used afterwards, as the
        // impact destroys the view. A failed launch waits 0 seconds and the frame below.
        co_await engine::WaitSeconds{view ? view->MoveTime : 0.0f};
        co_await engine::WaitFrame{};
        if (!CurrentWorldHasBoss()) break;
    }
    // Only this summon's handle goes: an older or newer one may still be falling.
    std::erase(meteoriteCoroutines, engine::RoutineRunner::Instance().Current());
}

MeteoriteView* TornadoFightMgr::LaunchMeteorite(int scale, float speed) {
    engine::Node* object = framework::ObjectPool::Instance().Get("Other", "Meteorite", false);
    if (!object) return nullptr;
    auto view = std::make_unique<MeteoriteView>(object);
    view->RemoveAction = [this](MeteoriteView* gone) { RemoveMeteorite(gone); };
    MeteoriteView* raw = view.get();
    // The list must own the view and RemoveAction must be set before SetData starts the flight,
    // because the impact calls back and searches this list.
    meteoriteList.push_back(std::move(view));
    // The boss's position is taken once at launch; the meteorite does not follow a boss that moves
    // during the flight.
    raw->SetData(static_cast<float>(scale), speed, City().MeteoritePos(), BossViewMgr::Instance().GetDamagePos());
    return raw;
}

void TornadoFightMgr::RemoveMeteorite(MeteoriteView* view) {
    const auto found = std::find_if(meteoriteList.begin(), meteoriteList.end(),
                                    [view](const auto& held) { return held.get() == view; });
    // A view no longer in the list is ignored, so a repeated removal does no harm.
    if (found == meteoriteList.end()) return;
    (*found)->RemoveAction = nullptr;
    // This destroys the view while its Impact is still on the call stack, which works because
    // Impact copied the position, scale and callback beforehand.
    meteoriteList.erase(found);
}

void TornadoFightMgr::StopSummons() {
    if (framework::CoDelegator::Existing()) {
        framework::CoDelegator& routines = framework::CoDelegator::Instance();
        for (const engine::RoutineHandle handle : meteoriteCoroutines) routines.StopCoroutineEx(handle);
    }
    // A routine removes its handle only on reaching its end, so the stopped ones are dropped here.
    meteoriteCoroutines.clear();
}

void TornadoFightMgr::ClearMeteorites() {
    // ClearData kills the flight without an impact, so RemoveAction is not called and the list
    // does not change during the loop.
    for (const auto& meteorite : meteoriteList) meteorite->ClearData();
    meteoriteList.clear();
}

void TornadoFightMgr::PlayWindTrail(engine::Vec3 startPos) {
    const engine::Vec3 target = GetWindTrailTargetPos(startPos);
    // A target closer than 0.00001 to the origin counts as the zero that means no tornado, and no
    // trail is taken from the pool.
    if (target.SqrLength() < 1e-10f) return;
    engine::Node* root = City().WorldRoot();
    engine::Node* object = framework::ObjectPool::Instance().Get("Particle", "WindTrail", root, false);
    if (!object) return;
    object->GetOrAddComponent<WindTrailProxy>()->SetData(startPos, target);
}

engine::Vec3 TornadoFightMgr::GetWindTrailTargetPos(engine::Vec3 enemyPos) {
    // The ad tornado has priority, but only while visible; when it is hidden, trails go to the
    // fight tornado.
    if (FightTornadoAD && fightADView && fightADView->go && fightADView->go->ActiveInHierarchy()) {
        return fightADView->GetRandomBodyPos(enemyPos);
    }
    if (fightView) return fightView->GetRandomBodyPos(enemyPos);
    return {};
}

}  // namespace combat
