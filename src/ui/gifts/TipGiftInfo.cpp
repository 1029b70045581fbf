/*
 * Chooses a gift's icon and reward by its kind, and hands its place back to the owning TipGift
 * when it is recycled.
 */
#include "ui/gifts/TipGiftInfo.h"

#include "economy/WorldMgr.h"
#include "framework/tools/ToolMgr.h"
#include "ui/gifts/TipGift.h"

namespace ui {

TipGiftInfo::TipGiftInfo(TipGift* owner, const framework::RefTipGift& row) : tipGift(owner), refTipGift(row) {
    Init(TipType::Gift);
}

void TipGiftInfo::Recycle() {
    TipInfo::Recycle();
    if (tipGift) tipGift->ChangeShowCount(-1);
}

std::string_view TipGiftInfo::GetIconStr(bool isBtnIcon, int /*factoryID*/) const {
    if (GiftType() == framework::TipGiftType::GoldProduct) return isBtnIcon ? kTreasureBtnIcon : kTreasureIcon;
    return kCashIcon;
}

// Without a WorldMgr the income, and so the reward, is 0. At 100 per second with 20 seconds drawn,
// a GoldProduct gift gives 100 * 20 * 3 = 6000 and any other kind 600.
double TipGiftInfo::GetRewardCount() const {
    const double income = economy::WorldMgr::Exists() ? economy::WorldMgr::Instance().FactorysPerSecondIncome() : 0;
    const int seconds = framework::ToolMgr::Range(kMinSeconds, kMaxSeconds);
    const double factor = GiftType() == framework::TipGiftType::GoldProduct ? kTreasureFactor : kCashFactor;
    return income * seconds * factor;
}

}  // namespace ui
