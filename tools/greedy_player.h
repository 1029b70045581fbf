#pragma once

// A greedy player on the economy's model layer, to check the balance of the data tables: the
// balance_sim program prints what it does, and the tests hold it to the game's pacing.
//
// The player always buys the cheapest thing it can pay for in the current world (a floor, a floor
// level, a research level of the world, or the next world once three floors are bought),
// prestiges a floor as soon as it is offered (a free video, taken as instant), beats each boss
// after a fixed fight time during which it buys nothing, and spends a few seconds per world
// change loading. It plays on the world manager and research as they are initialised (tables
// loaded, UpgradeMgr and WorldMgr started) and on the gold balance, which it spends.

#include <cstdio>
#include <map>
#include <optional>

namespace economy {
class FloorInfo;
class UpgradeInfo;
class WorldInfo;
class WorldMgr;
}  // namespace economy

namespace balance {

// What the player takes for granted of the parts it does not play.
struct Pace {
    float bossFight = 45.0f;  // seconds from a floor purchase to the boss's death
    float loading = 3.0f;     // seconds of loading per world change
    int lastWorld = 1002;     // the play ends when the player leaves this world
    double giveUpSeconds = 12 * 3600.0;
};

struct WorldRecord {
    double entered = 0;
    double left = -1;                   // -1 while the player is still in the world
    std::map<int, double> floorBought;  // position -> seconds since entering
    int upgrades = 0;
    int prestiges = 0;
    int research = 0;
    double longestWait = 0;  // seconds between two purchases, boss fights and loading left out
};

class GreedyPlayer {
public:
    explicit GreedyPlayer(Pace pace = {});

    // Plays from the current world until it leaves the last world of its pace or gives up.
    void Run();
    // Buys whatever it can, then plays on to the next moment anything can change (an income
    // payment, a boss's death, the end of a loading).
    void Step();

    // Seconds of play so far.
    double Seconds() const { return time_; }
    // Per world the player has entered, by world id.
    const std::map<int, WorldRecord>& Records() const { return records_; }
    // The table of the worlds up to the last one of the pace: minutes at which each floor was
    // bought, minutes in the world, purchases, longest wait.
    void Print(std::FILE* out) const;

private:
    struct Purchase {
        double cost = 0;
        economy::FloorInfo* unlock = nullptr;
        economy::FloorInfo* upgrade = nullptr;
        economy::UpgradeInfo* research = nullptr;
        economy::WorldInfo* world = nullptr;
    };

    void PlayOn(economy::WorldMgr& worlds);
    float NextStep(const economy::WorldMgr& worlds) const;
    // False when nothing can be paid for now.
    bool BuyCheapest(economy::WorldMgr& worlds, economy::WorldInfo& world);
    void PrestigeWhatIsOffered(economy::WorldInfo& world, WorldRecord& record);
    std::optional<Purchase> Cheapest(const economy::WorldMgr& worlds, const economy::WorldInfo& world) const;
    void Buy(const Purchase& purchase, economy::WorldMgr& worlds, economy::WorldInfo& world, WorldRecord& record);
    void MoveTo(economy::WorldInfo& next, economy::WorldMgr& worlds, WorldRecord& record);

    Pace pace_;
    double time_ = 0;
    double lastPurchase_ = 0;
    float bossLeft_ = 0;
    float loading_ = 0;
    std::map<int, WorldRecord> records_;
};

}  // namespace balance
