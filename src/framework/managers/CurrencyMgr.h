#pragma once

#include <string_view>

#include "engine/Singleton.h"
#include "framework/data/TableEnums.h"

namespace framework {

// Which balance a flying-coin animation fills.
enum class CurrencyType : int { Cash = 0, Diamond = 1 };

// The two balances: gold (any double up to GOLD_MAX) and diamonds (always a whole number).
// Every change is stored at once and announced on the bus.
class CurrencyMgr : public engine::Singleton<CurrencyMgr> {
public:
    // Not the largest double: this one survives the 15-digit text form in the save and reads
    // back below itself, where the largest double would read back as an overflow.
    static constexpr double GOLD_MAX = 1.7797162206578303e308;
    static constexpr std::string_view GOLD_KEY = "Gold";
    static constexpr std::string_view DIAMOND_KEY = "Diamond";

    // Reads both balances; announces nothing unless the stored gold had to be capped.
    void Init();
    void Clear() {}

    double Gold() const { return m_gold; }
    // Capped at GOLD_MAX (so an infinity stores GOLD_MAX); stores "Gold" and sends GoldChange
    // with the new balance. NaN and minus infinity are refused and logged.
    void SetGold(double value);
    double Diamond() const { return m_diamond; }
    // Rounds halves to the even neighbour; stores "Diamond" as digits and sends DiamondChange.
    // A value that is not finite is refused and logged.
    void SetDiamond(double value);

    // The value may be negative: callers check the balance before they spend.
    void AddCash(double value) { SetGold(m_gold + value); }
    void AddDiamond(double value) { SetDiamond(m_diamond + value); }

    // The gold balance for UnLockType::Gold, 0 for any other kind of price.
    double GetCurrency(UnLockType unLockType) const;

private:
    double m_gold = 0;
    double m_diamond = 0;
};

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4),
// whatever rounding mode the floating-point unit is in.
double RoundHalfToEven(double value);

}  // namespace framework
