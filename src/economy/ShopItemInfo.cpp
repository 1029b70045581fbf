/*
 * Prices one shop offer, checks that it can be paid for, and turns a time warp into gold. UnLock
 * runs the sale: CanUnLock compares the balance with the price, Pay takes it, Give pays out, and a
 * message reports success.
 */
#include "economy/ShopItemInfo.h"

#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"

namespace economy {

using framework::UnLockType;

bool ShopItemInfo::CanUnLock() const {
    const framework::CurrencyMgr& currency = framework::CurrencyMgr::Instance();
    switch (refData.UnLockType) {
        case UnLockType::None: return true;
        case UnLockType::Gold: return currency.Gold() >= refData.Param;
        case UnLockType::Diamond: return currency.Diamond() >= refData.Param;
        case UnLockType::Task: return false;
    }
    engine::Log::Warning(std::string(kNotDefine) + std::to_string(static_cast<int>(refData.UnLockType)));
    return false;
}

bool ShopItemInfo::UnLock() {
    if (!CanUnLock()) return false;
    Pay();
    Give();
    framework::Send::SendMsg(framework::SendType::UnLockItemSuccess, static_cast<int>(state));
    return true;
}

double ShopItemInfo::TimeWarpGold() const {
    // Without a WorldMgr there is no income to multiply, so the warp is worth 0. An income of 50 a
    // second and a Value of 3600 give 180000.
    return WorldMgr::Exists() ? WorldMgr::Instance().FactorysPerSecondIncome() * refData.Value : 0;
}

void ShopItemInfo::Pay() {
    framework::CurrencyMgr& currency = framework::CurrencyMgr::Instance();
    if (refData.UnLockType == UnLockType::Diamond) currency.AddDiamond(-refData.Param);
    if (refData.UnLockType == UnLockType::Gold) currency.AddCash(-refData.Param);
}

void ShopItemInfo::Give() {
    if (refData.ItemType != framework::ItemType::TimeWarp) return;
    // Computed once, so the tip shows the same amount that is added.
    const double gold = TimeWarpGold();
    framework::CurrencyMgr::Instance().AddCash(gold);
    framework::ZarvoMsgTipWindow::ShowTip(kCashTip, framework::ToolMgr::ACNum_Old(gold, false, 3));
}

}  // namespace economy
