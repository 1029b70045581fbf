#pragma once

#include <map>
#include <memory>
#include <vector>

#include "economy/ResearchTypes.h"
#include "economy/UpgradeInfo.h"
#include "framework/core/Singleton.h"

namespace economy {

// Every research row with its level, and the profit research adds for a world.
class UpgradeMgr : public framework::Singleton<UpgradeMgr> {
public:
    // One UpgradeInfo per research row, in table order, listed under its type.
    void Init();
    void Clear() {}

    // Sum of Profit × Lv over the research of that type whose world is worldID or 0.
    float GetProfit(ProfitType type, int worldID) const;
    // Common: the current world's and world 0's rows; Epic: all. Table order.
    std::vector<UpgradeInfo*> GetTypeList(UpgradeType type) const;
    // How many research rows of the current world or world 0 can be paid now.
    int GetCanUpgradeCount() const;
    // Every research level back to 0 (whole-game reset).
    void Reset();

    std::map<UpgradeType, std::vector<std::unique_ptr<UpgradeInfo>>> upgradeDic;
};

}  // namespace economy
