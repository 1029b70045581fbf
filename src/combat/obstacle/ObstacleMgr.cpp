/*
 * Keeps at most one obstacle alive. With none, Update counts towards the next spawn; with one, it
 * steps the view and, once the view has raised isClearObstacle, keeps the wind trail coroutine
 * running. Four different messages end in ClearObstacle, so the end of an obstacle's own sequence
 * and a world change share one teardown. The coroutine reads obstacleView on every pass, which is
 * why teardown stops it before the view is destroyed.
 */
#include "combat/obstacle/ObstacleMgr.h"

#include <algorithm>

#include "combat/CityLink.h"
#include "combat/fight/TornadoFightMgr.h"
#include "economy/WorldMgr.h"
#include "engine/Random.h"
#include "framework/bus/Send.h"
#include "framework/core/CoDelegator.h"
#include "framework/pool/ObjectPool.h"

namespace combat {

using framework::Handler;
using framework::Send;
using framework::SendType;

float WindTrailIntervalFor(int floors) {
    // Clamping keeps t within 0..1, so zero floors count as one and twelve as ten. Four floors
    // give t = 3/9, an average of 0.4 s, a range of 0.08 and so a wait between 0.32 and 0.48 s.
    const int level = std::clamp(floors, ObstacleMgr::WIND_TRAIL_LEVEL_MIN, ObstacleMgr::WIND_TRAIL_LEVEL_MAX);
    const float t = static_cast<float>(level - 1) / 9.0f;
    const float avg = ObstacleMgr::WIND_TRAIL_AVG_INTERVAL_MIN_LEVEL +
                      (ObstacleMgr::WIND_TRAIL_AVG_INTERVAL_MAX_LEVEL - ObstacleMgr::WIND_TRAIL_AVG_INTERVAL_MIN_LEVEL) * t;
    const float range = avg * ObstacleMgr::WIND_TRAIL_INTERVAL_RANGE_RATE;
    return engine::Random::Instance().Range(avg - range, avg + range);
}

void ObstacleMgr::Clear() {
    ClearMsg();
    StopWindTrailLoop();
}

void ObstacleMgr::InitMsg() {
    Send::RegisterMsg(SendType::RemoveObstacle, Handler(this, &ObstacleMgr::OnClearObstacle));
    Send::RegisterMsg(SendType::AddBoss, Handler(this, &ObstacleMgr::OnClearObstacle));
    Send::RegisterMsg(SendType::WorldChange, Handler(this, &ObstacleMgr::OnClearObstacle));
    Send::RegisterMsg(SendType::EnterTornadoGame, Handler(this, &ObstacleMgr::OnClearObstacle));
}

void ObstacleMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::RemoveObstacle, Handler(this, &ObstacleMgr::OnClearObstacle));
    Send::UnregisterMsg(SendType::AddBoss, Handler(this, &ObstacleMgr::OnClearObstacle));
    Send::UnregisterMsg(SendType::WorldChange, Handler(this, &ObstacleMgr::OnClearObstacle));
    Send::UnregisterMsg(SendType::EnterTornadoGame, Handler(this, &ObstacleMgr::OnClearObstacle));
}

void ObstacleMgr::OnClearObstacle(const framework::MsgArgs& /*args*/) { ClearObstacle(); }

void ObstacleMgr::Update(float dt) {
    if (hasObstacle) {
        if (obstacleView) obstacleView->Update(dt);
        // Called on each step, and does nothing while a handle is held. After the loop has ended
        // itself, a new one ends on its first pass until a trail can play again.
        if (isClearObstacle) StartWindTrailLoop();
        return;
    }
    time += dt;
    if (time < MAX_TIME) return;
    // Reset before the check, so a refused spawn waits another full MAX_TIME.
    time = 0;
    if (MaySpawn()) Spawn();
}

bool ObstacleMgr::MaySpawn() const {
    const economy::WorldInfo* world = economy::CurrentWorld();
    return world && !world->HasBoss() && !City().MiniGameRunning() && world->GetUnlockFloorNum() >= 1;
}

void ObstacleMgr::Spawn() {
    engine::Node* object = framework::ObjectPool::Instance().Get("Item", "SmallObstacle", false);
    if (!object) return;
    obstacleView = std::make_unique<ObstacleView>(object);
    obstacleView->InitItem();
    obstacleView->SetPos();
    obstacleView->time = 0;
    // A new view has zero HP, which would block damage and trails, so it is filled here.
    obstacleView->HP = obstacleView->maxHP;
    hasObstacle = true;
    Send::SendMsg(SendType::AddObstacle);
}

void ObstacleMgr::ClearObstacle() {
    StopWindTrailLoop();
    if (obstacleView) obstacleView->ClearView();
    hasObstacle = false;
    isClearObstacle = false;
    // The view goes after ClearView has handed its object back, and the messages follow, so their
    // receivers find the flags already down.
    obstacleView.reset();
    Send::SendMsg(SendType::RefreshMoveSpeed);
    Send::SendMsg(SendType::ObstacleChange);
}

void ObstacleMgr::StartWindTrailLoop() {
    if (m_windTrailCoroutine) return;
    // The first pass runs at once and may end the loop before the handle is returned.
    const engine::RoutineHandle handle = framework::CoDelegator::Instance().Coroutine(WindTrailLoop());
    if (framework::CoDelegator::Instance().IsRunning(handle)) m_windTrailCoroutine = handle;
}

void ObstacleMgr::StopWindTrailLoop() {
    if (m_windTrailCoroutine && framework::CoDelegator::Existing()) {
        framework::CoDelegator::Instance().StopCoroutineEx(m_windTrailCoroutine);
    }
    m_windTrailCoroutine = {};
}

float ObstacleMgr::GetWindTrailInterval() const {
    return WindTrailIntervalFor(economy::CurrentWorldUnlockedFloors());
}

engine::Routine ObstacleMgr::WindTrailLoop() {
    while (true) {
        if (!obstacleView || !obstacleView->CanPlayWindTrail()) {
            // The loop drops its own handle on the way out; otherwise StartWindTrailLoop would
            // take it for still running.
            m_windTrailCoroutine = {};
            co_return;
        }
        TornadoFightMgr::Instance().PlayWindTrail(obstacleView->GetWindTrailStartPos());
        co_await engine::WaitSeconds{GetWindTrailInterval()};
    }
}

}  // namespace combat
