/*
 * Builds a WorldInfo for each row of the world table, tracks the current one and pays its income
 * on a timer. Update fixes the speed for the frame, counts down the two timed rewards, then pays;
 * bus messages start the rewards, pass on floor purchases and refresh the sums. A move to another
 * world stores the id, takes over that world's research values and ends in BeginChange, which
 * holds payments back through isOnChange. The current world may be nullptr, as a finished save can
 * point past the table, so code using it has to check.
 */
#include "economy/WorldMgr.h"

#include <memory>
#include <string>

#include "economy/ObstacleClearing.h"
#include "economy/ResetWorldMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Log.h"
#include "framework/bus/Send.h"
#include "framework/data/RefWorld.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"

namespace economy {

namespace {

using framework::Handler;
using framework::LocalSave;
using framework::MsgArgs;
using framework::Send;
using framework::SendType;

}  // namespace

void WorldMgr::Init() {
    m_currentWorldID = LocalSave::GetInt(CURRENT_WORLD_KEY, FIRST_WORLD_ID);
    InitMsg();
    for (const auto& entry : framework::RefWorld::cacheMap()) {
        // Both maps hold the address of the table row, so the table must stay in place while they
        // are used.
        refWorldDic.emplace(entry.key, &entry.value);
        worldDic.Add(entry.key, std::make_unique<WorldInfo>(entry.key, &entry.value));
    }
    // An id from RESET_FROM_WORLD_ID on belongs to a finished game and needs no row, so only
    // smaller ids are reported.
    if (!GetCurrentWorldInfo() && m_currentWorldID < ResetWorldMgr::RESET_FROM_WORLD_ID) {
        engine::Log::Error("WorldMgr: the current world " + std::to_string(m_currentWorldID) + " has no row in the world table");
    }
    // Reads levels from UpgradeMgr, whose rows must be loaded by then; with none loaded the
    // extensions are 0 and the speed is 1.
    RefreshProfit();
    Send::SendMsg(SendType::ChangeSkyBox);
}

void WorldMgr::InitMsg() {
    Send::RegisterMsg(SendType::OnStartADTime, Handler(this, &WorldMgr::OnStartADTime));
    Send::RegisterMsg(SendType::OnFloorUnlock, Handler(this, &WorldMgr::OnFloorUnlock));
    Send::RegisterMsg(SendType::ChangeScene, Handler(this, &WorldMgr::OnChangeScene));
    Send::RegisterMsg(SendType::FreshPerIncome, Handler(this, &WorldMgr::OnFreshPerIncome));
    Send::RegisterMsg(SendType::ResearchRefresh, Handler(this, &WorldMgr::OnResearchRefresh));
}

// Mirrors InitMsg pair by pair. A message registered there needs its line here too, or the bus
// keeps a handler to this object.
void WorldMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::OnStartADTime, Handler(this, &WorldMgr::OnStartADTime));
    Send::UnregisterMsg(SendType::OnFloorUnlock, Handler(this, &WorldMgr::OnFloorUnlock));
    Send::UnregisterMsg(SendType::ChangeScene, Handler(this, &WorldMgr::OnChangeScene));
    Send::UnregisterMsg(SendType::FreshPerIncome, Handler(this, &WorldMgr::OnFreshPerIncome));
    Send::UnregisterMsg(SendType::ResearchRefresh, Handler(this, &WorldMgr::OnResearchRefresh));
}

void WorldMgr::Update(float dt) {
    // Taken before the timers run, so the frame in which a boost ends is still paid at the boosted
    // speed.
    m_cachedBoost = speedProfitMul * (Boost ? 2.0f : 1.0f);
    TickDoubleIncome(dt);
    TickBoost(dt);
    TickIncome(dt);
}

