#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "economy/FloorInfo.h"
#include "engine/tween/TweenHandle.h"
#include "framework/data/OrderedMap.h"

namespace framework {
class RefWorld;
}

namespace economy {

// One city: its floors in table order, their summed income, which floor may be bought next,
// and the world's unlock and boss flags (stored under "World_" + world + "_" + tag).
// Created by WorldMgr for every world row at start-up and kept for the whole run.
class WorldInfo {
public:
    static constexpr int MAX_FLOOR_COUNT = 10;
    static constexpr int FIRST_WORLD_ID = 1000;
    static constexpr int THEME_COUNT = 3;
    // Seconds from the boss's death to the boss-victory window.
    static constexpr float BOSS_VICTORY_DELAY = 2.5f;
    static constexpr std::string_view GAME_OVER_WINDOW = "GameOverWindow";
    static constexpr std::string_view IS_UNLOCK_TAG = "IsUnlock";
    static constexpr std::string_view HAS_BOSS_TAG = "HasBoss";

    // refWorld may be nullptr (a world built without its row); only the id is read from it.
    WorldInfo(int worldID, const framework::RefWorld* refWorld);
    ~WorldInfo();
    WorldInfo(const WorldInfo&) = delete;
    WorldInfo& operator=(const WorldInfo&) = delete;

    bool IsUnlock() const { return m_IsUnlock; }
    void SetIsUnlock(bool value);
    bool HasBoss() const { return m_HasBoss; }
    // Stores the flag and sends BossChange.
    void SetHasBoss(bool value);

    // The theme world whose floors and scene this world uses: 1000, 1001 or 1002.
    int ThemeID() const { return ThemeOf(worldID); }
    static int ThemeOf(int worldID);

    // Builds the floors of the theme in table order, then refreshes their states.
    void Init();
    std::string GetSaveKey(std::string_view tag) const;
    // Sums the per-second income of the bought, working floors; sends SecIncomeChange.
    void RefreshSecondIncome();
    int GetUnlockFloorNum() const;
    // Opens the floor after each bought, working one; sends FreshFloorState for it.
    void FreshFloorState();
    // After a floor purchase in this world: states, then from the second floor on the boss.
    void OnFloorUnlock();
    bool IsUnlockFinish() const;
    bool IsFinished() const;
    bool CanUpgrade() const;
    double GetUnlockWorldPrice() const;
    // The purchase of the world; the caller has paid and switches to it afterwards.
    void WorldUnlock();
    // The world's boss died: floors work again; the boss-victory window follows after 2.5 s.
    void BossDeath();
    // Drops the pending boss-victory window, if any.
    void CancelTween();
    // Whole-game reset: unlock flag to its default, every floor reset. HasBoss is kept.
    void Reset();

    // The floor under its table key; nullptr when absent.
    FloorInfo* GetFloor(int floorKey) const { return floorDic.Find(floorKey); }
    // The prop model the stage window shows once this world's boss is beaten:
    // "Item_{theme index 1-3}_{floors bought}".
    std::string StageItemName() const;

    int worldID = 0;
    const framework::RefWorld* refWorld = nullptr;
    framework::OrderedMap<int, std::unique_ptr<FloorInfo>> floorDic;  // by RefFloor.FloorID, in table order
    int FLOOR_MAX_LEVEL = 25;
    double FloorsPerSecondIncome = 0;
    engine::TweenHandle tween;

    // The stage window, opened by name: it lives above the economy and shows the current world's stage.
    static constexpr std::string_view kStageWindow = "GameOverWindow";

private:
    void OpenBossVictoryWindow();

    bool m_IsUnlock = false;
    bool m_HasBoss = false;
};

}  // namespace economy
