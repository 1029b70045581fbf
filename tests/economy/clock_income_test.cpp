#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "EconomyFixture.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"
#include "support/RestartManager.h"

namespace economy::test {
namespace {

using framework::CurrencyMgr;
using framework::LocalSave;
using framework::SendType;

// Income multiplied by research, prestige and the boosts up to and past the range of a double:
// the balance and its saved text stay finite, at most the gold cap.
class ClockIncomeTest : public EconomyTest {};

TEST_F(ClockIncomeTest, HugeFactorsNeverPutANonFiniteBalanceInTheSave) {
    struct Case {
        const char* name;
        int prestige;        // of the first floor: x 4 each
        float priceProfit;   // ProductPrice research, one level
        int researchLevels;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0},
        {"prestige 500", 500, 0, 0},        // 4^500, about 1e301
        {"prestige 600", 600, 0, 0},        // past the range of a double
        {"research at the float's edge", 0, 3e38f, 1},
        {"research past it", 0, 3e38f, 2},  // the float factor turns infinite
        {"both", 520, 3e38f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SingletonRegistry::ResetAll();
        SetUp();
        StandardTables();
        AddUpgrade(1, 0, UpgradeType::Common, ProfitType::ProductPrice, 5, c.priceProfit, 5, 1);
        LocalSave::SetInt("1_UpgradeLv", c.researchLevels);
        WorldMgr& mgr = StartWorlds();
        Floor(1000, 1).OnUnlockFinish();
        Floor(1000, 1).SetPrestigeLv(c.prestige);
        World(1000).RefreshSecondIncome();
        framework::Send::SendMsg(SendType::OnStartADTime, 2);
        framework::Send::SendMsg(SendType::OnStartADTime, 3);
        CurrencyMgr& currency = CurrencyMgr::Instance();
        currency.SetGold(CurrencyMgr::GOLD_MAX / 2);
        for (int frame = 0; frame < 600; ++frame) mgr.Update(0.05f);

        EXPECT_TRUE(std::isfinite(currency.Gold())) << currency.Gold();
        EXPECT_LE(currency.Gold(), CurrencyMgr::GOLD_MAX);
        EXPECT_GE(currency.Gold(), CurrencyMgr::GOLD_MAX / 2) << "income never takes gold away";
        const std::string stored = LocalSave::GetString(CurrencyMgr::GOLD_KEY);
        EXPECT_TRUE(std::isfinite(std::strtod(stored.c_str(), nullptr))) << stored;
        const double before = currency.Gold();
        EXPECT_NEAR(engine::test::RestartManager<CurrencyMgr>().Gold(), before, before * 1e-14);
    }
}

}  // namespace
}  // namespace economy::test
