/*
 * Creates the research entries from the table, grouped by type, and answers questions that span
 * them: total profit, what to list and how many can be bought.
 */
#include "economy/UpgradeMgr.h"

#include "economy/WorldMgr.h"
#include "framework/data/RefUpgrade.h"

namespace economy {

void UpgradeMgr::Init() {
    // Appends without clearing, so it must run once only.
    for (const auto& entry : framework::RefUpgrade::cacheMap()) {
        upgradeDic[entry.value.UpgradeType].push_back(std::make_unique<UpgradeInfo>(entry.value));
    }
}

// Rows still at level 0 add nothing. Two matching rows at 0.1 a level, on levels 2 and 3, give
// 0.5.
float UpgradeMgr::GetProfit(ProfitType type, int worldID) const {
    float sum = 0;
    for (const auto& [upgradeType, list] : upgradeDic) {
        for (const auto& info : list) {
            const framework::RefUpgrade& row = info->Row();
            if ((row.WorldID == worldID || row.WorldID == 0) && row.ProfitType == type) sum += info->GetProfit();
        }
    }
    return sum;
}

std::vector<UpgradeInfo*> UpgradeMgr::GetTypeList(UpgradeType type) const {
    std::vector<UpgradeInfo*> list;
    const auto found = upgradeDic.find(type);
    if (found == upgradeDic.end()) return list;
    for (const auto& info : found->second) {
        if (type == UpgradeType::Epic || info->IsUnLock()) list.push_back(info.get());
    }
    return list;
}

int UpgradeMgr::GetCanUpgradeCount() const {
    int count = 0;
    for (const auto& [upgradeType, list] : upgradeDic) {
        for (const auto& info : list) {
            if (info->IsUnLock() && info->CanUpgrade()) ++count;
        }
    }
    return count;
}

// Stores each level but sends no ResearchRefresh, so values WorldMgr has already taken from
// research stay until its next RefreshProfit.
void UpgradeMgr::Reset() {
    for (const auto& [upgradeType, list] : upgradeDic) {
        for (const auto& info : list) info->SetLv(0);
    }
}

}  // namespace economy
