#pragma once

#include "framework/data/RefSpin.h"
#include "framework/data/TableEnums.h"

namespace ui {

using RewardType = framework::RewardType;

// One segment of the wheel: its row and what it pays.
class SpinInfo {
public:
    explicit SpinInfo(const framework::RefSpin& row) : refSpin(row) {}

    // Gold is valued from the income of this moment, so the shown and the paid amount follow it.
    double GetRewardValue() const;
    // Pays the segment's prize; an item pays nothing.
    void GetReward() const;

    int Index() const { return refSpin.Index; }
    RewardType Type() const { return refSpin.RewardType; }

    framework::RefSpin refSpin;
};

}  // namespace ui