// With a research extension and no boost running the timer runs on below 0 and repeats the
// "off" messages once per extension; they change nothing.
void WorldMgr::TickDoubleIncome(float dt) {
    if (incomeTime + extraIncomeTime == 0) return;
    incomeTime -= dt;
    if (incomeTime + extraIncomeTime > 0) return;
    incomeTime = 0;
    DoubleIncome = false;
    Send::SendMsg(SendType::HideIncome, false);
    Send::SendMsg(SendType::DoubleIncomeOpen, false);
}

void WorldMgr::TickBoost(float dt) {
    // The timer may fall below 0 by the length of the extension: 60 seconds left and an extension
    // of 120 end the boost after 180.
    if (boostTime + extraBoostTime == 0) return;
    boostTime -= dt;
    if (boostTime + extraBoostTime > 0) return;
    boostTime = 0;
    // Cleared before the messages go out, so a listener that calls GetBoost gets the normal speed.
    Boost = false;
    Send::SendMsg(SendType::SpeedBoostOpen, false);
    Send::SendMsg(SendType::FreshPerIncome);
    Send::SendMsg(SendType::BoostAnim);
}

void WorldMgr::TickIncome(float dt) {
    // No time builds up during obstacle clearing or a world change, so nothing is paid for it
    // afterwards.
    if (IsObstacleClearing() || isOnChange) return;
    const WorldInfo* world = GetCurrentWorldInfo();
    if (!world || world->GetUnlockFloorNum() == 0) return;
    // Speed shortens the wait instead of raising the amount: research at 1.5 with a boost gives 3,
    // so a payment is due after a third of the time.
    gainTime += dt * m_cachedBoost;
    if (gainTime <= GAIN_TIME) return;
    // The excess is dropped, so a long frame brings one payment, not several.
    gainTime = 0;
    const double amount = world->FloorsPerSecondIncome * GAIN_TIME;
    framework::CurrencyMgr::Instance().AddCash(amount * (DoubleIncome ? 2 : 1));
    Send::SendMsg(SendType::ShowGain, amount);
}

bool WorldMgr::IsObstacleClearing() {
    return ObstacleClearing::Exists() && ObstacleClearing::Instance().active;
}

void WorldMgr::SetCurrentWorldID(int value) {
    // The id must change before RefreshProfit, which asks for the research of the current world.
    m_currentWorldID = value;
    LocalSave::SetInt(CURRENT_WORLD_KEY, value);
    // A boss window still waiting in the world being left would otherwise open over the new one.
    for (const auto& [id, world] : worldDic) world->CancelTween();
    // The payment speed and the boost extensions are the current world's research: without this
    // a new world would pay at the speed of the one just left.
    RefreshProfit();
    Send::SendMsg(SendType::ChangeSkyBox);
}

void WorldMgr::RefreshProfit() {
    for (const auto& [id, world] : worldDic) world->RefreshSecondIncome();
    const UpgradeMgr& research = UpgradeMgr::Instance();
    // These two profits are in minutes and the timers in seconds: 5 gives 300. The speed profit
    // below is a fraction, so 0.25 becomes a multiplier of 1.25.
    extraIncomeTime = research.GetProfit(ProfitType::AutoCollectTime, m_currentWorldID) * 60;
    extraBoostTime = research.GetProfit(ProfitType::BoostTime, m_currentWorldID) * 60;
    speedProfitMul = research.GetProfit(ProfitType::ConveyorSpeed, m_currentWorldID) + 1;
}

float WorldMgr::GetBoost() const { return speedProfitMul * (Boost ? static_cast<float>(BoostMul) : 1.0f); }

double WorldMgr::CurSecIncome() const {
    const WorldInfo* world = GetCurrentWorldInfo();
    // Doubling is applied here, but not in FactorysPerSecondIncome, so it does not raise what a
    // time warp pays.
    return world ? world->FloorsPerSecondIncome * (DoubleIncome ? 2 : 1) : 0;
}

