/*
 * Keeps one world's two tornado levels in the local save and works out what raising them costs.
 * The setters write each change through at once, under keys that contain the world number, so
 * worlds do not share levels. GetFightPrice is the base of the upgrade checks and of the ad raise,
 * which spends a budget of income level by level. UpgradeFight ends with a refresh message, which
 * lets views pick up the new level.
 */
#include "combat/fight/TornadoFightInfo.h"

#include <cmath>

#include "economy/WorldMgr.h"
#include "engine/services/Services.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"

namespace combat {

using framework::LocalSave;

namespace {

double Gold() { return framework::CurrencyMgr::Instance().Gold(); }

double CurrentIncome() { return economy::WorldMgr::Instance().CurSecIncome(); }

}  // namespace

TornadoFightInfo::TornadoFightInfo(int world) : worldID(world) {
    m_fightLevel = LocalSave::GetInt(GetSaveKey(FIGHT_LEVEL_TAG), 1);
    m_rotatoLevel = LocalSave::GetInt(GetSaveKey(ROTATO_LEVEL_TAG), 1);
}

void TornadoFightInfo::SetFightLevel(int value) {
    m_fightLevel = value;
    LocalSave::SetInt(GetSaveKey(FIGHT_LEVEL_TAG), value);
}

void TornadoFightInfo::SetRotatoLevel(int value) {
    m_rotatoLevel = value;
    LocalSave::SetInt(GetSaveKey(ROTATO_LEVEL_TAG), value);
}

std::string TornadoFightInfo::GetSaveKey(std::string_view tag) const {
    return "World_" + std::to_string(worldID) + "_" + std::string(tag);
}

// Levels 1 to 4 give weapon 1, 5 to 9 give 2, 40 to 44 give 9, and 45 or above gives 10.
int TornadoFightInfo::GetWeaponLevel() const { return m_fightLevel < MaxLevel ? m_fightLevel / 5 + 1 : 10; }

double TornadoFightInfo::GetFightPrice(int level) const {
    // The first raise in the first world is free, so it can be bought with no gold.
    if (worldID == economy::WorldInfo::FIRST_WORLD_ID && level <= 1) return 0.0;
    // The step grows by one every five levels: level 4 gives 2, level 5 gives 3, and from level 45
    // it stays at 10.
    const int step = level >= MaxLevel ? 10 : level / 5 + 2;
    // Each later world adds 10 to the exponent, continuing where the steps of the world before
    // ended.
    const int exponent = (worldID - economy::WorldInfo::FIRST_WORLD_ID) * 10 + step;
    // Multiplied left to right in this order so the figures match the price table exactly.
    double price = std::pow(static_cast<double>(baseCost), exponent);
    price *= 2.5;
    price *= exponent;
    price *= NEW_BALANCE_MUL;
    // With the default base costs, level 7 in the first world has exponent 3: 1000 * 2.5 * 3 * 3 =
    // 22500, times 2 * 2 + 1 = 5 is 112500, and FightMul brings it to about 67500.
    price *= baseCostMul * (level % 5) + 1;
    price *= static_cast<double>(FightMul);
    return price;
}

double TornadoFightInfo::GetMeteoritePrice() const { return CurrentIncome() * MeteoriteMul; }

bool TornadoFightInfo::CanUpgradeFight() const { return Gold() >= GetFightPrice() && m_fightLevel < MaxLevel; }

bool TornadoFightInfo::CanUpgradeFightAD() const { return Gold() < GetFightPrice() && m_fightLevel < MaxLevel; }

bool TornadoFightInfo::CanUpgradeMeteorite() const {
    return Gold() >= GetMeteoritePrice() && m_rotatoLevel < MaxLevel;
}

bool TornadoFightInfo::CanMeteoriteAD() const { return Gold() < GetMeteoritePrice() && m_rotatoLevel < MaxLevel; }

// The first level is granted even when the budget does not cover it, so callers must rule out the
// maximum level beforehand. With an income of 1000 the budget is 300000: from level 7 in the first
// world about 67500, 94500 and 121500 are spent, and the 16500 left does not reach level 10's
// price, so the result is 10.
int TornadoFightInfo::LevelAfterAdRaise(int level) const {
    double budget = CurrentIncome() * AD_BUDGET_SECONDS;
    do {
        budget -= GetFightPrice(level);
        ++level;
    } while (!(budget < GetFightPrice(level) || level > MaxLevel - 1));
    return level;
}

void TornadoFightInfo::UpgradeFight(bool isAD) {
    if (m_fightLevel > MaxLevel - 1) return;
    if (!isAD) {
        SetFightLevel(m_fightLevel + 1);
    } else {
        // Stored after each level, as a raise by gold would be.
        const int target = LevelAfterAdRaise(m_fightLevel);
        while (m_fightLevel < target) SetFightLevel(m_fightLevel + 1);
    }
    // Sent after the raise, so the event carries the level reached, and a raise of several levels
    // makes one event.
    engine::Services::Instance().Analytics().Event(
        "UpgradeTornadoAttack", {{"worldID", std::to_string(worldID)}, {"level", std::to_string(m_fightLevel)}});
    framework::Send::SendMsg(framework::SendType::RefreshFightLevel);
}

int TornadoFightInfo::CanUpgradeFightADLevel() const {
    if (m_fightLevel > MaxLevel - 1) return 0;
    return LevelAfterAdRaise(m_fightLevel) - m_fightLevel;
}

void TornadoFightInfo::SummonMeteorite() {
    engine::Services::Instance().Analytics().Event("SummonMeteorite", {{"worldID", std::to_string(worldID)}});
    framework::Send::SendMsg(framework::SendType::RefreshFightLevel);
}

}  // namespace combat
