#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "economy/SceneType.h"
#include "economy/WorldInfo.h"
#include "framework/core/Singleton.h"
#include "framework/data/OrderedMap.h"

namespace framework {
class MsgArgs;
class RefWorld;
}  // namespace framework

namespace economy {

// Owns every world, knows the current one, pays the current world's income into the gold
// balance every two seconds of boosted time, runs the double-speed and double-income boosts a
// rewarded video grants (lengthened and sped up by research) and carries out world changes.
class WorldMgr : public framework::Singleton<WorldMgr> {
public:
    static constexpr float MAX_DOUBLEINCOME_TIME = 300.0f;
    static constexpr float MAX_BOOST_TIME = 300.0f;
    static constexpr float GAIN_TIME = 2.0f;
    static constexpr int WORLDCOUNT = 3;  // city themes
    static constexpr int FIRST_WORLD_ID = 1000;
    static constexpr int LAST_WORLD_ID = 1026;  // the game is complete when this one is full
    static constexpr std::string_view CURRENT_WORLD_KEY = "CurrentWorldID";
    // Fly-reward types of OnStartADTime.
    static constexpr int FLY_REWARD_BOOST = 2;
    static constexpr int FLY_REWARD_DOUBLE_INCOME = 3;

    // Reads the current world, registers the handlers, builds one world per row, applies the
    // research and sends ChangeSkyBox.
    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    // The frame step while the city runs: boost timers, then the income payment.
    void Update(float dt);

    int currentWorldID() const { return m_currentWorldID; }
    // Stores it, cancels every world's pending boss-victory window, takes up the new world's
    // research profits, sends ChangeSkyBox.
    void SetCurrentWorldID(int value);
    // This frame's speed factor (research × speed boost), for everything that moves with it.
    float CachedBoost() const { return m_cachedBoost; }

    void RefreshProfit();
    float GetBoost() const;
    double CurSecIncome() const;
    double FactorysPerSecondIncome() const;
    int GetUnlockFloorNum() const;
    // nullptr only when the world table has no row for the current world.
    WorldInfo* GetCurrentWorldInfo() const;
    WorldInfo* GetWorldInfoFromID(int id) const;
    WorldInfo* GetNextWorldInfo() const;
    // The current world's floors; an empty map when there is no current world.
    const framework::OrderedMap<int, std::unique_ptr<FloorInfo>>& GetCurFloorDic() const;
    // 0 when the next world does not exist.
    double GetUnlockWorldCost() const;
    // The current world's theme (1000..1002) and its number 1..3.
    int GetCurWorldID() const;
    int GetCurWorldIndex() const;
    WorldInfo* LastUnlockWorld() const;
    // The boost countdown in whole seconds for fly-reward type 2 or 3; 0 for others.
    int GetTime(int flyRewardType) const;

    void ChangeWorld(int worldID);
    void EnterTornadoGame();
    void ExitTornadoGame();
    // To the first world of the table, even when it is current already.
    void EnterResetWorld();
    // Whole-game reset: world 1000 current (stored, no message), every world reset, the
    // research profits taken up again.
    void Reset();
    // True (after sending TryResetWorld) when the last world is full or passed.
    bool CheckAllComplete();

    // While an obstacle is being torn down no income is paid (the obstacle manager's flag).
    static bool IsObstacleClearing();

    // --- fields ---
    framework::OrderedMap<int, std::unique_ptr<WorldInfo>> worldDic;  // every world, in table order
    std::unordered_map<int, const framework::RefWorld*> refWorldDic;  // rows by id
    bool DoubleIncome = false;
    bool Boost = false;
    float incomeTime = 0;
    float boostTime = 0;
    float gainTime = 0;
    float speedProfitMul = 1;
    float extraIncomeTime = 0;
    float extraBoostTime = 0;
    int BoostMul = 2;
    SceneType curSceneType = SceneType::World;
    // A world or mini-game change is loading; the loading screen clears it when done.
    bool isOnChange = false;

private:
    void OnStartADTime(const framework::MsgArgs& args);
    void OnFloorUnlock(const framework::MsgArgs& args);
    void OnChangeScene(const framework::MsgArgs& args);
    void OnFreshPerIncome(const framework::MsgArgs& args);
    void OnResearchRefresh(const framework::MsgArgs& args);

    void StartBoost();
    void StartDoubleIncome();
    void TickDoubleIncome(float dt);
    void TickBoost(float dt);
    void TickIncome(float dt);
    // The common start of every world change: no income until loading is over.
    void BeginChange(bool toCity);

    int m_currentWorldID = FIRST_WORLD_ID;
    float m_cachedBoost = 1;
};

// The current world; nullptr when there is no world manager or it has no current world.
WorldInfo* CurrentWorld();
// The floors bought in the current world; 0 without one.
int CurrentWorldUnlockedFloors();

}  // namespace economy
