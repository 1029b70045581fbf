#pragma once

#include <string>
#include <string_view>

#include "economy/FloorState.h"

namespace framework {
class RefFloor;
}

namespace economy {

class WorldInfo;

// One income-producing building of a world: its level, prestige and ban, the formulas for its
// income, cycle time, prices and stars, and the messages a purchase or an upgrade sends. Owned
// by its WorldInfo; knows nothing of the scene.
//
// The stored values live under "World_" + world + "Floor_" + global floor number + tag
// ("World_1001Floor_12Level") and are written whenever they change.
class FloorInfo {
public:
    static constexpr float BASE_SPEED = 0.55f;  // speed when the product table has no row
    static constexpr float DISTANCE = 2.0f;     // cycle time = DISTANCE / speed
    static constexpr int BASE_GAIN = 10;
    static constexpr int BASE_LEVEL_GAIN = 7;
    static constexpr int BASE_DATA_MUL = 2;
    static constexpr int NEW_BALANCE_MUL = 3;  // grind-rate factor of both prices
    static constexpr int STEP_MUL = 5;         // levels per star step
    static constexpr int LAST_STEP_Level = 15;  // star steps are ten levels long above this
    static constexpr int MAX_FLOOR_COUNT = 10;
    static constexpr int MAX_LEVEL = 25;
    static constexpr double PRESTIGE_MUL = 4.0;

    static constexpr std::string_view LEVEL_TAG = "Level";
    static constexpr std::string_view LIFTBAN_TAG = "LiftBan";
    static constexpr std::string_view PRESTIGE_TAG = "FLOOR_PRESTIGE_LEVEL";

    // Reads the stored level (writing 0 when absent), ban and prestige; a bought floor starts
    // as Unlock, any other as Lock until its world refreshes the states.
    FloorInfo(WorldInfo& world, const framework::RefFloor& row);
    FloorInfo(const FloorInfo&) = delete;
    FloorInfo& operator=(const FloorInfo&) = delete;

    // --- stored values ---
    int Level() const { return m_Level; }
    // Stores the level and recomputes CurStepLevel; sends nothing.
    void SetLevel(int value);
    // True while the floor works; false from its purchase until its world's boss dies.
    bool LiftBan() const { return m_liftban; }
    void SetLiftBan(bool value);
    int PrestigeLv() const { return m_prestigeLv; }
    void SetPrestigeLv(int value);

    // --- identity ---
    int WorldID() const;
    // 1..10 inside the world (FloorID mod 10, 0 read as 10).
    int Position() const;
    const framework::RefFloor& Row() const { return *refFloor; }
    WorldInfo& World() const { return *worldInfo; }
    // "World_" + world + "Floor_" + FloorID + tag.
    std::string GetSaveKey(std::string_view tag) const;

    // --- queries ---
    // The product table's speed at the level (BASE_SPEED without a row); also sets productTime.
    // BASE_SPEED at level 0, productTime untouched.
    float GetSpeed();
    double GetGain() const;
    // 0 until the floor has first reached level 1 (its cycle time is still 0).
    double GetPerSecondIncome();
    // 4^lv; lv 0 stands for the current prestige level.
    double GetPrestigeProfit(int lv) const;
    // Only the first floor of world 1000 is free.
    bool IsFreeCost() const;
    double GetUnlockCost() const;
    double GetUpgradeCost() const;
    bool CanUnlock() const;
    bool CanUpgrade() const;
    bool IsLevelMax() const { return m_Level == MAX_LEVEL; }
    bool IsPrestigeMax() const;
    // Lit stars, 0..5.
    int GetShowStep() const;
    // Fill of the star bar, 0..1.
    float GetStepProgress() const;
    // Sprite name in the "UI" atlas: theme world + "_" + position in the table ("1001_4").
    std::string GetIcon() const;

    // --- commands ---
    // Profit factors from prestige and research, then cycle time and gain.
    void RefreshData();
    void FreshData();
    // One level up with its messages, analytics, sound and vibration. The caller has paid.
    void Upgrade();
    // The purchase of a CanUnlock floor (level 0 to 1). The caller has paid.
    void OnUnlockFinish();
    // Back to level 1 with one more prestige. The caller offers it only when allowed.
    void PrestigeUpgrade();
    // Level and prestige to 0 for the whole-game reset; the ban keeps its value.
    void Reset();

    // --- fields ---
    int FloorID = 0;  // global floor number: position + 10 × (world − 1000)
    WorldInfo* worldInfo = nullptr;
    const framework::RefFloor* refFloor = nullptr;
    FloorState state = FloorState::Lock;
    int CurStepLevel = 1;
    double gain = 0;
    float productTime = 0;
    int baseCost = 10;
    int baseCostMul = 2;
    double CurPrestigeProfit = 1;
    double incomeProfit = 1;
    double esIncomeProfit = 1;

private:
    void RefreshStepLevel() { CurStepLevel = m_Level % STEP_MUL + 1; }

    int m_Level = 0;
    bool m_liftban = true;
    int m_prestigeLv = 0;
};

}  // namespace economy
