#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/fight/TornadoFightInfo.h"
#include "framework/save/LocalSave.h"

namespace combat::test {
namespace {

class FightInfoTest : public CombatTest {};

struct PriceCase {
    int world;
    int level;
    double price;
};

TEST_F(FightInfoTest, FightPricesFollowTheTableExactly) {
    StartCity(1);
    const PriceCase cases[] = {
        {1000, 1, 0.0},
        {1000, 2, 4500.000178813934},
        {1000, 5, 13500.000536441803},
        {1000, 10, 180000.00715255737},
    };
    for (const PriceCase& c : cases) {
        TornadoFightInfo info(c.world);
        EXPECT_DOUBLE_EQ(info.GetFightPrice(c.level), c.price) << "world " << c.world << " level " << c.level;
    }
    TornadoFightInfo first(1000);
    // The single-precision factor 0.6 widens to 0.6000000238418579, hence the relative margin.
    EXPECT_NEAR(first.GetFightPrice(44) / 4.05e12, 1.0, 1e-7);
    // No free raise outside the first world.
    TornadoFightInfo second(1001);
    EXPECT_NEAR(second.GetFightPrice(1) / 1.62e14, 1.0, 1e-7);
    // The first raise is free in the first world: it can be bought with no gold at all.
    SetGold(0);
    EXPECT_TRUE(first.CanUpgradeFight());
    EXPECT_FALSE(first.CanUpgradeFightAD());
}

TEST_F(FightInfoTest, LevelsAreStoredPerWorldAndReadBack) {
    StartCity(1);
    {
        TornadoFightInfo info(1000);
        EXPECT_EQ(info.FightLevel(), 1);
        EXPECT_EQ(info.RotatoLevel(), 1);
        info.UpgradeFight(false);
        info.UpgradeFight(false);
    }
    EXPECT_EQ(framework::LocalSave::GetInt("World_1000_TORNADO_FIGHT_LEVEL"), 3);
    EXPECT_EQ(TornadoFightInfo(1000).FightLevel(), 3);
    EXPECT_EQ(TornadoFightInfo(1001).FightLevel(), 1);
    EXPECT_EQ(Analytics().Count("UpgradeTornadoAttack"), 2);
}

TEST_F(FightInfoTest, VideoRaiseSpendsThreeHundredSecondsOfIncomeAndGrantsAtLeastOneLevel) {
    StartCity(1);
    ASSERT_GT(economy::WorldMgr::Instance().CurSecIncome(), 0.0);
    // The only floor is banned (a boss stands): nothing earns, and the video still grants one level.
    Floor(1000, 1).SetLiftBan(false);
    World(1000).RefreshSecondIncome();
    TornadoFightInfo info(1000);
    info.SetFightLevel(3);
    ASSERT_DOUBLE_EQ(economy::WorldMgr::Instance().CurSecIncome(), 0.0);
    EXPECT_EQ(info.CanUpgradeFightADLevel(), 1);
    info.UpgradeFight(true);
    EXPECT_EQ(info.FightLevel(), 4);

    // With income the loop buys what 300 s of it pays for: from level 4 the prices are 8100,
    // 13500, 40500, ... so a budget of 22000 pays for 4 -> 5 -> 6 and stops short of 40500.
    struct BudgetCase {
        double budget;
        int level;
    };
    const BudgetCase cases[] = {
        {22000, 6},
        // 8100 + 13500, a hair over 21600 with the widened 0.6.
        {21601, 6},
        {21599, 5},
        {62101, 7},  // and 40500 more
        {3000, 5},   // less than the first price: still one level
    };
    for (const BudgetCase& c : cases) {
        info.SetFightLevel(4);
        World(1000).FloorsPerSecondIncome = c.budget / 300;
        EXPECT_EQ(info.CanUpgradeFightADLevel(), c.level - 4) << c.budget;
        info.UpgradeFight(true);
        EXPECT_EQ(info.FightLevel(), c.level) << c.budget;
        EXPECT_EQ(framework::LocalSave::GetInt("World_1000_TORNADO_FIGHT_LEVEL"), c.level) << c.budget;
    }
}

TEST_F(FightInfoTest, TheLastLevelIsFinal) {
    StartCity(1);
    TornadoFightInfo info(1000);
    info.SetFightLevel(44);
    EXPECT_EQ(info.GetWeaponLevel(), 9);
    info.UpgradeFight(false);
    EXPECT_EQ(info.FightLevel(), 45);
    EXPECT_TRUE(info.IsMaxFightLevel());
    EXPECT_EQ(info.GetWeaponLevel(), 10);
    SetGold(1e300);
    EXPECT_FALSE(info.CanUpgradeFight());
    SetGold(0);
    EXPECT_FALSE(info.CanUpgradeFightAD());
    const int events = Analytics().Count("UpgradeTornadoAttack");
    info.UpgradeFight(true);
    info.UpgradeFight(false);
    EXPECT_EQ(info.FightLevel(), 45);
    EXPECT_EQ(Analytics().Count("UpgradeTornadoAttack"), events);
}

TEST_F(FightInfoTest, GoldOneShortOfThePriceOffersTheVideo) {
    StartCity(1);
    TornadoFightInfo info(1000);
    info.SetFightLevel(2);
    SetGold(info.GetFightPrice() - 1);
    EXPECT_FALSE(info.CanUpgradeFight());
    EXPECT_TRUE(info.CanUpgradeFightAD());
    SetGold(info.GetFightPrice());
    EXPECT_TRUE(info.CanUpgradeFight());
    EXPECT_FALSE(info.CanUpgradeFightAD());
}

TEST_F(FightInfoTest, WeaponAndCadenceFigures) {
    StartCity(1);
    TornadoFightInfo info(1000);
    const int weapons[][2] = {{1, 1}, {4, 1}, {5, 2}, {9, 2}, {40, 9}, {44, 9}, {45, 10}};
    for (const auto& [level, weapon] : weapons) {
        info.SetFightLevel(level);
        EXPECT_EQ(info.GetWeaponLevel(), weapon) << "level " << level;
    }
    EXPECT_EQ(info.GetRotatoSpeed(), 90);
    EXPECT_FLOAT_EQ(info.AttackSpeedMul(), 1.2f);
    info.SetFightLevel(7);
    EXPECT_EQ(info.GetAttack(), 70);
}

}  // namespace
}  // namespace combat::test
