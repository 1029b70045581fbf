/*
 * Translates between advert types and their names through one table, in which a row's position
 * equals the enumeration value. AdTypeName indexes the table and AdTypeFromName searches it, so a
 * new type needs its row at the matching position and a higher kAdTypeCount.
 */
#include "monetisation/AdType.h"

#include <array>

namespace monetisation {

namespace {

// Indexed by the enumeration's value.
constexpr std::array<std::pair<std::string_view, AdType>, kAdTypeCount> kAdTypeNames = {{
    {"None", AdType::None},
    {"FreeGold", AdType::FreeGold},
    {"DoubleSpeed", AdType::DoubleSpeed},
    {"DoubleIncome", AdType::DoubleIncome},
    {"OfflineReward", AdType::OfflineReward},
    {"Spin", AdType::Spin},
    {"TipGift", AdType::TipGift},
    {"UpgradeResearch", AdType::UpgradeResearch},
    {"ResetFloor", AdType::ResetFloor},
    {"UnlockFloor", AdType::UnlockFloor},
    {"SkipTime", AdType::SkipTime},
    {"CEOUpgrade", AdType::CEOUpgrade},
    {"EnterMiniGame", AdType::EnterMiniGame},
    {"MiniGameReward", AdType::MiniGameReward},
    {"FightTornado", AdType::FightTornado},
    {"SummonMeteorite", AdType::SummonMeteorite},
    {"UpgradeTornadoAttack", AdType::UpgradeTornadoAttack},
}};

}  // namespace

std::span<const std::pair<std::string_view, AdType>> AdTypeNames() { return kAdTypeNames; }

std::string_view AdTypeName(AdType type) {
    const int index = static_cast<int>(type);
    // The range is checked before the index is used: 5 gives "Spin", while -1 and 17 give row 0.
    return index >= 0 && index < kAdTypeCount ? kAdTypeNames[static_cast<size_t>(index)].first : kAdTypeNames[0].first;
}

AdType AdTypeFromName(std::string_view name) {
    for (const auto& [text, type] : kAdTypeNames) {
        // The match is exact, including case: "spin" finds nothing.
        if (text == name) return type;
    }
    return AdType::None;
}

}  // namespace monetisation
