#include "greedy_player.h"

#include <algorithm>
#include <limits>

#include "economy/FloorInfo.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "framework/managers/CurrencyMgr.h"

namespace balance {

using economy::FloorInfo;
using economy::UpgradeInfo;
using economy::WorldInfo;
using economy::WorldMgr;

GreedyPlayer::GreedyPlayer(Pace pace) : pace_(pace) {}

void GreedyPlayer::Run() {
    WorldMgr& worlds = WorldMgr::Instance();
    records_[worlds.currentWorldID()].entered = time_;
    while (time_ < pace_.giveUpSeconds && worlds.currentWorldID() <= pace_.lastWorld) Step();
}

void GreedyPlayer::Step() {
    WorldMgr& worlds = WorldMgr::Instance();
    WorldInfo& world = *worlds.GetCurrentWorldInfo();
    while (loading_ <= 0 && !world.HasBoss() && BuyCheapest(worlds, world)) {
    }
    PlayOn(worlds);
}

void GreedyPlayer::PlayOn(WorldMgr& worlds) {
    const float dt = NextStep(worlds);
    time_ += dt;
    if (loading_ > 0) {
        loading_ -= dt;
        return;
    }
    worlds.Update(dt);
    WorldInfo& world = *worlds.GetCurrentWorldInfo();
    if (!world.HasBoss()) return;
    bossLeft_ -= dt;
    if (bossLeft_ > 0) return;
    world.BossDeath();
    lastPurchase_ = time_;
}

namespace {

// Real seconds until the world manager's next payment. It pays once its boosted time passes
// GAIN_TIME, and a step that lands exactly on it (or whose float sum rounds down onto it) would
// wait one more step, so the step is lengthened by the float resolution at GAIN_TIME until the
// sum the manager forms passes.
float SecondsToPayment(const WorldMgr& worlds) {
    const float boost = worlds.GetBoost();  // the factor the manager's next step applies
    const float nudge = std::numeric_limits<float>::epsilon() * WorldMgr::GAIN_TIME / boost;
    float dt = (WorldMgr::GAIN_TIME - worlds.gainTime) / boost;
    while (!(worlds.gainTime + dt * boost > WorldMgr::GAIN_TIME)) dt += nudge;
    return dt;
}

}  // namespace

// Gold only arrives with a payment, so the player plays from one event to the next: a fixed
// step would pay late whenever the payment falls between two steps (a quarter-second step pays
// every 2.25 s instead of 2 s, a ninth less income).
float GreedyPlayer::NextStep(const WorldMgr& worlds) const {
    if (loading_ > 0) return loading_;
    const float toPayment = SecondsToPayment(worlds);
    return worlds.GetCurrentWorldInfo()->HasBoss() ? std::min(toPayment, bossLeft_) : toPayment;
}

bool GreedyPlayer::BuyCheapest(WorldMgr& worlds, WorldInfo& world) {
    WorldRecord& record = records_[world.worldID];
    PrestigeWhatIsOffered(world, record);
    const std::optional<Purchase> best = Cheapest(worlds, world);
    if (!best) return false;
    record.longestWait = std::max(record.longestWait, time_ - lastPurchase_);
    lastPurchase_ = time_;
    Buy(*best, worlds, world, record);
    return true;
}

void GreedyPlayer::PrestigeWhatIsOffered(WorldInfo& world, WorldRecord& record) {
    for (const auto& [key, floor] : world.floorDic) {
        if (floor->IsLevelMax() && !floor->IsPrestigeMax()) {
            floor->PrestigeUpgrade();
            ++record.prestiges;
        }
    }
}

std::optional<GreedyPlayer::Purchase> GreedyPlayer::Cheapest(const WorldMgr& worlds, const WorldInfo& world) const {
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

void GreedyPlayer::Buy(const Purchase& purchase, WorldMgr& worlds, WorldInfo& world, WorldRecord& record) {
    framework::CurrencyMgr::Instance().AddCash(-purchase.cost);
    if (purchase.unlock) {
        purchase.unlock->OnUnlockFinish();
        record.floorBought[purchase.unlock->Position()] = time_ - record.entered;
        if (world.HasBoss()) bossLeft_ = pace_.bossFight;
    } else if (purchase.upgrade) {
        purchase.upgrade->Upgrade();
        ++record.upgrades;
    } else if (purchase.research) {
        purchase.research->Upgrade(true);  // paid above
        ++record.research;
    } else if (purchase.world) {
        MoveTo(*purchase.world, worlds, record);
    }
}

void GreedyPlayer::MoveTo(WorldInfo& next, WorldMgr& worlds, WorldRecord& record) {
    next.WorldUnlock();
    record.left = time_;
    // The world change without its loading state, which the player stands in for; like the
    // game's, it starts the next payment afresh.
    worlds.SetCurrentWorldID(next.worldID);
    worlds.gainTime = 0;
    WorldRecord& entered = records_[next.worldID];
    entered.entered = time_;
    entered.floorBought[1] = 0;
    loading_ = pace_.loading;
    lastPurchase_ = time_ + pace_.loading;
}

void GreedyPlayer::Print(std::FILE* out) const {
    std::fprintf(out, "greedy player, boss fight %.0f s, loading %.0f s, prestige instant\n", pace_.bossFight,
                 pace_.loading);
    std::fprintf(out, "world | minutes at which floors 1-10 were bought (since entering)          | minutes | upgrades prestiges research | longest wait (s)\n");
    for (const auto& [id, record] : records_) {
        if (id > pace_.lastWorld) continue;
        std::fprintf(out, "%5d |", id);
        for (int position = 1; position <= 10; ++position) {
            const auto found = record.floorBought.find(position);
            if (found == record.floorBought.end()) {
                std::fprintf(out, "    - ");
            } else {
                std::fprintf(out, " %5.1f", found->second / 60.0);
            }
        }
        const double left = record.left < 0 ? time_ : record.left;
        std::fprintf(out, " | %7.1f | %8d %9d %8d | %6.1f\n", (left - record.entered) / 60.0, record.upgrades,
                     record.prestiges, record.research, record.longestWait);
    }
    std::fprintf(out, "total: %.1f minutes\n", time_ / 60.0);
}

}  // namespace balance
