/*
 * Runs one world: builds its floors from the theme's rows, opens them one after another, sums
 * their income and handles its boss. A purchase leads through OnFloorUnlock to FreshFloorState,
 * which offers the next floor, and from the second bought floor on to a boss. BossDeath lifts the
 * ban on the floors, refreshes states and income, and opens a window after a delay. The floor
 * states, LiftBan flags and levels feed both the income sum and the unlock chain, so they must be
 * set before either is refreshed.
 */
#include "economy/WorldInfo.h"

#include <memory>
#include <string>

#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "framework/bus/Send.h"
#include "framework/data/RefFloor.h"
#include "framework/data/RefWorld.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/WindowMgr.h"

namespace economy {

namespace {

using framework::LocalSave;
using framework::Send;
using framework::SendType;

}  // namespace

// Only the first world is unlocked in a new save. The income is summed last, as it needs the
// floors that Init builds.
WorldInfo::WorldInfo(int id, const framework::RefWorld* row) : worldID(id), refWorld(row) {
    m_IsUnlock = LocalSave::GetBool(GetSaveKey(IS_UNLOCK_TAG), worldID == FIRST_WORLD_ID);
    m_HasBoss = LocalSave::GetBool(GetSaveKey(HAS_BOSS_TAG), false);
    Init();
    RefreshSecondIncome();
}

WorldInfo::~WorldInfo() {
    // Worlds outlive nothing in the game; in a teardown the tween manager may be gone first,
    // and with it the pending call.
    if (engine::TweenManager::Exists()) CancelTween();
}

void WorldInfo::SetIsUnlock(bool value) {
    m_IsUnlock = value;
    LocalSave::SetBool(GetSaveKey(IS_UNLOCK_TAG), value);
}

void WorldInfo::SetHasBoss(bool value) {
    m_HasBoss = value;
    LocalSave::SetBool(GetSaveKey(HAS_BOSS_TAG), value);
    Send::SendMsg(SendType::BossChange);
}

int WorldInfo::ThemeOf(int id) {
    // The second modulo keeps ids below the first world in range: 999 gives offset 2 and theme
    // 1002, while 1004 gives offset 1 and theme 1001.
    const int offset = ((id - FIRST_WORLD_ID) % THEME_COUNT + THEME_COUNT) % THEME_COUNT;
    return FIRST_WORLD_ID + offset;
}

void WorldInfo::Init() {
    const int theme = ThemeID();
    for (const auto& entry : framework::RefFloor::cacheMap()) {
        const framework::RefFloor& row = entry.value;
        if (row.WorldID != theme) continue;
        // Worlds that share a theme share the table rows, but each has its own FloorInfo objects.
        auto floor = std::make_unique<FloorInfo>(*this, row);
        if (worldID != FIRST_WORLD_ID && row.Index == 1) {
            floor->state = FloorState::Unlock;
            floor->RefreshData();
        }
        if (!floorDic.Add(entry.key, std::move(floor))) {
            engine::Log::Error("WorldInfo: world " + std::to_string(worldID) + " has floor " +
                               std::to_string(entry.key) + " twice; the first is kept");
        }
    }
    // Runs after the loop, because opening a floor looks up the one after it.
    FreshFloorState();
}

std::string WorldInfo::GetSaveKey(std::string_view tag) const { return LocalSave::Key("World_", worldID, "_", tag); }

void WorldInfo::RefreshSecondIncome() {
    double sum = 0;
    for (const auto& [key, floor] : floorDic) {
        // Floors under a ban add nothing until LiftBan is true again.
        if (floor->Level() > 0 && floor->LiftBan()) sum += floor->GetPerSecondIncome();
    }
    FloorsPerSecondIncome = sum;
    Send::SendMsg(SendType::SecIncomeChange);
}

int WorldInfo::GetUnlockFloorNum() const {
    int count = 0;
    for (const auto& [key, floor] : floorDic) {
        if (floor->Level() > 0) ++count;
    }
    return count;
}

void WorldInfo::FreshFloorState() {
    for (const auto& [key, floor] : floorDic) {
        if (floor->Row().Index == 1 && floor->Level() == 0) {
            floor->state = FloorState::CanUnlock;
            continue;
        }
        // A floor under a ban does not open the next one.
        if (floor->state != FloorState::Unlock || !floor->LiftBan()) continue;
        // Relies on consecutive floor keys; a gap ends the chain. The next floor becomes
        // CanUnlock, not Unlock, so one pass never opens a whole row of floors.
        FloorInfo* next = floorDic.Find(key + 1);
        if (next && next->state == FloorState::Lock) {
            next->state = FloorState::CanUnlock;
            Send::SendMsg(SendType::FreshFloorState, floor->FloorID + 1);
        }
    }
}

void WorldInfo::OnFloorUnlock() {
    FreshFloorState();
    if (GetUnlockFloorNum() <= 1) return;
    SetHasBoss(true);
    Send::SendMsg(SendType::AddBoss);
    Send::SendMsg(SendType::RefreshMoveSpeed);
    Send::SendMsg(SendType::CameraRotatoLock);
}

bool WorldInfo::IsUnlockFinish() const {
    // A world without floors counts as fully unlocked, and IsFinished likewise returns true for
    // it.
    for (const auto& [key, floor] : floorDic) {
        if (floor->state != FloorState::Unlock) return false;
    }
    return true;
}

bool WorldInfo::IsFinished() const {
    for (const auto& [key, floor] : floorDic) {
        if (floor->Level() != FLOOR_MAX_LEVEL) return false;
    }
    return true;
}

bool WorldInfo::CanUpgrade() const {
    for (const auto& [key, floor] : floorDic) {
        if (floor->CanUpgrade() || floor->CanUnlock()) return true;
    }
    return false;
}

double WorldInfo::GetUnlockWorldPrice() const {
    // The price of a world is that of its first floor in table order, which WorldUnlock then
    // grants at level 1.
    const FloorInfo* first = floorDic.First();
    return first ? first->GetUnlockCost() : 0;
}

void WorldInfo::WorldUnlock() {
    SetIsUnlock(true);
    for (const auto& [key, floor] : floorDic) {
        if (floor->Level() != 0 || floor->Row().Index != 1) continue;
        floor->SetLevel(1);
        // Without its cycle time the floor would earn nothing until some screen refreshed it.
        floor->RefreshData();
        // Must be set before FreshFloorState, which opens a next floor only after one in state
        // Unlock.
        floor->state = FloorState::Unlock;
        FreshFloorState();
        engine::Services::Instance().Analytics().Event(
            "UnlockFloor", {{"worldID", std::to_string(worldID)}, {"FloorID", std::to_string(floor->FloorID)}});
    }
    RefreshSecondIncome();
    Send::SendMsg(SendType::AddNotAdsPushCount);
}

void WorldInfo::BossDeath() {
    SetHasBoss(false);
    // The ban is lifted before the states and the income are refreshed, since both skip floors
    // under a ban.
    for (const auto& [key, floor] : floorDic) floor->SetLiftBan(true);
    FreshFloorState();
    Send::SendMsg(SendType::FreshPerIncome);
    Send::SendMsg(SendType::FreshUpgradeInfo);
    // Drops a window still pending from an earlier boss, so that only one opens.
    CancelTween();
    tween = engine::tween::DelayedCall(BOSS_VICTORY_DELAY, [this] {
        // Forgets the handle of the call now running, so a later CancelTween does not act on it.
        tween = {};
        OpenBossVictoryWindow();
    });
}

void WorldInfo::CancelTween() {
    if (tween) tween.Kill();
    tween = {};
}

void WorldInfo::Reset() {
    SetIsUnlock(worldID == FIRST_WORLD_ID);
    for (const auto& [key, floor] : floorDic) floor->Reset();
    RefreshSecondIncome();
}

std::string WorldInfo::StageItemName() const {
    // A remainder of 0 stands for the third theme: 1000 gives 1, 1001 gives 2 and 1002 gives 3.
    const int themeIndex = worldID % THEME_COUNT == 0 ? THEME_COUNT : worldID % THEME_COUNT;
    return "Item_" + std::to_string(themeIndex) + "_" + std::to_string(GetUnlockFloorNum());
}

// A world change cancels this call, so the world is still the current one when it runs.
void WorldInfo::OpenBossVictoryWindow() {
    engine::Log::Debug("WorldInfo: boss defeated, stage window with " + StageItemName() + " and " +
                       std::to_string(GetUnlockFloorNum()));
    framework::WindowMgr::Instance().OpenWindow(kStageWindow);
}

}  // namespace economy
