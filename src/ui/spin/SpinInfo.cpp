/*
 * Works out what a wheel segment is worth and pays it into the player's currency. Payment calls
 * the same valuation as the display, so a coin prize is computed afresh each time.
 */
#include "ui/spin/SpinInfo.h"

#include "economy/WorldMgr.h"
#include "framework/managers/CurrencyMgr.h"

namespace ui {

double SpinInfo::GetRewardValue() const {
    switch (refSpin.RewardType) {
        case RewardType::Coin: {
            // Without a WorldMgr the income is 0; a Value of 60 at 50 per second gives 3000.
            const double income = economy::WorldMgr::Exists() ? economy::WorldMgr::Instance().FactorysPerSecondIncome() : 0;
            return refSpin.Value * income;
        }
        case RewardType::Item: return 1;
        case RewardType::Diamond: return refSpin.Value;
    }
    return 0;
}

void SpinInfo::GetReward() const {
    framework::CurrencyMgr& currency = framework::CurrencyMgr::Instance();
    switch (refSpin.RewardType) {
        case RewardType::Coin: currency.AddCash(GetRewardValue()); return;
        case RewardType::Diamond: currency.AddDiamond(GetRewardValue()); return;
        case RewardType::Item: return;
    }
}

}  // namespace ui