double WorldMgr::FactorysPerSecondIncome() const {
    double sum = 0;
    for (const auto& [id, world] : worldDic) sum += world->FloorsPerSecondIncome;
    return sum;
}

int WorldMgr::GetUnlockFloorNum() const {
    const WorldInfo* world = GetCurrentWorldInfo();
    return world ? world->GetUnlockFloorNum() : 0;
}

WorldInfo* WorldMgr::GetCurrentWorldInfo() const { return worldDic.Find(m_currentWorldID); }

WorldInfo* WorldMgr::GetWorldInfoFromID(int id) const { return worldDic.Find(id); }

WorldInfo* WorldMgr::GetNextWorldInfo() const { return worldDic.Find(m_currentWorldID + 1); }

const framework::OrderedMap<int, std::unique_ptr<FloorInfo>>& WorldMgr::GetCurFloorDic() const {
    // The shared empty map lets callers loop over the result without a check. The reference
    // belongs to the world current at the time of the call and does not follow a later change.
    static const framework::OrderedMap<int, std::unique_ptr<FloorInfo>> kNoFloors;
    const WorldInfo* world = GetCurrentWorldInfo();
    return world ? world->floorDic : kNoFloors;
}

double WorldMgr::GetUnlockWorldCost() const {
    const WorldInfo* next = GetNextWorldInfo();
    // 0 here means that there is no next world, not that it is free.
    return next ? next->GetUnlockWorldPrice() : 0;
}

int WorldMgr::GetCurWorldID() const { return WorldInfo::ThemeOf(m_currentWorldID); }

int WorldMgr::GetCurWorldIndex() const { return GetCurWorldID() - FIRST_WORLD_ID + 1; }

WorldInfo* WorldMgr::LastUnlockWorld() const {
    WorldInfo* last = nullptr;
    for (const auto& [id, world] : worldDic) {
        // Compares ids, so the result does not depend on table order. With no world unlocked it
        // falls back to the first one, which is nullptr if that has no row.
        if (world->IsUnlock() && (!last || id > last->worldID)) last = world.get();
    }
    return last ? last : GetWorldInfoFromID(FIRST_WORLD_ID);
}

int WorldMgr::GetTime(int flyRewardType) const {
    // Each part is cut to whole seconds before adding: 59.7 and 120.0 give 179.
    if (flyRewardType == FLY_REWARD_BOOST) return static_cast<int>(boostTime) + static_cast<int>(extraBoostTime);
    if (flyRewardType == FLY_REWARD_DOUBLE_INCOME) return static_cast<int>(incomeTime) + static_cast<int>(extraIncomeTime);
    return 0;
}

void WorldMgr::ChangeWorld(int worldID) {
    if (worldID == m_currentWorldID) return;
    // A world without a row would leave the game with no floors, no income and no city.
    if (!GetWorldInfoFromID(worldID)) {
        engine::Log::Error("WorldMgr: no world " + std::to_string(worldID) + " to change to");
        return;
    }
    SetCurrentWorldID(worldID);
    BeginChange(true);
}

// Stays in the same world, so neither the stored id nor the research values change; with toCity
// false there is no switch to Loading either.
void WorldMgr::EnterTornadoGame() { BeginChange(false); }

void WorldMgr::ExitTornadoGame() { BeginChange(true); }

void WorldMgr::EnterResetWorld() {
    const framework::RefWorld* first = nullptr;
    // The loop only fetches the first row in table order.
    for (const auto& entry : framework::RefWorld::cacheMap()) {
        first = &entry.value;
        break;
    }
    if (!first) {
        engine::Log::Error("WorldMgr: the world table is empty; there is no first world to start over in");
        return;
    }
    // Unlike ChangeWorld this does not stop when the world is already current, so the change runs
    // even when the restart begins in the first world.
    SetCurrentWorldID(first->WorldID);
    BeginChange(true);
}

