#pragma once

#include <map>
#include <memory>
#include <vector>

#include "combat/boss/BossView.h"
#include "engine/Routine.h"
#include "engine/math/Vec3.h"
#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"

namespace combat {

// The boss figures of the worlds whose boss lives, the one being fought, the routing of strikes
// and meteorite impacts to it, and its wind-trail loop.
class BossViewMgr : public framework::Singleton<BossViewMgr> {
public:
    static constexpr int WIND_TRAIL_LEVEL_MIN = 1;
    static constexpr int WIND_TRAIL_LEVEL_MAX = 10;
    static constexpr float WIND_TRAIL_AVG_INTERVAL_MIN_LEVEL = 0.5f;
    static constexpr float WIND_TRAIL_AVG_INTERVAL_MAX_LEVEL = 0.2f;
    static constexpr float WIND_TRAIL_INTERVAL_RANGE_RATE = 0.2f;
    // Where meteorites fly when there is no boss.
    static constexpr engine::Vec3 NO_BOSS_DAMAGE_POS{50, 12, -10};
    // The send-off of a beaten boss: coins that fly from it to the gold counter, and the size of
    // its burst (an explosion grown with the boss's index, well above a meteorite's).
    static constexpr int DEATH_COIN_COUNT = 8;
    static constexpr float DEATH_BURST_BASE = 4.0f;
    static constexpr float DEATH_BURST_PER_INDEX = 1.0f;
    static float DeathBurstScale(int index) { return DEATH_BURST_BASE + DEATH_BURST_PER_INDEX * static_cast<float>(index); }

    void Init();
    void Clear();
    void InitMsg();
    void ClearMsg();
    void InitBoss();

    engine::Vec3 GetDamagePos() const;
    void PlayWindTrail();
    void StartWindTrailLoop();
    void StopWindTrailLoop();
    float GetWindTrailInterval() const;

    BossView* curBossView = nullptr;
    std::map<int, std::unique_ptr<BossView>> bossViewDic;
    engine::RoutineHandle m_windTrailCoroutine;

private:
    engine::Routine WindTrailLoop();
    void DropRecycledViews();

    void FreshBoss(const framework::MsgArgs& args);
    void OnAddBoss(const framework::MsgArgs& args);
    // The banner and the sound of a boss that has just arrived.
    static void AnnounceBoss();
    // The burst, the coins and the sound of a boss that has just been beaten.
    static void SendOff(const BossView& view);
    void DoDamage(const framework::MsgArgs& args);
    void DoDamageRate(const framework::MsgArgs& args);
    void BossDeath(const framework::MsgArgs& args);

    // Dead bosses whose fragments are still flying in; dropped once their object is recycled.
    std::vector<std::unique_ptr<BossView>> dyingViews_;
};

}  // namespace combat
