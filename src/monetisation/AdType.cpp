#include "monetisation/AdType.h"

#include <array>

namespace monetisation {

namespace {

// Indexed by the enumeration's value.
constexpr std::array<std::string_view, kAdTypeCount> kAdTypeNames = {
    "None",           "FreeGold",        "DoubleSpeed",     "DoubleIncome",  "OfflineReward", "Spin",
    "TipGift",        "UpgradeResearch", "ResetFloor",      "UnlockFloor",   "SkipTime",      "CEOUpgrade",
    "EnterMiniGame",  "MiniGameReward",  "FightTornado",    "SummonMeteorite", "UpgradeTornadoAttack",
};

}  // namespace

std::string_view AdTypeName(AdType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kAdTypeCount ? kAdTypeNames[static_cast<size_t>(index)] : kAdTypeNames[0];
}

AdType AdTypeFromName(std::string_view name) {
    for (int index = 0; index < kAdTypeCount; ++index) {
        if (kAdTypeNames[static_cast<size_t>(index)] == name) return static_cast<AdType>(index);
    }
    return AdType::None;
}

}  // namespace monetisation
