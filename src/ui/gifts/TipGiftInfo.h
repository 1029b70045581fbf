#pragma once

#include <string_view>

#include "framework/data/RefTipGift.h"
#include "ui/gifts/TipInfo.h"

namespace ui {

class TipGift;

// A gift of the left column, one per row of the gift table: a random gift of gold (Cash) or the
// bank's treasure (GoldProduct), paid from the combined income of all worlds.
class TipGiftInfo : public TipInfo {
public:
    static constexpr std::string_view kTreasureBtnIcon = "Upgrade_Treasure";
    static constexpr std::string_view kTreasureIcon = "chest_20";
    static constexpr std::string_view kCashIcon = "chest_16";
    // The reward is this many seconds of income, drawn from [kMinSeconds, kMaxSeconds), times
    // the kind's factor.
    static constexpr int kMinSeconds = 10;
    static constexpr int kMaxSeconds = 30;
    static constexpr double kTreasureFactor = 3.0;
    static constexpr double kCashFactor = 0.3;

    TipGiftInfo(TipGift* owner, const framework::RefTipGift& row);

    void Recycle() override;
    std::string_view GetIconStr(bool isBtnIcon, int factoryID) const override;

    // Drawn anew at every call, so each opening of a gift shows its own amount.
    double GetRewardCount() const;

    framework::TipGiftType GiftType() const { return refTipGift.TipGiftType; }

    TipGift* tipGift = nullptr;
    // A copy: the tables are read-only for the whole run, and a copy cannot dangle.
    framework::RefTipGift refTipGift;
};

}  // namespace ui
