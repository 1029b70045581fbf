/*
 * Builds a full set of bosses for every world from the two tables and finds the one that the
 * current world's floor count calls for. Hit points live in the BossInfo objects, which load and
 * save themselves, so a fresh Init picks up a half-beaten boss where it was left. Bus messages
 * drive the rest: a death goes to curWorldInfo, and a rise of the restart count refills everyone.
 */
#include "combat/boss/BossMgr.h"

#include "economy/WorldMgr.h"
#include "framework/bus/Send.h"
#include "framework/data/RefBoss.h"
#include "framework/data/RefWorld.h"

namespace combat {

using framework::Handler;
using framework::Send;
using framework::SendType;

void BossMgr::Init() {
    bossDic.clear();
    for (const auto& [worldID, world] : framework::RefWorld::cacheMap()) {
        // The entry is made even when the boss table is empty, so BossesOf gives an empty list for
        // a known world and nullptr only for an unknown one.
        auto& bosses = bossDic[worldID];
        for (const auto& [index, row] : framework::RefBoss::cacheMap()) {
            bosses.push_back(std::make_unique<BossInfo>(worldID, row.Index, row.HP));
        }
    }
    curWorldInfo = economy::CurrentWorld();
    InitMsg();
}

void BossMgr::InitMsg() {
    Send::RegisterMsg(SendType::WorldChangeOver, Handler(this, &BossMgr::OnWorldChangeOver));
    Send::RegisterMsg(SendType::BossDeath, Handler(this, &BossMgr::OnBossDeath));
    Send::RegisterMsg(SendType::ResetWorldLevelChange, Handler(this, &BossMgr::OnResetWorldLevelChange));
}

void BossMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::WorldChangeOver, Handler(this, &BossMgr::OnWorldChangeOver));
    Send::UnregisterMsg(SendType::BossDeath, Handler(this, &BossMgr::OnBossDeath));
    Send::UnregisterMsg(SendType::ResetWorldLevelChange, Handler(this, &BossMgr::OnResetWorldLevelChange));
}

// Asks the economy for the world directly instead of using curWorldInfo, which changes only on
// WorldChangeOver.
BossInfo* BossMgr::GetCurBossInfo() const {
    const economy::WorldInfo* world = economy::CurrentWorld();
    if (!world) return nullptr;
    const auto* bosses = BossesOf(world->worldID);
    // Three unlocked floors give position 2, the third boss. No floors give -1, and more floors
    // than bosses run past the end; both return nullptr.
    const int position = world->GetUnlockFloorNum() - 1;
    if (!bosses || position < 0 || position >= static_cast<int>(bosses->size())) return nullptr;
    return (*bosses)[static_cast<size_t>(position)].get();
}

const std::vector<std::unique_ptr<BossInfo>>* BossMgr::BossesOf(int worldID) const {
    const auto found = bossDic.find(worldID);
    return found == bossDic.end() ? nullptr : &found->second;
}

void BossMgr::OnWorldChangeOver(const framework::MsgArgs& /*args*/) {
    curWorldInfo = economy::CurrentWorld();
}

void BossMgr::OnBossDeath(const framework::MsgArgs& /*args*/) {
    if (curWorldInfo) curWorldInfo->BossDeath();
}

// The restart count rises only when the whole game starts over: every world's floors are bought
// again from nothing, and each floor after the first must meet its boss whole, not the stored 0
// it was beaten down to.
void BossMgr::OnResetWorldLevelChange(const framework::MsgArgs& /*args*/) {
    for (const auto& [worldID, bosses] : bossDic) {
        // SetHp also writes the save, so the refill holds after the game is closed.
        for (const auto& boss : bosses) boss->SetHp(boss->MaxHp);
    }
}

}  // namespace combat
