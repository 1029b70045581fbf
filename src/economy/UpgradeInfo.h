#pragma once

#include <string>
#include <string_view>

#include "economy/ResearchTypes.h"

namespace framework {
class RefUpgrade;
}

namespace economy {

// One research row and its level (stored under "<Index>_UpgradeLv").
class UpgradeInfo {
public:
    static constexpr std::string_view LEVEL_KEY_FORMAT = "{0}_UpgradeLv";
    static constexpr std::string_view MINUTE_KEY = "min";  // language key of the minute unit

    // Reads the stored level (default 0).
    explicit UpgradeInfo(const framework::RefUpgrade& row);
    UpgradeInfo(const UpgradeInfo&) = delete;
    UpgradeInfo& operator=(const UpgradeInfo&) = delete;

    int Lv() const { return m_Lv; }
    void SetLv(int value);
    const framework::RefUpgrade& Row() const { return *refUpgrade; }
    std::string GetSaveKey() const;

    bool IsMax() const;
    float GetLvProgress() const;
    // The row applies to every world (WorldID 0) or to the current one.
    bool IsUnLock() const;
    // Gold for Common rows, diamonds for Epic rows.
    double GetCost() const;
    bool CanUpgrade() const;
    // A free level by rewarded video is offered only when the player cannot pay.
    bool CanFreeUpgradeCount() const;
    // Profit × lv; lv 0 stands for the current level.
    float GetProfit(int lv = 0) const;
    // The profit as the research window shows it ("+50%", "+2 min", "-25%").
    std::string GetProfitStr(int lv = 0) const;
    // Pays (unless free), one level up, sound, vibration, ResearchRefresh. Checks nothing.
    void Upgrade(bool isFree);

    const framework::RefUpgrade* refUpgrade = nullptr;

private:
    double GetCommonCost() const;

    int m_Lv = 0;
};

}  // namespace economy
