#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "framework/data/CellText.h"

namespace framework {

// Enumerations that the data tables write by member name. The numbers are part of the game's
// data and must not change.

// How a shop item is paid for.
enum class UnLockType : int { None = 0, Gold = 1, Task = 2, Diamond = 3 };
// What a shop item is.
enum class ItemType : int { TimeWarp = 0, Boost = 1 };
// What a spin-wheel segment or a sign-in day pays.
enum class RewardType : int { Coin = 0, Item = 1, Diamond = 2 };
// The kind of a tip gift.
enum class TipGiftType : int { None = 0, Cash = 1, GoldProduct = 2 };
// Research paid with gold (Common) or with diamonds (Epic).
enum class UpgradeType : int { Common = 0, Epic = 1 };
// What a research level adds to.
enum class ProfitType : int {
    ConveyorSpeed = 0,
    ProductPrice = 1,
    Efficiency = 2,
    Revenue = 3,
    AutoCollectTime = 4,
    BoostTime = 5,
    ResearchCost = 6,
    GoldProduct = 7,
    FreeCash = 8,
};
// What a task counts.
enum class TaskType : int { None = 0, BestScore = 1, SignInDay = 2 };

// The members of an enumeration by name; specialised for every enumeration a table may hold.
template <class E>
struct EnumNames;

template <>
struct EnumNames<UnLockType> {
    static constexpr std::string_view kType = "UnLockType";
    static constexpr std::array<std::pair<std::string_view, UnLockType>, 4> kMembers{{
        {"None", UnLockType::None}, {"Gold", UnLockType::Gold}, {"Task", UnLockType::Task}, {"Diamond", UnLockType::Diamond},
    }};
};

template <>
struct EnumNames<ItemType> {
    static constexpr std::string_view kType = "ItemType";
    static constexpr std::array<std::pair<std::string_view, ItemType>, 2> kMembers{{
        {"TimeWarp", ItemType::TimeWarp}, {"Boost", ItemType::Boost},
    }};
};

template <>
struct EnumNames<RewardType> {
    static constexpr std::string_view kType = "RewardType";
    static constexpr std::array<std::pair<std::string_view, RewardType>, 3> kMembers{{
        {"Coin", RewardType::Coin}, {"Item", RewardType::Item}, {"Diamond", RewardType::Diamond},
    }};
};

template <>
struct EnumNames<TipGiftType> {
    static constexpr std::string_view kType = "TipGiftType";
    static constexpr std::array<std::pair<std::string_view, TipGiftType>, 3> kMembers{{
        {"None", TipGiftType::None}, {"Cash", TipGiftType::Cash}, {"GoldProduct", TipGiftType::GoldProduct},
    }};
};

template <>
struct EnumNames<UpgradeType> {
    static constexpr std::string_view kType = "UpgradeType";
    static constexpr std::array<std::pair<std::string_view, UpgradeType>, 2> kMembers{{
        {"Common", UpgradeType::Common}, {"Epic", UpgradeType::Epic},
    }};
};

template <>
struct EnumNames<ProfitType> {
    static constexpr std::string_view kType = "ProfitType";
    static constexpr std::array<std::pair<std::string_view, ProfitType>, 9> kMembers{{
        {"ConveyorSpeed", ProfitType::ConveyorSpeed},
        {"ProductPrice", ProfitType::ProductPrice},
        {"Efficiency", ProfitType::Efficiency},
        {"Revenue", ProfitType::Revenue},
        {"AutoCollectTime", ProfitType::AutoCollectTime},
        {"BoostTime", ProfitType::BoostTime},
        {"ResearchCost", ProfitType::ResearchCost},
        {"GoldProduct", ProfitType::GoldProduct},
        {"FreeCash", ProfitType::FreeCash},
    }};
};

template <>
struct EnumNames<TaskType> {
    static constexpr std::string_view kType = "TaskType";
    static constexpr std::array<std::pair<std::string_view, TaskType>, 3> kMembers{{
        {"None", TaskType::None}, {"BestScore", TaskType::BestScore}, {"SignInDay", TaskType::SignInDay},
    }};
};

template <class E>
concept NamedEnum = requires { EnumNames<E>::kMembers; };

// The member whose name matches, letter case ignored.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [memberName, value] : EnumNames<E>::kMembers) {
        if (tabletext::EqualsIgnoreCase(memberName, name)) return value;
    }
    return std::nullopt;
}

// The member's name; empty for a number that is no member.
template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [memberName, member] : EnumNames<E>::kMembers) {
        if (member == value) return memberName;
    }
    return {};
}

}  // namespace framework
