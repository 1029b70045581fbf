#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "MonetisationFixture.h"
#include "framework/save/LocalSave.h"
#include "support/RestartManager.h"

namespace monetisation::test {
namespace {

using framework::LocalSave;

constexpr int64_t kAdFreeDay = NotAdsMgr::kSecondsPerDay;
constexpr int64_t kAdFreeWeek = NotAdsMgr::SevenDay;

// Seven bought days of no adverts under a device clock that the player moves back and forth.
class ClockAdFreeTest : public MonetisationTest {
protected:
    static void Restart() { engine::test::RestartManager<NotAdsMgr>(); }
    static void ExpectPeriod(bool running, int64_t left) {
        EXPECT_EQ(NotAds().limitNotAds(), running);
        EXPECT_EQ(MyAdManager::RemoveCheck(), running);
        EXPECT_EQ(NotAds().GetLimitTime(), left);
    }
};

// The period counts only forward: turning the clock back pauses it (no adverts are skipped and
// no time is shown) until the clock reads again the latest moment a start has seen, so no number
// of moves back ever makes it longer than bought, and moving past its end ends it at the next
// start for good.
TEST_F(ClockAdFreeTest, MovingTheClockBackNeverLengthensThePeriod) {
    struct Step {
        const char* name;
        int64_t clock;  // from the purchase
        bool restart;
        bool running;
        int64_t left;
    };
    const Step steps[] = {
        {"a day later", kAdFreeDay, false, true, 6 * kAdFreeDay},
        {"back before the purchase", -3600, false, false, 0},
        {"back before the purchase, restarted", -3600, true, false, 0},
        {"three days later, restarted", 3 * kAdFreeDay, true, true, 4 * kAdFreeDay},
        {"two days back, restarted", kAdFreeDay, true, false, 0},
        {"two days back, still in play", kAdFreeDay, false, false, 0},
        {"the clock caught up", 3 * kAdFreeDay, false, true, 4 * kAdFreeDay},
        {"an hour back in play", 3 * kAdFreeDay - 3600, false, false, 0},
        {"six days later", 6 * kAdFreeDay, false, true, kAdFreeDay},
        {"past the end in play", kAdFreeWeek + 1, false, true, 0},
        {"past the end, restarted", kAdFreeWeek + 1, true, false, 0},
        {"back inside the period, restarted", 2 * kAdFreeDay, true, false, 0},
        {"a year back, restarted", -365 * kAdFreeDay, true, false, 0},
        {"a month later, restarted", 30 * kAdFreeDay, true, false, 0},
    };
    Start();
    const int64_t bought = Clock();
    NotAds().SetLimit(7);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Clock() = bought + step.clock;
        if (step.restart) Restart();
        ExpectPeriod(step.running, step.left);
    }
    EXPECT_EQ(LocalSave::GetString(NotAdsMgr::REMOVE_AD_CLOCK_SEEN_KEY), std::to_string(bought + 30 * kAdFreeDay));
    EXPECT_EQ(LocalSave::GetString(NotAdsMgr::REMOVE_AD_TIME_KEY), std::to_string(bought + kAdFreeWeek))
        << "the bought end itself is never moved";
}

// A start that once saw the clock far ahead must not spoil a period bought afterwards with the
// clock put right.
TEST_F(ClockAdFreeTest, APurchaseCountsFromTheClockAsItReadsThen) {
    Start();
    const int64_t now = Clock();
    NotAds().SetLimit(7);
    Clock() = now + 400 * kAdFreeDay;
    Restart();
    ExpectPeriod(false, 0);
    Clock() = now + kAdFreeDay;
    NotAds().SetLimit(7);
    ExpectPeriod(true, kAdFreeWeek);
    Restart();
    ExpectPeriod(true, kAdFreeWeek);
    EXPECT_EQ(LocalSave::GetString(NotAdsMgr::REMOVE_AD_CLOCK_SEEN_KEY), std::to_string(now + kAdFreeDay));
}

// Without a bought period a start writes nothing new to the save.
TEST_F(ClockAdFreeTest, NoPeriodNoMark) {
    Start();
    Clock() += kAdFreeWeek;
    Restart();
    EXPECT_FALSE(LocalSave::HasKey(NotAdsMgr::REMOVE_AD_CLOCK_SEEN_KEY));
    ExpectPeriod(false, 0);
}

// Stamps of a damaged save at the ends of the 64-bit range: answers stay in range and nothing
// overflows.
TEST_F(ClockAdFreeTest, StampsAtTheEndsOfTheirRangeGiveSaneAnswers) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t last;
        int64_t end;
        int64_t seen;  // 0: not stored
        int64_t clock;
        bool running;
        int64_t left;
    };
    const Case cases[] = {
        {0, kMax, 0, -10, false, 0},  // a clock before 1970 reads before any start that counts
        {kMin, kMax, 0, 100, true, kMax - 100},
        {kMin, kMin, 0, 100, false, 0},
        {100, kMax, 0, kMax, false, 0},  // the clock at its end: the period is over
        {kMin, 50, 0, kMin, false, 0},
        {kMin, kMax, kMin, -10, true, kMax},  // 2^63 + 9 seconds left: held at the end of the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + " .. " + std::to_string(c.end) + " at " + std::to_string(c.clock));
        engine::SingletonRegistry::ResetAll();
        SetUp();
        LocalSave::SetLong(NotAdsMgr::LAST_REMOVE_AD_TIME_KEY, c.last);
        LocalSave::SetLong(NotAdsMgr::REMOVE_AD_TIME_KEY, c.end);
        if (c.seen != 0) LocalSave::SetLong(NotAdsMgr::REMOVE_AD_CLOCK_SEEN_KEY, c.seen);
        Clock() = c.clock;
        Start();
        EXPECT_EQ(NotAds().limitNotAds(), c.running);
        EXPECT_EQ(NotAds().GetLimitTime(), c.left);
    }
}

}  // namespace
}  // namespace monetisation::test
