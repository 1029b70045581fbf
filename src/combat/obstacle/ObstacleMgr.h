#pragma once

#include <memory>

#include "combat/obstacle/ObstacleView.h"
#include "economy/ObstacleClearing.h"
#include "engine/Routine.h"
#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"

namespace combat {

// Spawns the small obstacles that roll up to the city tornado between bosses, about once a
// minute, and tears them down: while one is being torn down the prop flow and the floors'
// income payments stop.
class ObstacleMgr : public framework::Singleton<ObstacleMgr> {
public:
    // A new manager starts with nothing being torn down, whatever an earlier one left.
    ObstacleMgr() { isClearObstacle = false; }

    static constexpr float MAX_TIME = 60.0f;
    static constexpr float OBSTACLE_TIME = 10.0f;
    static constexpr int WIND_TRAIL_LEVEL_MIN = 1;
    static constexpr int WIND_TRAIL_LEVEL_MAX = 10;
    static constexpr float WIND_TRAIL_AVG_INTERVAL_MIN_LEVEL = 0.5f;
    static constexpr float WIND_TRAIL_AVG_INTERVAL_MAX_LEVEL = 0.2f;
    static constexpr float WIND_TRAIL_INTERVAL_RANGE_RATE = 0.2f;

    void Init() { InitMsg(); }
    void Clear();
    void InitMsg();
    void ClearMsg();
    // The spawn timer, or the current obstacle's step.
    void Update(float dt);
    // Removes the current obstacle at once, without reward; safe without one.
    void ClearObstacle();

    void StartWindTrailLoop();
    void StopWindTrailLoop();
    float GetWindTrailInterval() const;

    std::unique_ptr<ObstacleView> obstacleView;
    // An obstacle exists, from its spawn to its removal.
    bool hasObstacle = false;
    // The obstacle has arrived and is being torn down: the prop flow and the floors' income
    // payments both stop while this is set. Held below combat, where both readers see it.
    bool& isClearObstacle = economy::ObstacleClearing::Instance().active;
    float time = 0;
    engine::RoutineHandle m_windTrailCoroutine;

private:
    bool MaySpawn() const;
    void Spawn();
    engine::Routine WindTrailLoop();
    void OnClearObstacle(const framework::MsgArgs& args);
};

// The interval shared by the boss and obstacle trail loops: 0.5 s at one floor down to 0.2 s at
// ten, ±20 %.
float WindTrailIntervalFor(int floors);

}  // namespace combat
