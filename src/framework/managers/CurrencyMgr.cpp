/*
 * Keeps the gold and diamond balances in step with the save. Init loads them and replaces unusable
 * values with 0; later changes pass through SetGold or SetDiamond, which check the value, update
 * the member, store it and then send the message.
 */
#include "framework/managers/CurrencyMgr.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveText.h"

namespace framework {

namespace {

// Plus infinity is usable: it is capped to GOLD_MAX.
bool IsUsableGold(double value) { return !std::isnan(value) && !(std::isinf(value) && value < 0); }

}  // namespace

// Splits the value into its floor and the rest, and only an exact half looks at whether the floor
// is even. For -2.5 the floor is -3, which is odd, so the result is -2.
double RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest > 0.5) return floor + 1;
    if (rest < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

void CurrencyMgr::Init() {
    m_gold = LocalSave::GetDouble(GOLD_KEY, 0.0);
    if (!IsUsableGold(m_gold)) {
        engine::Log::Error("CurrencyMgr: the stored gold \"" + LocalSave::GetString(GOLD_KEY) +
                           "\" is no balance; starting from 0");
        m_gold = 0;
    }
    const double diamond = LocalSave::GetDouble(DIAMOND_KEY, 0.0);
    m_diamond = std::isfinite(diamond) ? RoundHalfToEven(diamond) : 0.0;
    // Goes through the setter so that the capped balance also replaces the one in the save.
    if (m_gold > GOLD_MAX) SetGold(GOLD_MAX);
}

void CurrencyMgr::SetGold(double value) {
    if (!IsUsableGold(value)) {
        // Once in the save, such a balance could never be earned or spent back to a number.
        engine::Log::Error("CurrencyMgr: refusing the gold balance " + FormatGeneralDouble(value) + "; keeping " +
                           FormatGeneralDouble(m_gold));
        return;
    }
    m_gold = value > GOLD_MAX ? GOLD_MAX : value;
    LocalSave::SetDouble(GOLD_KEY, m_gold);
    // Sent last, so a listener that reads Gold() or the save finds the new balance.
    Send::SendMsg(SendType::GoldChange, m_gold);
}

void CurrencyMgr::SetDiamond(double value) {
    if (!std::isfinite(value)) {
        engine::Log::Error("CurrencyMgr: refusing the diamond balance " + FormatGeneralDouble(value) + "; keeping " +
                           FormatWholeNumber(m_diamond));
        return;
    }
    m_diamond = RoundHalfToEven(value);
    // Stored as text, because the whole digits are wanted here rather than the general form of a
    // double.
    LocalSave::SetString(DIAMOND_KEY, FormatWholeNumber(m_diamond));
    Send::SendMsg(SendType::DiamondChange);
}

double CurrencyMgr::GetCurrency(UnLockType unLockType) const { return unLockType == UnLockType::Gold ? m_gold : 0.0; }

}  // namespace framework
