/*
 * Tests the gold and diamond balances and the day, minute and countdown logic against a stored
 * key-value state and a device clock that the tests set by hand. A recorder listens on the message
 * bus, so a case can check the balance or time, the text written to the store and the
 * announcements together. Most cases follow one path: fill the store, set the clock, restart the
 * manager so that it reads both again, then compare. Store and clock must therefore be ready
 * before the restart, and the recorder's counters must be cleared before the step they measure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/TimeMgr.h"
#include "framework/save/DateTime.h"
#include "support/FreshEngineTest.h"
#include "support/RestartManager.h"

namespace {

using framework::CurrencyMgr;
using framework::DateTime;
using framework::MsgArgs;
using framework::Send;
using framework::SendType;
using framework::TimeMgr;

// With 15 digits the cap is stored as 1.77971622065783E+308, which still reads back as a finite
// double. The largest double would be stored as 1.79769313486232E+308, which is rounded up and
// overflows on reading.
constexpr double kGoldMax = CurrencyMgr::GOLD_MAX;

// Everything the managers announce. The bus is torn down with every singleton between tests,
// so the recorder never unregisters.
class BusRecorder {
public:
    // The handlers keep this object's address, so the recorder has to stay in place for as long as
    // messages can be sent. That is why the fixture holds it by pointer and doesn't copy it.
    BusRecorder() {
        Send::RegisterMsg(SendType::GoldChange, framework::Handler(this, &BusRecorder::OnGold));
        Send::RegisterMsg(SendType::DiamondChange, framework::Handler(this, &BusRecorder::OnDiamond));
        Send::RegisterMsg(SendType::DayGoby, framework::Handler(this, &BusRecorder::OnDayGoby));
        Send::RegisterMsg(SendType::RefreshRewardPlusTime, framework::Handler(this, &BusRecorder::OnRewardTime));
    }

    std::vector<double> gold;
    int diamondChanges = 0;
    int dayChanges = 0;
    std::vector<std::string> rewardTimes;

private:
    void OnGold(const MsgArgs& args) { gold.push_back(args.Double(0)); }
    void OnDiamond(const MsgArgs&) { ++diamondChanges; }
    void OnDayGoby(const MsgArgs&) { ++dayChanges; }
    void OnRewardTime(const MsgArgs& args) { rewardTimes.emplace_back(args.Text(0)); }
};

class ClockTest : public engine::test::FreshEngineTest {
protected:
    // The recorder is made after the base setup, so that it registers on the bus that this test
    // will use.
    void SetUp() override {
        FreshEngineTest::SetUp();
        bus = std::make_unique<BusRecorder>();
    }
    // The order is deliberate: the base class tears down first, while the recorder still exists,
    // so a message sent during teardown would still find a live handler object.
    void TearDown() override {
        FreshEngineTest::TearDown();
        bus.reset();
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::Instance(); }
    engine::QuietSystemInfo& system() { return engine::Services::Instance().QuietSystemService(); }
    engine::QuietAnalytics& analytics() { return engine::Services::Instance().QuietAnalyticsService(); }

    // Moves the device clock to a moment of the local wall clock, whatever the time zone.
    void SetLocalNow(const DateTime& local) { system().utcNow = local.ToUtcSeconds(); }
    // One step of play: the frame time passes and so does the device clock.
    void Play(float seconds) {
        // The clock moves before Update, so the manager sees the new time within the same step.
        // The cast drops fractions: Play(0.5f) would advance the frame timers but leave the device
        // clock where it was, so callers pass whole seconds.
        system().AdvanceSeconds(static_cast<int64_t>(seconds));
        TimeMgr::Instance().Update(seconds);
    }
    template <class Mgr>
    Mgr& Restart() { return engine::test::RestartManager<Mgr>(); }

    std::unique_ptr<BusRecorder> bus;
};

using CurrencyMgrTest = ClockTest;
using TimeMgrTest = ClockTest;

// Values above the cap, positive infinity included, are lowered to the cap, while negative
// balances are kept. The announcement carries the balance after capping and not the value asked
// for.
TEST_F(CurrencyMgrTest, GoldIsCappedStoredAndAnnounced) {
    struct Case {
        double value;
        double balance;
        const char* stored;
    };
    const Case cases[] = {
        {2.5, 2.5, "2.5"},
        {-5.0, -5.0, "-5"},
        {1e20, 1e20, "1E+20"},
        {kGoldMax, kGoldMax, "1.77971622065783E+308"},
        {std::numeric_limits<double>::max(), kGoldMax, "1.77971622065783E+308"},
        {std::numeric_limits<double>::infinity(), kGoldMax, "1.77971622065783E+308"},
    };
    CurrencyMgr& currency = CurrencyMgr::Instance();
    for (const Case& c : cases) {
        bus->gold.clear();
        currency.SetGold(c.value);
        EXPECT_EQ(currency.Gold(), c.balance);
        EXPECT_EQ(store().GetString("Gold"), c.stored);
        EXPECT_EQ(bus->gold, std::vector<double>{c.balance});
    }
    // Three changes in a row: 10 + 2.5 - 4 = 8.5. AddCash with a negative amount is how gold is
    // spent, and the last message holds the final balance.
    currency.SetGold(10);
    currency.AddCash(2.5);
    currency.AddCash(-4);
    EXPECT_EQ(currency.Gold(), 8.5);
    EXPECT_EQ(bus->gold.back(), 8.5);
}

// Negative infinity is refused, although positive infinity is capped. A refusal changes neither
// the balance nor the store, sends no message and logs one error line, so the three calls give
// three lines.
TEST_F(CurrencyMgrTest, GoldThatIsNoNumberIsRefused) {
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.SetGold(7);
    bus->gold.clear();
    auto sink = engine::Log::Instance().Capture();
    currency.SetGold(std::numeric_limits<double>::quiet_NaN());
    currency.SetGold(-std::numeric_limits<double>::infinity());
    // Infinity times zero is NaN, so this reaches the same refusal through an addition: 7 + NaN is
    // NaN again.
    currency.AddCash(std::numeric_limits<double>::infinity() * 0.0);
    EXPECT_EQ(currency.Gold(), 7);
    EXPECT_EQ(store().GetString("Gold"), "7");
    EXPECT_TRUE(bus->gold.empty());
    EXPECT_EQ(sink->Count("refusing the gold balance"), 3u);
}

// The sum is rounded and not the amount added: 1 + 0.5 = 1.5 becomes 2, 5 - 0.5 = 4.5 becomes 4,
// and -2.5 becomes -2. Adding 0.5 to 0 leaves 0 but is still announced once.
TEST_F(CurrencyMgrTest, DiamondsRoundHalvesToEven) {
    struct Case {
        double start;
        double added;
        double balance;
        const char* stored;
    };
    const Case cases[] = {
        {0, 0.5, 0, "0"},  {1, 0.5, 2, "2"},   {0, 2.5, 2, "2"},     {0, 3.5, 4, "4"},   {0, 2.4, 2, "2"},
        {0, 2.6, 3, "3"},  {0, -2.5, -2, "-2"}, {5, -0.5, 4, "4"},   {0, 1e15, 1e15, "1000000000000000"},
    };
    CurrencyMgr& currency = CurrencyMgr::Instance();
    for (const Case& c : cases) {
        currency.SetDiamond(c.start);
        // Cleared after SetDiamond, so that the count covers AddDiamond alone.
        bus->diamondChanges = 0;
        currency.AddDiamond(c.added);
        EXPECT_EQ(currency.Diamond(), c.balance) << c.start << " + " << c.added;
        EXPECT_EQ(store().GetString("Diamond"), c.stored);
        EXPECT_EQ(bus->diamondChanges, 1);
    }
    // The balance is still 1e15 from the last case, so that case has to stay last. Unlike gold, an
    // infinite diamond balance is refused and not capped.
    auto sink = engine::Log::Instance().Capture();
    currency.AddDiamond(std::numeric_limits<double>::infinity());
    EXPECT_EQ(currency.Diamond(), 1e15);
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "refusing the diamond balance"));
}

// Reading the balances at start is silent unless gold had to be capped. Text that is no number,
// and the text NaN, read as 0, and a stored diamond balance of 2.5 is rounded to 2 just as an
// addition would be.
TEST_F(CurrencyMgrTest, InitReadsBalancesAndAnnouncesOnlyACap) {
    struct Case {
        const char* gold;  // nullptr: not stored
        const char* diamond;
        double goldRead;
        double diamondRead;
        size_t goldMessages;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0, 0, 0},
        {"1.5", "12", 1.5, 12, 0},
        {"1.23456789012346E+20", "0", 1.23456789012346e20, 0, 0},
        {"1.79769313486232E+308", "3", kGoldMax, 3, 1},  // the largest double, as 15 digits, overflows
        {"Infinity", "3", kGoldMax, 3, 1},
        {"lots", "many", 0, 0, 0},
        {"NaN", "2.5", 0, 2, 0},
    };
    for (const Case& c : cases) {
        // Wiping the store first makes nullptr mean a missing key; otherwise the previous case's
        // balance would be read.
        store().DeleteAll();
        if (c.gold) store().SetString("Gold", c.gold);
        if (c.diamond) store().SetString("Diamond", c.diamond);
        bus->gold.clear();
        bus->diamondChanges = 0;
        CurrencyMgr& currency = Restart<CurrencyMgr>();
        EXPECT_EQ(currency.Gold(), c.goldRead) << (c.gold ? c.gold : "(none)");
        EXPECT_EQ(currency.Diamond(), c.diamondRead) << (c.diamond ? c.diamond : "(none)");
        EXPECT_EQ(bus->gold.size(), c.goldMessages);
        EXPECT_EQ(bus->diamondChanges, 0);
        if (c.goldMessages) {
            // A capped balance is also written back, so the next start reads a finite number and
            // has nothing left to cap or announce.
            EXPECT_EQ(store().GetString("Gold"), "1.77971622065783E+308");
        }
    }
}

TEST_F(CurrencyMgrTest, BalancesSurviveARestart) {
    // 123456.75 is exact in binary and fits in 15 digits, so it can be compared for equality after
    // the trip through text.
    CurrencyMgr::Instance().SetGold(123456.75);
    CurrencyMgr::Instance().SetDiamond(42);
    CurrencyMgr& currency = Restart<CurrencyMgr>();
    EXPECT_EQ(currency.Gold(), 123456.75);
    EXPECT_EQ(currency.Diamond(), 42);
    EXPECT_EQ(currency.GetCurrency(framework::UnLockType::Gold), 123456.75);
    EXPECT_EQ(currency.GetCurrency(framework::UnLockType::Diamond), 0);
    EXPECT_EQ(currency.GetCurrency(framework::UnLockType::None), 0);
}

// Two different moments are stored: LAST_DATE_TIME holds the midnight that began today, and
// TodayFirstOpenTime the exact time of the start. With no earlier date to compare, no day change
// is announced.
TEST_F(TimeMgrTest, FirstStartStoresTodayAndReportsZeroHours) {
    SetLocalNow({2026, 12, 18, 9, 15, 0});
    TimeMgr& time = Restart<TimeMgr>();
    EXPECT_EQ(store().GetString("LAST_DATE_TIME"), "12/18/2026 12:00:00 AM");
    EXPECT_EQ(store().GetString("TodayFirstOpenTime"), "12/18/2026 9:15:00 AM");
    EXPECT_EQ(bus->dayChanges, 0);
    EXPECT_EQ(time.CountMinute(), 0);
    ASSERT_EQ(analytics().Count("OpenGameIntervalHour"), 1);
    EXPECT_EQ(analytics().Last("OpenGameIntervalHour")->params,
              (engine::IAnalyticsService::Params{{"hours", "0"}}));
}

// The interval counts whole days from the stored date to today's midnight, and a day change needs
// at least one. From 11/30 to 12/18 are 18 days but still one announcement, after which the stored
// date is today and the interval is 0. Text that is no date is replaced silently.
TEST_F(TimeMgrTest, StartOnANewDayAnnouncesItOnce) {
    struct Case {
        const char* lastSeen;
        int dayChanges;
        const char* lastSeenAfter;
        int interval;
    };
    const Case cases[] = {
        {"12/18/2026 12:00:00 AM", 0, "12/18/2026 12:00:00 AM", 0},
        {"12/17/2026 12:00:00 AM", 1, "12/18/2026 12:00:00 AM", 0},
        {"11/30/2026 12:00:00 AM", 1, "12/18/2026 12:00:00 AM", 0},
        {"12/17/2026 6:00:00 PM", 0, "12/17/2026 6:00:00 PM", 0},  // only 6 hours before today's midnight
        {"12/20/2026 12:00:00 AM", 0, "12/20/2026 12:00:00 AM", -2},  // clock turned back
        {"garbage", 0, "12/18/2026 12:00:00 AM", 0},
    };
    for (const Case& c : cases) {
        store().DeleteAll();
        store().SetString("LAST_DATE_TIME", c.lastSeen);
        bus->dayChanges = 0;
        SetLocalNow({2026, 12, 18, 8, 0, 0});
        TimeMgr& time = Restart<TimeMgr>();
        EXPECT_EQ(bus->dayChanges, c.dayChanges) << c.lastSeen;
        EXPECT_EQ(store().GetString("LAST_DATE_TIME"), c.lastSeenAfter) << c.lastSeen;
        EXPECT_EQ(time.DayInterval(), c.interval) << c.lastSeen;
    }
}

// The day is checked when a minute of play is full. After 59 steps the clock shows 00:00:29 and
// the timer 59 s; the 60th step triggers the check. Another 120 steps add two minutes, 1 + 2 = 3,
// without a second announcement.
TEST_F(TimeMgrTest, MidnightDuringPlayIsNoticedWithinAMinute) {
    SetLocalNow({2026, 12, 18, 23, 59, 30});
    TimeMgr& time = Restart<TimeMgr>();
    for (int second = 0; second < 59; ++second) Play(1.0f);
    EXPECT_EQ(bus->dayChanges, 0);  // past midnight for 29 s, but no minute has passed yet
    Play(1.0f);
    EXPECT_EQ(bus->dayChanges, 1);
    EXPECT_EQ(store().GetString("LAST_DATE_TIME"), "12/19/2026 12:00:00 AM");
    for (int second = 0; second < 120; ++second) Play(1.0f);
    EXPECT_EQ(bus->dayChanges, 1);
    EXPECT_EQ(time.CountMinute(), 3);
}

// The stored date, 12/20, lies ahead of the clock. At noon on the 20th the interval is 0 days, so
// nothing is sent; five seconds into the 21st it is 1. CheckDayInterval is called directly to
// avoid waiting for a full minute.
TEST_F(TimeMgrTest, ClockTurnedBackStaysQuietUntilTheDayAfterTheStoredOne) {
    store().SetString("LAST_DATE_TIME", "12/20/2026 12:00:00 AM");
    SetLocalNow({2026, 12, 18, 12, 0, 0});
    TimeMgr& time = Restart<TimeMgr>();
    SetLocalNow({2026, 12, 20, 12, 0, 0});
    time.CheckDayInterval();
    EXPECT_EQ(bus->dayChanges, 0);
    SetLocalNow({2026, 12, 21, 0, 0, 5});
    time.CheckDayInterval();
    EXPECT_EQ(bus->dayChanges, 1);
}

TEST_F(TimeMgrTest, PlayMinutesAreCountedAndStored) {
    store().SetInt("CountMinute", 7);
    TimeMgr& time = Restart<TimeMgr>();
    EXPECT_EQ(time.CountMinute(), 7);
    // 239 frames of 0.25 s make 59.75 s, and the next one reaches 60. A quarter is exact in
    // binary, so the sum has no rounding error that could shift the minute.
    for (int frame = 0; frame < 239; ++frame) time.Update(0.25f);
    EXPECT_EQ(time.CountMinute(), 7);
    time.Update(0.25f);
    EXPECT_EQ(time.CountMinute(), 8);
    EXPECT_EQ(store().GetInt("CountMinute", 0), 8);
    // The minute timer starts over at 0: what ran past 60 s is not carried.
    time.Update(59.9f);
    time.Update(0.2f);
    EXPECT_EQ(time.CountMinute(), 9);
    time.Update(59.0f);
    EXPECT_EQ(time.CountMinute(), 9);
}

// The countdown is the time left until midnight: 24:00:00 - 13:14:15 = 10:45:45. The clock is set
// directly and Update gets exactly one second, so each case sends one text.
TEST_F(TimeMgrTest, CountdownToTheNextDayIsSentEachSecond) {
    struct Case {
        DateTime now;
        const char* left;
    };
    const Case cases[] = {
        {{2026, 12, 18, 23, 59, 30}, "00:00:30"},
        {{2026, 12, 18, 0, 0, 0}, "00:00:00"},  // a whole day left shows as 00 hours
        {{2026, 12, 18, 0, 0, 1}, "23:59:59"},
        {{2026, 12, 18, 12, 0, 0}, "12:00:00"},
        {{2026, 12, 18, 13, 14, 15}, "10:45:45"},
    };
    TimeMgr& time = Restart<TimeMgr>();
    for (const Case& c : cases) {
        SetLocalNow(c.now);
        bus->rewardTimes.clear();
        time.Update(1.0f);
        EXPECT_EQ(bus->rewardTimes, std::vector<std::string>{c.left});
        EXPECT_EQ(time.GetNexDayIntervalDes(), c.left);
    }
    bus->rewardTimes.clear();
    time.Update(0.5f);
    EXPECT_TRUE(bus->rewardTimes.empty());
    time.Update(0.5f);
    EXPECT_EQ(bus->rewardTimes.size(), 1u);
    // 1.75 s sends one message. Had the extra 0.75 s been carried, the following 0.5 s would make
    // 1.25 s and send a third.
    time.Update(1.75f);  // the second timer starts over at 0 as well
    time.Update(0.5f);
    EXPECT_EQ(bus->rewardTimes.size(), 2u);
}

// Hours are cut and not rounded: from 8:10:00 to 11:09:59 are 2:59:59, reported as 2. A first
// start from yesterday, 15 hours earlier, isn't used; it is replaced by the present moment, and 0
// is reported.
TEST_F(TimeMgrTest, OpeningReportsWholeHoursSinceTodaysFirstStart) {
    struct Case {
        const char* firstOpen;  // nullptr: not stored
        const char* hours;
        const char* firstOpenAfter;
    };
    const Case cases[] = {
        {"12/18/2026 8:10:00 AM", "2", "12/18/2026 8:10:00 AM"},
        {"12/18/2026 11:09:00 AM", "0", "12/18/2026 11:09:00 AM"},
        {"12/18/2026 12:00:00 AM", "11", "12/18/2026 12:00:00 AM"},
        {"12/17/2026 8:00:00 PM", "0", "12/18/2026 11:09:59 AM"},  // another day: today starts now
        {"not a date", "0", "12/18/2026 11:09:59 AM"},
        {nullptr, "0", "12/18/2026 11:09:59 AM"},
    };
    for (const Case& c : cases) {
        store().DeleteAll();
        if (c.firstOpen) store().SetString("TodayFirstOpenTime", c.firstOpen);
        SetLocalNow({2026, 12, 18, 11, 9, 59});
        Restart<TimeMgr>();
        // Last takes the event of this round's restart, whatever earlier rounds have logged.
        const auto* event = analytics().Last("OpenGameIntervalHour");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->params, (engine::IAnalyticsService::Params{{"hours", c.hours}}))
            << (c.firstOpen ? c.firstOpen : "(none)");
        EXPECT_EQ(store().GetString("TodayFirstOpenTime"), c.firstOpenAfter);
    }
}

// The flag picks the unit: true gives seconds, false milliseconds. The static overload starts from
// a local DateTime and must arrive at the same UTC value in whatever time zone the test runs.
TEST_F(TimeMgrTest, TimeStampsAndTexts) {
    system().utcNow = 1'700'000'000;
    const TimeMgr& time = TimeMgr::Instance();
    EXPECT_EQ(time.GetTimeStamp(true), 1'700'000'000);
    EXPECT_EQ(time.GetTimeStamp(false), 1'700'000'000'000);
    EXPECT_EQ(TimeMgr::GetTimeStamp(time.Now(), true), 1'700'000'000);
    EXPECT_EQ(TimeMgr::GetTimeStamp(time.Now(), false), 1'700'000'000'000);
    // The local text of a fixed UTC second depends on the time zone, so it is compared with Now()
    // here. A literal is possible once the local time itself has been set.
    EXPECT_EQ(time.GetTimeDesc(), time.Now().ToText());
    SetLocalNow({2026, 12, 18, 15, 4, 5});
    EXPECT_EQ(time.GetTimeDesc(), "12/18/2026 3:04:05 PM");
    EXPECT_EQ(time.Today(), (DateTime{2026, 12, 18}));
}

}  // namespace
