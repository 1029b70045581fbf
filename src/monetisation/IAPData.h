#pragma once

#include <optional>
#include <string_view>

#include "engine/services/ServiceInterfaces.h"

namespace monetisation {

// A product of the catalogue: the store's own record, so the store and the game share one list.
using IAPData = engine::ProductRecord;

enum class IAPRewardType {
    NoAdsPlus = 0,
    NoAdsLimit7 = 1,
    Diamond = 2,
};

// Products name their reward by these texts.
constexpr std::string_view IAPRewardTypeName(IAPRewardType type) {
    switch (type) {
        case IAPRewardType::NoAdsPlus: return "NoAdsPlus";
        case IAPRewardType::NoAdsLimit7: return "NoAdsLimit7";
        case IAPRewardType::Diamond: return "Diamond";
    }
    return {};
}

// Whether the product grants that reward.
inline bool HasReward(const IAPData& data, IAPRewardType type) { return data.rewardType == IAPRewardTypeName(type); }

// The reward type a text names; nothing for any other text.
constexpr std::optional<IAPRewardType> ParseIAPRewardType(std::string_view name) {
    for (IAPRewardType type : {IAPRewardType::NoAdsPlus, IAPRewardType::NoAdsLimit7, IAPRewardType::Diamond}) {
        if (IAPRewardTypeName(type) == name) return type;
    }
    return std::nullopt;
}

}  // namespace monetisation
