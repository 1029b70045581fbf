#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace monetisation {

// The purpose of a rewarded video. Its name doubles as the placement the advert service reports
// under, so the names are part of the publisher's dashboards and must not be renamed.
enum class AdType {
    None = 0,
    FreeGold = 1,
    DoubleSpeed = 2,
    DoubleIncome = 3,
    OfflineReward = 4,
    Spin = 5,
    TipGift = 6,
    UpgradeResearch = 7,
    ResetFloor = 8,
    UnlockFloor = 9,
    SkipTime = 10,
    CEOUpgrade = 11,
    EnterMiniGame = 12,
    MiniGameReward = 13,
    FightTornado = 14,
    SummonMeteorite = 15,
    UpgradeTornadoAttack = 16,
};

inline constexpr int kAdTypeCount = 17;

// Every value with its name, in the enumeration's order (templates write the badge's type by name).
std::span<const std::pair<std::string_view, AdType>> AdTypeNames();

// "None" for a value outside the table, so a corrupt save never yields an empty placement.
std::string_view AdTypeName(AdType type);

// The value whose name is `name`; None for an unknown name.
AdType AdTypeFromName(std::string_view name);

}  // namespace monetisation