void WorldMgr::BeginChange(bool toCity) {
    isOnChange = true;
    // Time gathered in the old world must not count towards a payment in the new one.
    gainTime = 0;
    Send::SendMsg(SendType::ResetAllItem);
    Send::SendMsg(SendType::WorldChange, toCity);
    if (toCity) framework::GameStateMgr::Instance().SwitchState(framework::GameState::Loading);
}

void WorldMgr::Reset() {
    m_currentWorldID = FIRST_WORLD_ID;
    LocalSave::SetInt(CURRENT_WORLD_KEY, FIRST_WORLD_ID);
    // Research must be reset before this call, or RefreshProfit below still reads the old levels.
    for (const auto& [id, world] : worldDic) world->Reset();
    RefreshProfit();  // the first world's research, as after any change of the current world
}

bool WorldMgr::CheckAllComplete() {
    // Such a save is past the last world, so the restart is requested without looking at any
    // floor.
    if (m_currentWorldID >= ResetWorldMgr::RESET_FROM_WORLD_ID) {
        Send::SendMsg(SendType::TryResetWorld);
        return true;
    }
    if (m_currentWorldID != LAST_WORLD_ID) return false;
    int finished = 0;
    for (int id = FIRST_WORLD_ID; id <= LAST_WORLD_ID; ++id) {
        const WorldInfo* world = GetWorldInfoFromID(id);
        if (!world) {
            engine::Log::Error("factoryInfo is null : " + std::to_string(id));
            continue;
        }
        if (world->IsFinished()) ++finished;
    }
    // A world without a row is not counted, so a single gap in the table keeps the game from being
    // complete.
    if (finished != LAST_WORLD_ID - FIRST_WORLD_ID + 1) return false;
    Send::SendMsg(SendType::TryResetWorld);
    return true;
}

void WorldMgr::OnStartADTime(const MsgArgs& args) {
    // The first argument is the reward kind; values other than these two start nothing.
    const int type = args.Int(0);
    if (type == FLY_REWARD_BOOST) StartBoost();
    if (type == FLY_REWARD_DOUBLE_INCOME) StartDoubleIncome();
}

void WorldMgr::StartBoost() {
    Boost = true;
    // Sets the full time rather than adding to it, so a second reward during a boost restarts the
    // countdown.
    boostTime = MAX_BOOST_TIME;
    Send::SendMsg(SendType::SpeedBoostOpen, true);
    Send::SendMsg(SendType::FreshPerIncome);
    Send::SendMsg(SendType::BoostAnim);
}

void WorldMgr::StartDoubleIncome() {
    DoubleIncome = true;
    Send::SendMsg(SendType::HideIncome, true);
    incomeTime = MAX_DOUBLEINCOME_TIME;
    Send::SendMsg(SendType::DoubleIncomeOpen, true);
}

void WorldMgr::OnFloorUnlock(const MsgArgs& /*args*/) {
    // The message arguments are ignored: the purchase is taken to be in the current world.
    if (WorldInfo* world = GetCurrentWorldInfo()) world->OnFloorUnlock();
}

void WorldMgr::OnChangeScene(const MsgArgs& args) { curSceneType = args.Enum<SceneType>(0); }

void WorldMgr::OnFreshPerIncome(const MsgArgs& /*args*/) {
    if (WorldInfo* world = GetCurrentWorldInfo()) world->RefreshSecondIncome();
}

void WorldMgr::OnResearchRefresh(const MsgArgs& /*args*/) { RefreshProfit(); }

// Can be called before WorldMgr exists or after it is gone; the result is then nullptr, and the
// floor count below is 0.
WorldInfo* CurrentWorld() { return WorldMgr::Exists() ? WorldMgr::Instance().GetCurrentWorldInfo() : nullptr; }

int CurrentWorldUnlockedFloors() {
    const WorldInfo* world = CurrentWorld();
    return world ? world->GetUnlockFloorNum() : 0;
}

}  // namespace economy
