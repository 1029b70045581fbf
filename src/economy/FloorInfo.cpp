/*
 * Keeps one floor's level, prestige and lift flag, and works out its income and prices from them.
 * The setters write each change to the local save at once, and the constructor reads the values
 * back. Income depends on cached multipliers that RefreshData renews, so a change of level,
 * prestige or research shows in gain only after it has run. Unlocking goes through OnUnlockFinish
 * into Upgrade, which raises the level and then informs the world and the message bus.
 */
#include "economy/FloorInfo.h"

#include <cmath>
#include <string>

#include "monetisation/MyAdManager.h"
#include "economy/StoredCount.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/services/Services.h"
#include "framework/bus/Send.h"
#include "framework/data/RefFloor.h"
#include "framework/data/RefProduct.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/settings/SettingsMgr.h"

namespace economy {

namespace {

using framework::LocalSave;
using framework::Send;
using framework::SendType;

// Numbers floors on across worlds, ten to each. One world after the first, row 3 becomes 13; row
// 10 has remainder 0 and becomes 20 instead of 10.
int GlobalFloorID(int rowFloorID, int worldID) {
    const int worldOffset = 10 * (worldID - WorldInfo::FIRST_WORLD_ID);
    const int position = rowFloorID % 10;
    return position == 0 ? worldOffset + 10 : position + worldOffset;
}

void ReportUnlockFloor(int worldID, int floorID) {
    engine::Services::Instance().Analytics().Event(
        "UnlockFloor", {{"worldID", std::to_string(worldID)}, {"FloorID", std::to_string(floorID)}});
}

}  // namespace

FloorInfo::FloorInfo(WorldInfo& world, const framework::RefFloor& row) : worldInfo(&world), refFloor(&row) {
    // Must be set before the first GetSaveKey, since the number is part of every key of this
    // floor.
    FloorID = GlobalFloorID(row.FloorID, world.worldID);
    m_liftban = LocalSave::GetBool(GetSaveKey(LIFTBAN_TAG), true);
    const std::string levelKey = GetSaveKey(LEVEL_TAG);
    if (!LocalSave::HasKey(levelKey)) LocalSave::SetInt(levelKey, 0);
    m_Level = StoredCountInRange(LocalSave::GetInt(levelKey, 0), MAX_LEVEL, "FloorInfo", "level", levelKey);
    // The floor allows as many prestiges as its position in the table (the prestige window's limit).
    const std::string prestigeKey = GetSaveKey(PRESTIGE_TAG);
    m_prestigeLv = StoredCountInRange(LocalSave::GetInt(prestigeKey, 0), row.Index, "FloorInfo", "prestige", prestigeKey);
    RefreshStepLevel();
    state = m_Level > 0 ? FloorState::Unlock : FloorState::Lock;
    RefreshData();
}

void FloorInfo::SetLevel(int value) {
    m_Level = value;
    RefreshStepLevel();
    LocalSave::SetInt(GetSaveKey(LEVEL_TAG), value);
}

// True means upgrades are open: CanUpgrade demands it, and Upgrade sets it to false when a floor
// other than a world's first reaches level 1.
void FloorInfo::SetLiftBan(bool value) {
    m_liftban = value;
    LocalSave::SetBool(GetSaveKey(LIFTBAN_TAG), value);
}

void FloorInfo::SetPrestigeLv(int value) {
    m_prestigeLv = value;
    LocalSave::SetInt(GetSaveKey(PRESTIGE_TAG), value);
}

int FloorInfo::WorldID() const { return worldInfo->worldID; }

int FloorInfo::Position() const {
    const int position = FloorID % 10;
    return position == 0 ? 10 : position;
}

std::string FloorInfo::GetSaveKey(std::string_view tag) const {
    return LocalSave::Key("World_", WorldID(), "Floor_", FloorID, tag);
}

// Also renews productTime, which GetPerSecondIncome divides by. A locked floor returns the base
// speed and leaves productTime untouched.
float FloorInfo::GetSpeed() {
    if (m_Level <= 0) return BASE_SPEED;
    const framework::RefProduct* product = framework::RefProduct::GetRef(m_Level);
    const float speed = product ? product->Speed : BASE_SPEED;
    productTime = DISTANCE / speed;
    return speed;
}

// Level 1 earns BASE_GAIN and each further level adds BASE_LEVEL_GAIN; each floor up multiplies
// the result by ten, so floor 3 has the factor 100. The three profit factors are the cached ones.
double FloorInfo::GetGain() const {
    if (m_Level <= 0) return 0;
    const float levelGain = static_cast<float>(BASE_GAIN) + static_cast<float>(BASE_LEVEL_GAIN) * static_cast<float>(m_Level - 1);
    const double base = std::pow(10.0, FloorID - 1) * static_cast<double>(levelGain) * BASE_DATA_MUL;
    return base * CurPrestigeProfit * incomeProfit * esIncomeProfit;
}

double FloorInfo::GetPerSecondIncome() {
    // A floor that has not yet had a production time earns nothing, and the division below is
    // avoided.
    if (productTime == 0) return 0;
    RefreshData();
    return gain / productTime;
}

// An lv of 0 stands for the floor's current prestige, not for prestige zero. Without any prestige
// the factor is 1.
double FloorInfo::GetPrestigeProfit(int lv) const {
    return std::pow(PRESTIGE_MUL, lv == 0 ? m_prestigeLv : lv);
}

bool FloorInfo::IsFreeCost() const { return refFloor->FloorID == 1 && WorldID() == WorldInfo::FIRST_WORLD_ID; }

double FloorInfo::GetUnlockCost() const {
    if (IsFreeCost()) return 0;
    // The price builds on the grind rate of the row before, and a later world's first floor wraps
    // round to row 10. Floor 11 thus uses row 10 and the exponent 12.
    const int previousKey = refFloor->FloorID == 1 ? 10 : refFloor->FloorID - 1;
    const framework::RefFloor* previous = framework::RefFloor::GetRef(previousKey);
    if (!previous) return 0;
    const float grind = static_cast<float>(previous->GrindRate) * NEW_BALANCE_MUL + 1.0f;
    return std::pow(static_cast<double>(baseCost), FloorID + 1) * baseCostMul * static_cast<double>(grind);
}

// Grows in step with the level, so the upgrade from level 20 costs twice the one from level 10.
// Each floor up costs ten times more before its grind rate, and prestige raises the price by the
// same factor as the income.
double FloorInfo::GetUpgradeCost() const {
    const double rate = static_cast<double>(refFloor->GrindRate);
    return CurPrestigeProfit * (std::pow(10.0, FloorID) * 4.0 * rate * NEW_BALANCE_MUL * m_Level);
}

bool FloorInfo::CanUnlock() const {
    return m_Level == 0 && framework::CurrencyMgr::Instance().Gold() >= GetUnlockCost();
}

bool FloorInfo::CanUpgrade() const {
    return m_Level > 0 && m_Level != MAX_LEVEL && !IsPrestigeMax() && m_liftban &&
           framework::CurrencyMgr::Instance().Gold() >= GetUpgradeCost();
}

bool FloorInfo::IsPrestigeMax() const { return m_prestigeLv >= refFloor->Index; }

int FloorInfo::GetShowStep() const {
    if (m_Level == 0 || !m_liftban) return 0;
    if (m_Level <= LAST_STEP_Level) return m_Level / STEP_MUL + 1;
    // Past the last step each ten levels make one more: 25 levels beyond it give 2 + 4 = 6.
    return (m_Level - LAST_STEP_Level) / 10 + 4;
}

float FloorInfo::GetStepProgress() const {
    if (!m_liftban) return 0;
    if (m_Level <= LAST_STEP_Level) return static_cast<float>(CurStepLevel - 1) / STEP_MUL;
    return static_cast<float>(m_Level - LAST_STEP_Level) / 10.0f;
}

std::string FloorInfo::GetIcon() const {
    return std::to_string(WorldInfo::ThemeOf(WorldID())) + "_" + std::to_string(refFloor->Index);
}

// The multipliers come first because GetGain reads them. Positions 1 to 3 take the Efficiency
// research and 4 to 6 the Revenue research; the others leave esIncomeProfit as it is.
void FloorInfo::RefreshData() {
    CurPrestigeProfit = GetPrestigeProfit(0);
    const UpgradeMgr& research = UpgradeMgr::Instance();
    incomeProfit = 1.0f + research.GetProfit(ProfitType::ProductPrice, WorldID());
    const int position = Position();
    if (position <= 3) {
        esIncomeProfit = 1.0f + research.GetProfit(ProfitType::Efficiency, WorldID());
    } else if (position <= 6) {
        esIncomeProfit = 1.0f + research.GetProfit(ProfitType::Revenue, WorldID());
    }
    // Called for its effect on productTime; the returned speed is not needed here.
    GetSpeed();
    gain = GetGain();
}

void FloorInfo::FreshData() {
    RefreshStepLevel();
    RefreshData();
}

// Serves both the unlock (level 0 to 1) and later upgrades, and takes no gold itself. At MAX_LEVEL
// the level stays, yet the messages, sound and vibration still follow.
void FloorInfo::Upgrade() {
    if (m_Level < MAX_LEVEL) SetLevel(m_Level + 1);
    if (m_Level == 1 && Position() != 1) SetLiftBan(false);
    RefreshData();
    RefreshStepLevel();
    // Comes after RefreshData, so the world's refresh finds this floor's new figures.
    worldInfo->RefreshSecondIncome();
    if (m_Level == 1) {
        ReportUnlockFloor(WorldID(), FloorID);
        // The publisher's own count of levels reached, beside the game's event.
        engine::Services::Instance().Analytics().Event("level_total", {{"level", std::to_string(FloorID)}});
        Send::SendMsg(SendType::ChangeSkyBox);
    } else {
        Send::SendMsg(SendType::AddItem, WorldID(), FloorID);
    }
    if (m_prestigeLv == 0) Send::SendMsg(SendType::ShowRate, FloorID, m_Level);
    if (m_Level == MAX_LEVEL) WorldMgr::Instance().CheckAllComplete();
    Send::SendMsg(SendType::PlayUpgradeFx);
    framework::SoundMgr::Instance().PlaySound("UP");
    framework::SettingsMgr::Instance().PlayVibrate();
}

void FloorInfo::OnUnlockFinish() {
    // Set before Upgrade so that receivers of its messages already find the floor unlocked.
    state = FloorState::Unlock;
    Upgrade();
    Send::SendMsg(SendType::OnFloorUnlock, FloorID);
    // The first world's first two floors do not count towards the no-ads offer.
    const bool firstTwoFloors = WorldID() == WorldInfo::FIRST_WORLD_ID && FloorID <= 2;
    if (!firstTwoFloors) Send::SendMsg(SendType::AddNotAdsPushCount);
    monetisation::MyAdManager::ShowInterstitialAD();
    engine::Services::Instance().Analytics().Event("level_Total_Count", {});
}

// Trades the level for a higher multiplier: the floor returns to level 1, not 0, and so stays
// unlocked. It does not test IsPrestigeMax, so that check belongs before the call.
void FloorInfo::PrestigeUpgrade() {
    SetPrestigeLv(m_prestigeLv + 1);
    SetLevel(1);
    RefreshData();
    worldInfo->RefreshSecondIncome();
    Send::SendMsg(SendType::FreshPerIncome);
}

void FloorInfo::Reset() {
    SetPrestigeLv(0);
    SetLevel(0);
    gain = GetGain();
    // The free floor can be unlocked again at once; all others go back to locked.
    state = IsFreeCost() ? FloorState::CanUnlock : FloorState::Lock;
    RefreshStepLevel();
    RefreshData();
}

}  // namespace economy
