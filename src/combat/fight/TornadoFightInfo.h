#pragma once

#include <string>
#include <string_view>

namespace combat {

// The fight tornado of one world: its fight level (1..45, raised with gold or by a rewarded
// video), its rotation level, their stored values ("World_" + world + "_" + tag) and prices.
// Created by TornadoFightMgr for every world row at start-up and kept for the whole run.
class TornadoFightInfo {
public:
    static constexpr int MaxLevel = 45;
    static constexpr double NEW_BALANCE_MUL = 3.0;
    static constexpr float FightMul = 0.6f;
    static constexpr float RotatoMul = 0.4f;  // kept with the other factors; no price uses it
    static constexpr double MeteoriteMul = 30.0;
    static constexpr std::string_view FIGHT_LEVEL_TAG = "TORNADO_FIGHT_LEVEL";
    static constexpr std::string_view ROTATO_LEVEL_TAG = "TORNADO_ROTATO_LEVEL";
    // Seconds of income a rewarded video spends on fight levels.
    static constexpr double AD_BUDGET_SECONDS = 300.0;

    explicit TornadoFightInfo(int worldID);

    int FightLevel() const { return m_fightLevel; }
    void SetFightLevel(int value);
    int RotatoLevel() const { return m_rotatoLevel; }
    void SetRotatoLevel(int value);

    std::string GetSaveKey(std::string_view tag) const;

    // Damage of one fight tornado strike.
    int GetAttack() const { return m_fightLevel * 10; }
    // 1..10: which weapon the fight tornado shows.
    int GetWeaponLevel() const;
    int GetRotatoSpeed() const { return m_rotatoLevel * 10 + 80; }
    float AttackSpeedMul() const { return static_cast<float>(m_rotatoLevel) * 0.2f + 1.0f; }
    bool IsMaxFightLevel() const { return m_fightLevel > MaxLevel - 1; }
    bool IsMaxMeteoriteLevel() const { return m_rotatoLevel > MaxLevel - 1; }

    // The price of raising the fight level from its current value, or from `level`.
    double GetFightPrice() const { return GetFightPrice(m_fightLevel); }
    double GetFightPrice(int level) const;
    // Thirty seconds of the current world's income.
    double GetMeteoritePrice() const;

    bool CanUpgradeFight() const;
    // The gold does not reach the price: the video offer replaces the gold button.
    bool CanUpgradeFightAD() const;
    bool CanUpgradeMeteorite() const;
    bool CanMeteoriteAD() const;
    bool CanUpgrade() const { return CanUpgradeFight() || CanUpgradeMeteorite(); }

    // One level for gold (the caller has paid), or after a video as many levels as 300 seconds
    // of income buy, at least one. Nothing at the maximum level.
    void UpgradeFight(bool isAD);
    // The levels UpgradeFight(true) would grant now (1 or more below the maximum).
    int CanUpgradeFightADLevel() const;
    // Analytics and refresh of a meteorite summon; the caller sends the summon itself.
    void SummonMeteorite();

    int worldID = 0;
    int baseCost = 10;
    int baseCostMul = 2;

private:
    // The level reached from `level` by spending 300 seconds of income.
    int LevelAfterAdRaise(int level) const;

    int m_fightLevel = 1;
    int m_rotatoLevel = 1;
};

}  // namespace combat
