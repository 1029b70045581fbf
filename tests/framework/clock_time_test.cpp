#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/TimeMgr.h"
#include "framework/save/DateTime.h"
#include "support/FreshEngineTest.h"
#include "support/RestartManager.h"

namespace {

using framework::DateTime;
using framework::TimeMgr;

// How often the day changed, as the bus announced it.
struct ClockDayCounter {
    void Listen() {
        framework::Send::RegisterMsg(framework::SendType::DayGoby, framework::Handler(this, &ClockDayCounter::On));
    }
    void On(const framework::MsgArgs&) { ++changes; }
    int changes = 0;
};

// The device clock set by hand, as a player may set it, under the game's own clock manager.
class ClockTimeTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        days = std::make_unique<ClockDayCounter>();
        days->Listen();
    }
    void TearDown() override {
        FreshEngineTest::TearDown();
        days.reset();
    }

    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
    static int64_t& Clock() { return engine::Services::Instance().QuietSystemService().utcNow; }
    static engine::QuietAnalytics& Analytics() { return engine::Services::Instance().QuietAnalyticsService(); }
    static void SetLocalNow(const DateTime& local) { Clock() = local.ToUtcSeconds(); }
    static TimeMgr& Start() { return engine::test::RestartManager<TimeMgr>(); }
    static std::string ReportedHours() {
        const auto* event = Analytics().Last("OpenGameIntervalHour");
        return event && !event->params.empty() ? event->params.front().second : std::string("(none)");
    }

    std::unique_ptr<ClockDayCounter> days;
};

// A frame time that is no number, or runs backwards, must not stick in the sums: the minutes and
// the day check go on with the next good frames.
TEST_F(ClockTimeTest, ABadFrameTimeNeitherStopsTheMinutesNorTheDayCheck) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -5.0f};
    for (float frame : bad) {
        SCOPED_TRACE(frame);
        engine::SingletonRegistry::ResetAll();
        SetUp();
        SetLocalNow({2026, 12, 18, 23, 59, 30});
        TimeMgr& time = Start();
        time.Update(frame);
        Clock() += 60;
        for (int second = 0; second < 60; ++second) time.Update(1.0f);
        EXPECT_EQ(time.CountMinute(), 1);
        EXPECT_EQ(days->changes, 1);
        EXPECT_EQ(Store().GetString("LAST_DATE_TIME"), "12/19/2026 12:00:00 AM");
    }
}

// The hours since today's first start are never negative: a start with the clock turned back
// below that first start becomes the first start of today.
TEST_F(ClockTimeTest, TheOpeningReportNeverCountsNegativeHours) {
    struct Step {
        DateTime now;
        const char* hours;
        const char* firstOpen;
    };
    const Step steps[] = {
        {{2026, 12, 18, 9, 0, 0}, "0", "12/18/2026 9:00:00 AM"},
        {{2026, 12, 18, 11, 30, 0}, "2", "12/18/2026 9:00:00 AM"},
        {{2026, 12, 18, 7, 0, 0}, "0", "12/18/2026 7:00:00 AM"},  // turned back below the first start
        {{2026, 12, 18, 10, 0, 0}, "3", "12/18/2026 7:00:00 AM"},
        {{2026, 12, 17, 23, 0, 0}, "0", "12/17/2026 11:00:00 PM"},  // back a day: that day's first start
        {{2026, 12, 18, 1, 0, 0}, "0", "12/18/2026 1:00:00 AM"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now.ToText());
        SetLocalNow(step.now);
        Start();
        EXPECT_EQ(ReportedHours(), step.hours);
        EXPECT_EQ(Store().GetString("TodayFirstOpenTime"), step.firstOpen);
    }
}

// Readings far outside any real clock are logged, never crash, and leave the stored day alone
// once the clock reads a real day again.
TEST_F(ClockTimeTest, AClockAtTheEndsOfItsRangeDoesNoHarm) {
    SetLocalNow({2026, 12, 18, 12, 0, 0});
    TimeMgr& time = Start();
    const int64_t real = Clock();
    for (int64_t absurd : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), int64_t{-1}}) {
        SCOPED_TRACE(absurd);
        Clock() = absurd;
        time.CheckDayInterval();
        for (int second = 0; second < 61; ++second) time.Update(1.0f);
        EXPECT_EQ(time.GetNexDayIntervalDes().size(), 8u);
        EXPECT_FALSE(time.GetTimeDesc().empty());
        Clock() = real;
        time.CheckDayInterval();
    }
    EXPECT_EQ(days->changes, 0) << "no reading was a later day than the one stored";
    EXPECT_EQ(Store().GetString("LAST_DATE_TIME"), "12/18/2026 12:00:00 AM");
}

}  // namespace
