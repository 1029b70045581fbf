#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "EconomyFixture.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"

namespace economy::test {
namespace {

using framework::SendType;

constexpr int kClockBoost = 2;
constexpr int kClockDoubleIncome = 3;

// The boost timers count frames of play, so no setting of the device clock shortens, lengthens or
// turns them negative.
class ClockBoostTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        StandardTables();
        // Two research minutes added to each boost.
        AddUpgrade(1, 0, UpgradeType::Common, ProfitType::BoostTime, 5, 1.0f, 5, 1);
        AddUpgrade(2, 0, UpgradeType::Common, ProfitType::AutoCollectTime, 5, 1.0f, 5, 1);
        framework::LocalSave::SetInt("1_UpgradeLv", 2);
        framework::LocalSave::SetInt("2_UpgradeLv", 2);
        StartWorlds();
        Floor(1000, 1).OnUnlockFinish();
    }
    static int64_t& Clock() { return engine::Services::Instance().QuietSystemService().utcNow; }
};

TEST_F(ClockBoostTest, ClockJumpsBetweenFramesLeaveTheCountdownsToTheFrames) {
    const int64_t jumps[] = {-86400, 3600 * 5, -365 * 86400, 86400 * 3, 1, -1};
    WorldMgr& mgr = WorldMgr::Instance();
    framework::Send::SendMsg(SendType::OnStartADTime, kClockBoost);
    framework::Send::SendMsg(SendType::OnStartADTime, kClockDoubleIncome);
    ASSERT_EQ(mgr.GetTime(kClockBoost), 420);
    ASSERT_EQ(mgr.GetTime(kClockDoubleIncome), 420);
    for (int second = 1; second <= 419; ++second) {
        Clock() += jumps[second % 6];
        mgr.Update(1.0f);
        ASSERT_EQ(mgr.GetTime(kClockBoost), 420 - second) << "after " << second << " s";
        ASSERT_EQ(mgr.GetTime(kClockDoubleIncome), 420 - second) << "after " << second << " s";
    }
    EXPECT_TRUE(mgr.Boost);
    EXPECT_TRUE(mgr.DoubleIncome);
    Clock() -= 7 * 86400;
    mgr.Update(1.0f);
    EXPECT_FALSE(mgr.Boost);
    EXPECT_FALSE(mgr.DoubleIncome);
    EXPECT_GE(mgr.GetTime(kClockBoost), 0);
    EXPECT_GE(mgr.GetTime(kClockDoubleIncome), 0);
}

}  // namespace
}  // namespace economy::test
