#pragma once

#include <memory>
#include <vector>

#include "combat/fight/MeteoriteView.h"
#include "combat/fight/TornadoADFightView.h"
#include "combat/fight/TornadoFightInfo.h"
#include "combat/fight/TornadoFightView.h"
#include "engine/Routine.h"
#include "engine/math/Vec3.h"
#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"
#include "framework/data/OrderedMap.h"

namespace combat {

// The fight tornado of every world, its scene view, the timed ad tornado, the meteorite
// summons and the launch of wind trails into whichever tornado is fighting.
class TornadoFightMgr : public framework::Singleton<TornadoFightMgr> {
public:
    static constexpr float TORNADOAD_FIGHT_TIME = 180.0f;
    static constexpr float TORNADOAD_ATTACK_INTERVALTIME = 3.0f;
    static constexpr float TORNADOAD_ATTACK_INTERVALTIME_MUL = 2.0f;
    static constexpr std::string_view POOL_FOLDER = "Attack";

    void Init();
    void Clear();
    void InitInfo();
    void InitMsg();
    void ClearMsg();

    // The model of the current world; nullptr when the world table has no row for it.
    TornadoFightInfo* GetCurInfo() const;
    TornadoFightInfo* GetInfo(int worldID) const { return infoDic.Find(worldID); }
    // The ad tornado step; runs only while the ad tornado runs and the world has a boss.
    void Update(float dt);
    void ClearFightTornadoAD();
    // Whole seconds of ad tornado left.
    int GetTime(int type) const;

    void PlayWindTrail(engine::Vec3 startPos);
    // Zero when there is no tornado to aim at.
    engine::Vec3 GetWindTrailTargetPos(engine::Vec3 enemyPos);

    // Starts a summon beside any already running; every one of them stops on a world change.
    engine::RoutineHandle SummonMeteorite(int scale, float speed, int count);
    void RemoveMeteorite(MeteoriteView* view);

    framework::OrderedMap<int, std::unique_ptr<TornadoFightInfo>> infoDic;
    std::unique_ptr<TornadoFightView> fightView;
    std::unique_ptr<TornadoADFightView> fightADView;
    // Every summon routine still running, oldest first: a gold summon may start while a video's
    // five are still falling, and a world change has to stop them all.
    std::vector<engine::RoutineHandle> meteoriteCoroutines;
    bool FightTornadoAD = false;
    bool HasBoss = false;
    float tornadoADTime = 0;
    std::vector<std::unique_ptr<MeteoriteView>> meteoriteList;

private:
    void RefreshViews();
    void CopyHasBoss();
    void ClearMeteorites();
    void StopSummons();
    engine::Routine MeteoriteRoutine(int scale, float speed, int count);
    MeteoriteView* LaunchMeteorite(int scale, float speed);

    void OnRefreshFightLevel(const framework::MsgArgs& args);
    void OnFloorUnlock(const framework::MsgArgs& args);
    void OnBossChange(const framework::MsgArgs& args);
    void OnWorldChangeOver(const framework::MsgArgs& args);
    void OnAddFightTornadoAD(const framework::MsgArgs& args);
    void OnFightTornadoUpgrade(const framework::MsgArgs& args);
    void OnSummonMeteorite(const framework::MsgArgs& args);
};

}  // namespace combat
