/*
 * Holds the level of one research row and works out its price, its profit and whether it can be
 * bought. The level is read from the save once, at construction; after that SetLv keeps memory and
 * save in step. Prices depend on the level and, for Common rows, on the cost discount that
 * UpgradeMgr sums over all research. Upgrade pays and raises the level, then sends
 * ResearchRefresh, on which WorldMgr recomputes the values it takes from research.
 */
#include "economy/UpgradeInfo.h"

#include <cmath>
#include <string>

#include "economy/StoredCount.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "framework/bus/Send.h"
#include "framework/core/NumberText.h"
#include "framework/data/RefLanguage.h"
#include "framework/data/RefUpgrade.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/settings/SettingsMgr.h"

namespace economy {

namespace {

using framework::LocalSave;

constexpr int kEveryWorld = 0;
// Each world's prices are this many powers of ten above the one before.
constexpr int kWorldPriceDecades = 10;

std::string FloatText(float value) { return framework::numbertext::FormatGeneral(value, 7); }

}  // namespace

// Keeps the address of the row, so the table must outlive this object. The level is clamped here
// only; SetLv stores whatever it is given.
UpgradeInfo::UpgradeInfo(const framework::RefUpgrade& row) : refUpgrade(&row) {
    const std::string key = GetSaveKey();
    m_Lv = StoredCountInRange(LocalSave::GetInt(key, 0), row.Max, "UpgradeInfo", "level", key);
}

void UpgradeInfo::SetLv(int value) {
    m_Lv = value;
    LocalSave::SetInt(GetSaveKey(), value);
}

std::string UpgradeInfo::GetSaveKey() const { return std::to_string(refUpgrade->Index) + "_UpgradeLv"; }

bool UpgradeInfo::IsMax() const { return m_Lv >= refUpgrade->Max; }

float UpgradeInfo::GetLvProgress() const {
    if (refUpgrade->Max <= 0) return 1.0f;  // a row that allows no level is full from the start
    return static_cast<float>(m_Lv) / static_cast<float>(refUpgrade->Max);
}

bool UpgradeInfo::IsUnLock() const {
    return refUpgrade->WorldID == kEveryWorld || refUpgrade->WorldID == WorldMgr::Instance().currentWorldID();
}

double UpgradeInfo::GetCost() const {
    switch (refUpgrade->UpgradeType) {
        case UpgradeType::Epic:
            // Grows in a straight line: a BaseCost of 10 and a GrindRate of 5 cost 25 at level 3.
            return static_cast<double>(static_cast<float>(refUpgrade->BaseCost) + refUpgrade->GrindRate * static_cast<float>(m_Lv));
        case UpgradeType::Common:
            return GetCommonCost();
    }
    return 0;
}

// The price climbs about tenfold whenever the exponent grows by one: the exponent's whole part
// gives the power of ten and its fraction a mantissa from 1 to 2.
double UpgradeInfo::GetCommonCost() const {
    // A row for every world has no world of its own to scale with (10^-10000 would make it
    // free); it is priced as a row of the world the player is in.
    const int world = refUpgrade->WorldID == kEveryWorld ? WorldMgr::Instance().currentWorldID() : refUpgrade->WorldID;
    // With GrindRate 1, level 0 gives 0.86 and a factor of 1.86; level 1 gives 1.72 and a factor
    // of 10 × 1.72 = 17.2.
    const float exponent = 2.0f * (refUpgrade->GrindRate * (static_cast<float>(m_Lv + 1) * 0.43f));
    const float whole = std::floor(exponent);
    const float fraction = std::fmod(exponent, 1.0f);
    // ResearchCost profit is a fraction: a sum of 0.25 leaves 0.75 of the price.
    const double discount = 1.0 - UpgradeMgr::Instance().GetProfit(ProfitType::ResearchCost, world);
    // World 1000 has the factor 1, world 1001 the factor 10^10.
    return std::pow(10.0, (world - WorldMgr::FIRST_WORLD_ID) * kWorldPriceDecades) * refUpgrade->BaseCost *
           std::pow(10.0, whole) * (1.0 + static_cast<double>(fraction)) * discount;
}

bool UpgradeInfo::CanUpgrade() const {
    // Only level and balance count here; whether the row belongs to the current world is left to
    // the caller, as in UpgradeMgr::GetCanUpgradeCount.
    if (IsMax()) return false;
    const framework::CurrencyMgr& currency = framework::CurrencyMgr::Instance();
    const double balance = refUpgrade->UpgradeType == UpgradeType::Epic ? currency.Diamond() : currency.Gold();
    return balance >= GetCost();
}

bool UpgradeInfo::CanFreeUpgradeCount() const { return IsUnLock() && m_Lv < refUpgrade->Max && !CanUpgrade(); }

float UpgradeInfo::GetProfit(int lv) const {
    // Since 0 means the current level, a preview of the next level passes Lv() + 1.
    return refUpgrade->Profit * static_cast<float>(lv == 0 ? m_Lv : lv);
}

std::string UpgradeInfo::GetProfitStr(int lv) const {
    const float value = GetProfit(lv);
    // Used by the profits stored as fractions; the two time profits print the plain value, as they
    // are in minutes.
    const float percent = value * 100.0f;
    switch (refUpgrade->ProfitType) {
        case ProfitType::ConveyorSpeed:
        case ProfitType::ProductPrice:
        case ProfitType::Efficiency:
        case ProfitType::Revenue:
        case ProfitType::GoldProduct:
            return "+" + framework::numbertext::FormatFixed(percent, 0) + "%";
        case ProfitType::AutoCollectTime:
        case ProfitType::BoostTime:
            return "+" + FloatText(value) + " " + framework::RefLanguage::GetValue(MINUTE_KEY);
        case ProfitType::ResearchCost:
            return "-" + FloatText(percent) + "%";
        case ProfitType::FreeCash:
            return "+" + FloatText(percent) + "%";
    }
    return {};
}

void UpgradeInfo::Upgrade(bool isFree) {
    // The price must be taken before SetLv, because GetCost follows the current level and would
    // charge for the next one.
    if (!isFree) {
        framework::CurrencyMgr& currency = framework::CurrencyMgr::Instance();
        if (refUpgrade->UpgradeType == UpgradeType::Epic) {
            currency.AddDiamond(-GetCost());
        } else {
            currency.AddCash(-GetCost());
        }
    }
    SetLv(m_Lv + 1);
    framework::SoundMgr::Instance().PlaySound("UP");
    framework::SettingsMgr::Instance().PlayVibrate();
    // Sent after the level is stored, so listeners that read the profit find the new level.
    framework::Send::SendMsg(framework::SendType::ResearchRefresh);
}

}  // namespace economy
