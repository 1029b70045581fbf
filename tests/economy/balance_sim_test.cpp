#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "engine/resources/Resources.h"
#include "framework/data/RefDataMgr.h"
#include "framework/save/LocalSave.h"
#include "greedy_player.h"
#include "support/TestAssets.h"

namespace economy::test {
namespace {

using balance::GreedyPlayer;
using framework::SendType;

// The greedy player's clock, on the small tables: it must see the income arrive when the game
// pays it, every 2 s of boosted time, or every figure it prints drifts.
class GreedyPlayerClockTest : public EconomyTest {
protected:
    // Seconds of play at which the first `count` payments arrived.
    std::vector<double> PaymentSeconds(GreedyPlayer& player, size_t count) {
        MsgRecorder payments;
        payments.Listen({SendType::ShowGain});
        std::vector<double> seconds;
        for (int step = 0; step < 10000 && seconds.size() < count; ++step) {
            const size_t seen = payments.log.size();
            player.Step();
            if (payments.log.size() != seen) seconds.push_back(player.Seconds());
        }
        return seconds;
    }
};

TEST_F(GreedyPlayerClockTest, IncomeArrivesEveryTwoSecondsOfBoostedTime) {
    struct Case {
        const char* name;
        bool conveyor;  // a "Fast Conveyor" row of +0.25, both its levels bought
        double period;
    };
    for (const Case& c : {Case{"no research", false, 2.0}, Case{"conveyor +0.5", true, 2.0 / 1.5}}) {
        engine::SingletonRegistry::ResetAll();
        StandardTables();
        if (c.conveyor) {
            AddUpgrade(1, 1000, UpgradeType::Common, ProfitType::ConveyorSpeed, 5, 0.25f, 2, 1.0f);
            framework::LocalSave::SetInt("1_UpgradeLv", 2);
        }
        StartWorlds();
        GreedyPlayer player;
        const std::vector<double> seconds = PaymentSeconds(player, 20);
        ASSERT_EQ(seconds.size(), 20u) << c.name;
        for (size_t i = 0; i < seconds.size(); ++i) {
            EXPECT_NEAR(seconds[i], c.period * static_cast<double>(i + 1), 1e-4) << c.name << ", payment " << i + 1;
        }
    }
}

// The whole greedy play on the game's own tables, as balance_sim prints it.
class BalanceSimTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Resources::Instance().SetRoot(tornado::test::kGameAssets);
        for (const char* table : {"floor", "product", "world", "upgrade", "language"}) {
            framework::RefDataMgr::Instance().LoadTable(table);
        }
        StartWorlds();
    }
};

TEST_F(BalanceSimTest, TheFirstWorldTakesAnHourOrSoAndNoPurchaseKeepsThePlayerWaiting) {
    GreedyPlayer player;
    player.Run();
    const std::map<int, balance::WorldRecord>& records = player.Records();
    ASSERT_TRUE(records.contains(1000));
    const balance::WorldRecord& first = records.at(1000);
    ASSERT_GE(first.left, 0.0) << "the player moves on to world 1001";
    const double minutes = (first.left - first.entered) / 60.0;
    EXPECT_GE(minutes, 45.0);
    EXPECT_LE(minutes, 120.0);
    EXPECT_EQ(first.floorBought.size(), 10u) << "every floor bought before moving on";
    for (const auto& [id, record] : records) EXPECT_LE(record.longestWait, 30.0) << "world " << id;
    EXPECT_TRUE(records.contains(1002)) << "the play reaches the third world";
}

}  // namespace
}  // namespace economy::test
