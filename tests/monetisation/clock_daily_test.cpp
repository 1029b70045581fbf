#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonetisationFixture.h"
#include "framework/managers/TimeMgr.h"
#include "framework/save/DateTime.h"
#include "framework/save/LocalSave.h"
#include "support/RestartManager.h"

namespace monetisation::test {
namespace {

using economy::test::MsgRecorder;
using framework::DateTime;
using framework::SendType;
using framework::TimeMgr;

// One setting of the device clock and what the daily counters must show after it.
struct ClockDayStep {
    DateTime local;
    int dayChanges;  // counted since the first start
};

// How the game meets the new clock reading: a minute of play, or the next start.
enum class ClockDayMeeting { Play, Restart };

// The daily counters of the rationed videos (the spin wheel's and research's free levels) under a
// device clock that the player moves back and forth across local midnight.
class ClockDailyTest : public MonetisationTest {
protected:
    void SetUp() override {
        MonetisationTest::SetUp();
        seen = {};
        seen.Listen({SendType::DayGoby, SendType::RewadPlusCountChange});
    }

    static void SetLocalNow(const DateTime& local) { Clock() = local.ToUtcSeconds(); }
    // The start-up order of the game: the counters listen before the clock checks the day.
    static void StartAll() {
        Start();
        engine::test::RestartManager<TimeMgr>();
    }
    static void Meet(ClockDayMeeting meeting) {
        if (meeting == ClockDayMeeting::Play) {
            TimeMgr::Instance().Update(60.0f);
            return;
        }
        engine::test::RestartManager<NotAdsMgr>();
        engine::test::RestartManager<TimeMgr>();
    }
    // One spin and one free research level, through the advert facade as the windows ask.
    static void WatchBoth() {
        MyAdManager::ShowRewardAD(AdType::Spin, [] {});
        MyAdManager::ShowRewardAD(AdType::UpgradeResearch, [] {});
    }
    static int Watched(AdType type) { return NotAds().GetRewardPlusCount(type); }

    // Runs the steps from a fresh save, watching one video of each kind after every step.
    void Run(const std::vector<ClockDayStep>& steps, ClockDayMeeting meeting) {
        SetLocalNow(steps.front().local);
        StartAll();
        int expected = 0;
        int changes = 0;
        for (const ClockDayStep& step : steps) {
            SCOPED_TRACE(step.local.ToText());
            if (&step != &steps.front()) {
                SetLocalNow(step.local);
                Meet(meeting);
            }
            if (step.dayChanges != changes) expected = 0;
            changes = step.dayChanges;
            EXPECT_EQ(seen.Count(SendType::DayGoby), static_cast<size_t>(step.dayChanges));
            EXPECT_EQ(seen.Count(SendType::RewadPlusCountChange), static_cast<size_t>(step.dayChanges));
            EXPECT_EQ(Watched(AdType::Spin), expected);
            EXPECT_EQ(Watched(AdType::UpgradeResearch), expected);
            WatchBoth();
            ++expected;
        }
    }

    MsgRecorder seen;
};

// Dates around 12/18/2026: the counters start again once per new day, never when the clock goes
// back and comes again to a day already counted, and a day seen early is not counted again when
// it really comes.
TEST_F(ClockDailyTest, EachNewDayStartsTheCountersOnceWhateverTheClockDoes) {
    struct Case {
        const char* name;
        std::vector<ClockDayStep> steps;
    };
    const Case cases[] = {
        {"back and forth across midnight",
         {{{2026, 12, 18, 23, 58, 0}, 0},
          {{2026, 12, 19, 0, 1, 0}, 1},
          {{2026, 12, 18, 23, 59, 0}, 1},
          {{2026, 12, 19, 0, 2, 0}, 1},
          {{2026, 12, 18, 23, 57, 0}, 1},
          {{2026, 12, 19, 23, 59, 0}, 1},
          {{2026, 12, 20, 0, 0, 30}, 2}}},
        {"a day back, then forward again",
         {{{2026, 12, 18, 12, 0, 0}, 0},
          {{2026, 12, 17, 12, 0, 0}, 0},
          {{2026, 12, 18, 12, 0, 0}, 0},
          {{2026, 12, 19, 12, 0, 0}, 1},
          {{2026, 12, 17, 8, 0, 0}, 1},
          {{2026, 12, 19, 20, 0, 0}, 1},
          {{2026, 12, 20, 6, 0, 0}, 2}}},
        {"a week ahead, then put right",
         {{{2026, 12, 18, 12, 0, 0}, 0},
          {{2026, 12, 25, 12, 0, 0}, 1},
          {{2026, 12, 18, 12, 5, 0}, 1},
          {{2026, 12, 21, 9, 0, 0}, 1},
          {{2026, 12, 25, 23, 59, 0}, 1},
          {{2026, 12, 26, 0, 0, 1}, 2}}},
        {"across the year's end",
         {{{2026, 12, 31, 23, 59, 0}, 0},
          {{2027, 1, 1, 0, 0, 1}, 1},
          {{2026, 12, 31, 23, 0, 0}, 1},
          {{2027, 1, 2, 0, 0, 0}, 2}}},
    };
    for (ClockDayMeeting meeting : {ClockDayMeeting::Play, ClockDayMeeting::Restart}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (meeting == ClockDayMeeting::Play ? ", in play" : ", at starts"));
            engine::SingletonRegistry::ResetAll();
            SetUp();
            Run(c.steps, meeting);
        }
    }
}

// Ten spins used up today stay used up: the clock turned back to yesterday and forward again
// gives none back; only the next day does.
TEST_F(ClockDailyTest, AnExhaustedDayStaysExhaustedUntilTheNextDay) {
    SetLocalNow({2026, 12, 18, 22, 0, 0});
    StartAll();
    for (int video = 0; video < NotAdsMgr::MaxRewardPlusCount; ++video) WatchBoth();
    ASSERT_TRUE(NotAds().IsMaxRewardPlusCount(AdType::Spin));

    const DateTime moves[] = {{2026, 12, 17, 22, 0, 0}, {2026, 12, 18, 23, 0, 0}, {2026, 11, 18, 1, 0, 0},
                              {2026, 12, 18, 23, 59, 59}};
    for (const DateTime& local : moves) {
        SCOPED_TRACE(local.ToText());
        SetLocalNow(local);
        Meet(ClockDayMeeting::Play);
        Meet(ClockDayMeeting::Restart);
        EXPECT_TRUE(NotAds().IsMaxRewardPlusCount(AdType::Spin));
        EXPECT_EQ(NotAds().GetRemainRemoveADTime(AdType::UpgradeResearch), 0);
        int paid = 0;
        MyAdManager::ShowRewardAD(AdType::Spin, [&] { ++paid; });
        EXPECT_EQ(paid, 0);
        EXPECT_EQ(TipText(), "Waiting to refresh!");
        CloseTip();
    }
    SetLocalNow({2026, 12, 19, 0, 0, 1});
    Meet(ClockDayMeeting::Play);
    EXPECT_EQ(NotAds().GetRemainRemoveADTime(AdType::Spin), NotAdsMgr::MaxRewardPlusCount);
    EXPECT_EQ(NotAds().GetRemainRemoveADTime(AdType::UpgradeResearch), NotAdsMgr::MaxRewardPlusCount);
    EXPECT_EQ(seen.Count(SendType::DayGoby), 1u);
    EXPECT_EQ(framework::LocalSave::GetString("LAST_DATE_TIME"), "12/19/2026 12:00:00 AM");
}

}  // namespace
}  // namespace monetisation::test
