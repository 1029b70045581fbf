// A greedy player on the economy's model layer, to check the balance of the data tables.
//
//     balance_sim [ASSET_DIR]
//
// The player always buys the cheapest thing it can pay for in the current world (a floor, a floor
// level, a research level of the world, or the next world once three floors are bought),
// prestiges a floor as soon as it is offered (a free video, taken as instant), beats each boss
// after a fixed fight time during which it buys nothing, and spends a few seconds per world
// change loading. It prints the minutes of play at which each floor of worlds 1000 to 1002 was
// bought (counted from entering the world) and the minutes spent in each world.

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "framework/data/RefDataMgr.h"
#include "framework/managers/CurrencyMgr.h"

namespace {

using economy::FloorInfo;
using economy::UpgradeInfo;
using economy::WorldInfo;
using economy::WorldMgr;

constexpr float kStep = 0.25f;          // seconds per simulated step
constexpr float kBossFight = 45.0f;     // seconds from a floor purchase to the boss's death
constexpr float kLoading = 3.0f;        // seconds of loading per world change
constexpr int kFirstWorld = 1000;
constexpr int kLastReported = 1002;
constexpr double kGiveUpSeconds = 12 * 3600.0;

struct Purchase {
    double cost = 0;
    FloorInfo* unlock = nullptr;
    FloorInfo* upgrade = nullptr;
    UpgradeInfo* research = nullptr;
    WorldInfo* world = nullptr;
};

struct WorldRecord {
    double entered = 0;
    double left = -1;
    std::map<int, double> floorBought;  // position -> seconds since entering
    int upgrades = 0;
    int prestiges = 0;
    int research = 0;
    double longestWait = 0;  // seconds between two purchases, boss fights and loading left out
};

class GreedyPlayer {
public:
    void Run() {
        WorldMgr& worlds = WorldMgr::Instance();
        records_[worlds.currentWorldID()].entered = 0;
        while (time_ < kGiveUpSeconds && worlds.currentWorldID() <= kLastReported) {
            Step(worlds);
        }
    }

    void Print() const {
        std::printf("greedy player, boss fight %.0f s, loading %.0f s, prestige instant\n", kBossFight, kLoading);
        std::printf("world | minutes at which floors 1-10 were bought (since entering)          | minutes | upgrades prestiges research | longest wait (s)\n");
        for (const auto& [id, record] : records_) {
            if (id > kLastReported) continue;
            std::printf("%5d |", id);
            for (int position = 1; position <= 10; ++position) {
                const auto found = record.floorBought.find(position);
                if (found == record.floorBought.end()) {
                    std::printf("    - ");
                } else {
                    std::printf(" %5.1f", found->second / 60.0);
                }
            }
            const double left = record.left < 0 ? time_ : record.left;
            std::printf(" | %7.1f | %8d %9d %8d | %6.1f\n", (left - record.entered) / 60.0, record.upgrades,
                        record.prestiges, record.research, record.longestWait);
        }
        std::printf("total: %.1f minutes\n", time_ / 60.0);
    }

private:
    void Step(WorldMgr& worlds) {
        time_ += kStep;
        if (loading_ > 0) {
            loading_ -= kStep;
            return;
        }
        worlds.Update(kStep);
        WorldInfo& world = *worlds.GetCurrentWorldInfo();
        if (world.HasBoss()) {
            bossLeft_ -= kStep;
            if (bossLeft_ > 0) return;
            world.BossDeath();
            lastPurchase_ = time_;
        }
        while (!world.HasBoss() && loading_ <= 0 && BuyCheapest(worlds, world)) {
        }
    }

    // False when nothing can be paid for now.
    bool BuyCheapest(WorldMgr& worlds, WorldInfo& world) {
        WorldRecord& record = records_[world.worldID];
        for (const auto& [key, floor] : world.floorDic) {
            if (floor->IsLevelMax() && !floor->IsPrestigeMax()) {
                floor->PrestigeUpgrade();
                ++record.prestiges;
            }
        }
        const std::optional<Purchase> best = Cheapest(worlds, world);
        if (!best) return false;
        record.longestWait = std::max(record.longestWait, time_ - lastPurchase_);
        lastPurchase_ = time_;
        framework::CurrencyMgr::Instance().AddCash(-best->cost);
        if (best->unlock) {
            best->unlock->OnUnlockFinish();
            record.floorBought[best->unlock->Position()] = time_ - record.entered;
            if (world.HasBoss()) bossLeft_ = kBossFight;
        } else if (best->upgrade) {
            best->upgrade->Upgrade();
            ++record.upgrades;
        } else if (best->research) {
            best->research->Upgrade(true);  // paid above
            ++record.research;
        } else if (best->world) {
            best->world->WorldUnlock();
            record.left = time_;
            worlds.SetCurrentWorldID(best->world->worldID);
            worlds.RefreshProfit();
            records_[best->world->worldID].entered = time_;
            records_[best->world->worldID].floorBought[1] = 0;
            loading_ = kLoading;
            lastPurchase_ = time_ + kLoading;
        }
        return true;
    }

    std::optional<Purchase> Cheapest(WorldMgr& worlds, WorldInfo& world) const {
        const double gold = framework::CurrencyMgr::Instance().Gold();
        std::optional<Purchase> best;
        auto consider = [&](Purchase candidate) {
            if (candidate.cost <= gold && (!best || candidate.cost < best->cost)) best = candidate;
        };
        for (const auto& [key, floor] : world.floorDic) {
            if (floor->state == economy::FloorState::CanUnlock && floor->Level() == 0) {
                consider(Purchase{floor->GetUnlockCost(), floor.get(), nullptr, nullptr, nullptr});
            } else if (floor->Level() > 0 && floor->LiftBan() && !floor->IsLevelMax()) {
                consider(Purchase{floor->GetUpgradeCost(), nullptr, floor.get(), nullptr, nullptr});
            }
        }
        for (UpgradeInfo* info : economy::UpgradeMgr::Instance().GetTypeList(economy::UpgradeType::Common)) {
            if (!info->IsMax()) consider(Purchase{info->GetCost(), nullptr, nullptr, info, nullptr});
        }
        WorldInfo* next = worlds.GetNextWorldInfo();
        if (next && !next->IsUnlock() && world.GetUnlockFloorNum() > 2) {
            consider(Purchase{next->GetUnlockWorldPrice(), nullptr, nullptr, nullptr, next});
        }
        return best;
    }

    double time_ = 0;
    double lastPurchase_ = 0;
    float bossLeft_ = 0;
    float loading_ = 0;
    std::map<int, WorldRecord> records_;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::Instance().ClearSinks();
    engine::Log::Instance().AddSink(std::make_shared<engine::StderrLogSink>(engine::LogLevel::Error));
    if (argc > 1) engine::Resources::Instance().SetRoot(argv[1]);
    for (const char* table : {"floor", "product", "world", "upgrade", "language"}) {
        framework::RefDataMgr::Instance().LoadTable(table);
    }
    economy::UpgradeMgr::Instance().Init();
    WorldMgr::Instance().Init();
    if (!WorldMgr::Instance().GetCurrentWorldInfo()) {
        std::fprintf(stderr, "balance_sim: no world %d in the tables\n", kFirstWorld);
        return 1;
    }
    GreedyPlayer player;
    player.Run();
    player.Print();
    return 0;
}
