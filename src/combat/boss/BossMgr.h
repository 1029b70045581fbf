#pragma once

#include <map>
#include <memory>
#include <vector>

#include "combat/boss/BossInfo.h"
#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"

namespace economy {
class WorldInfo;
}

namespace combat {

// The bosses of every world, one per boss table row, for the whole run; answers which boss the
// current world fights, passes a boss's death on to its world, and makes every boss whole again
// when the whole game starts over (the restart count changes).
class BossMgr : public framework::Singleton<BossMgr> {
public:
    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();

    // The boss the current world meets at its unlocked floor count n: the world's n-th boss
    // (the first one met is boss 2). nullptr when the count has no boss row.
    BossInfo* GetCurBossInfo() const;
    // The world's bosses in table order; nullptr for a world without a row.
    const std::vector<std::unique_ptr<BossInfo>>* BossesOf(int worldID) const;

    economy::WorldInfo* curWorldInfo = nullptr;
    std::map<int, std::vector<std::unique_ptr<BossInfo>>> bossDic;

private:
    void OnWorldChangeOver(const framework::MsgArgs& args);
    void OnBossDeath(const framework::MsgArgs& args);
    void OnResetWorldLevelChange(const framework::MsgArgs& args);
};

}  // namespace combat
