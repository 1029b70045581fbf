#pragma once

#include <cstdint>
#include <string>

#include "framework/data/RefShop.h"
#include "framework/data/TableEnums.h"

namespace economy {

// Whether an offer has been bought for good. Time warps never are: they stay on offer.
enum class ShopItemState : int { Lock = 0, Unlock = 1 };

// One shop offer (a row of the shop table): what it costs, how it is paid and what it gives.
class ShopItemInfo {
public:
    static constexpr std::string_view kNotDefine = "not define type:";
    static constexpr std::string_view kCashTip = "Get {0} Cash!";

    explicit ShopItemInfo(const framework::RefShop& ref) : refData(ref) {}

    // Whether the player can pay for it now. Task rows wait for a task feature the game does not
    // have, so they stay unavailable; an unknown payment is logged and refused.
    bool CanUnLock() const;
    // Takes the price and gives the goods; false (nothing changes) when it cannot be paid.
    bool UnLock();
    // The gold a time warp pays now: its seconds of the combined income of every world.
    double TimeWarpGold() const;

    int32_t ItemId() const { return refData.ItemId; }
    const framework::RefShop& Ref() const { return refData; }
    ShopItemState State() const { return state; }

private:
    void Pay();
    void Give();

    framework::RefShop refData;
    ShopItemState state = ShopItemState::Lock;
};

}  // namespace economy
