#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "economy/OfflineMgr.h"
#include "economy/OfflineWindow.h"
#include "engine/BuiltInComponents.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/data/RefUnits.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/LangProxy.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/WindowRegistration.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "support/RestartManager.h"
#include "support/TestAssets.h"

namespace economy::test {
namespace {

using framework::CurrencyMgr;
using framework::LocalSave;
using framework::SendType;

constexpr int64_t kDay = 24 * 3600;

// Every OfflineTimeGain, with its seconds (sent as a 64-bit number).
struct OffTimeRecorder {
    void Listen() {
        seconds.clear();
        framework::Send::RegisterMsg(SendType::OfflineTimeGain, framework::Handler(this, &OffTimeRecorder::On));
    }
    void On(const framework::MsgArgs& args) { seconds.push_back(args.Long(0)); }
    std::vector<int64_t> seconds;
};

// The real window template over two worlds whose floors earn 2 000 and 500 a second: the offer
// is 100 s of both, 250 000, whichever world is current.
class OfflineTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Resources::Instance().SetRoot(tornado::test::kGameAssets);
        engine::RegisterBuiltInComponents();
        framework::LangProxy::RegisterType();
        framework::RegisterWindowComponents();
        StandardTables();
        // The amount suffixes, as the game's units table begins.
        const char* parts[] = {"K", "M"};
        for (int i = 0; i < 2; ++i) {
            framework::RefUnits row;
            row.UnitsID = i;
            row.Part = parts[i];
            framework::RefCache<framework::RefUnits>::Instance().map.Store(i, row);
        }
        StartWorlds();
        World(1000).FloorsPerSecondIncome = 2000;
        World(1001).FloorsPerSecondIncome = 500;
        // Set up again for every case of a table, on a fresh bus.
        recorder.log.clear();
        recorder.Listen({SendType::ShowFlyCoin});
        offTimes.Listen();
    }

    static int64_t& Clock() { return engine::Services::Instance().QuietSystemService().utcNow; }
    static engine::QuietAdverts& Adverts() { return engine::Services::Instance().QuietAdvertService(); }
    static OfflineMgr& Offline() { return OfflineMgr::Instance(); }
    static bool WindowOpen() { return framework::WindowMgr::Instance().IsWindowOpen(OfflineWindow::kName); }
    static OfflineWindow& Window() { return *OfflineWindow::Instance(); }
    static double Gold() { return CurrencyMgr::Instance().Gold(); }
    static std::string TipText() {
        auto* tip = dynamic_cast<framework::ZarvoMsgTipWindow*>(
            framework::WindowMgr::Instance().FindWindow(framework::ZarvoMsgTipWindow::kName));
        return tip && tip->HasOpen() && tip->Title() ? tip->Title()->text : std::string();
    }
    static bool Played(const std::string& sound) {
        for (const auto& played : engine::Services::Instance().QuietAudioService().sounds) {
            if (played.name.find("/" + sound + ".") != std::string::npos) return true;
        }
        return false;
    }

    // The manager started, the player leaves now and is back `away` seconds later.
    static void LeaveAndReturn(int64_t away) {
        if (!Offline().HasInit()) Offline().Init();
        Offline().OnPause(true);
        Clock() += away;
        Offline().OnPause(false);
    }
    // Away for ten minutes: the window offers 250 000.
    void Offer() {
        LeaveAndReturn(600);
        ASSERT_TRUE(WindowOpen());
        ASSERT_DOUBLE_EQ(Window().Reward(), 250000.0);
    }

    // Leaves, the clock moves by `move`, comes back, and takes the single reward when offered.
    // True when it was offered.
    bool AwayWithTheClockMoved(int64_t move) {
        Offline().OnPause(true);
        Clock() += move;
        Offline().OnPause(false);
        const bool offered = WindowOpen();
        if (offered) Window().OnCloseClick();
        return offered;
    }

    OffTimeRecorder offTimes;
    MsgRecorder recorder;
};

// ---- when the reward is offered ---------------------------------------------------------------

TEST_F(OfflineTest, FiveMinutesAwayOfferHundredSecondsOfEveryWorldsIncome) {
    struct Case {
        int64_t away;
        bool offered;
    };
    const Case cases[] = {{299, false}, {300, true}, {3 * kDay, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("away " + std::to_string(c.away) + " s");
        framework::WindowMgr::Instance().CloseWindow(OfflineWindow::kName);
        offTimes.seconds.clear();
        log->Clear();
        LeaveAndReturn(c.away);
        EXPECT_EQ(offTimes.seconds, std::vector<int64_t>{c.away});
        EXPECT_TRUE(log->Contains("OffTime :" + std::to_string(c.away)));
        EXPECT_EQ(WindowOpen(), c.offered);
        if (!c.offered) continue;
        EXPECT_DOUBLE_EQ(Window().Reward(), 250000.0) << "however long the absence";
        ASSERT_NE(Window().TxtCash(), nullptr);
        EXPECT_EQ(Window().TxtCash()->text, "250K");
    }
}

TEST_F(OfflineTest, WithoutIncomeNothingIsOffered) {
    World(1000).FloorsPerSecondIncome = 0;
    World(1001).FloorsPerSecondIncome = 0;
    LeaveAndReturn(3 * kDay);
    EXPECT_EQ(offTimes.seconds, std::vector<int64_t>{3 * kDay});
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(framework::WindowMgr::Instance().FindWindow(OfflineWindow::kName), nullptr) << "not even loaded";
}

TEST_F(OfflineTest, TheTimeOfLeavingIsStoredAsDecimalTextAndReadAtStartUp) {
    Offline().OnPause(true);
    EXPECT_FALSE(LocalSave::HasKey(OfflineMgr::OFFLINE_DATE_KEY)) << "nothing before start-up";

    LocalSave::SetString(OfflineMgr::OFFLINE_DATE_KEY, std::to_string(Clock() - 600));
    Offline().Init();
    EXPECT_EQ(Offline().OfflineDate(), Clock() - 600);
    // A cold start: the stored time was the last leave of the previous run.
    Offline().OnPause(false);
    EXPECT_EQ(offTimes.seconds, std::vector<int64_t>{600});
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(LocalSave::GetString(OfflineMgr::OFFLINE_DATE_KEY), std::to_string(Clock())) << "the return is stored";

    Clock() += 5;
    Offline().OnPause(true);
    EXPECT_EQ(LocalSave::GetString(OfflineMgr::OFFLINE_DATE_KEY), std::to_string(Clock()));
}

// A first run, a damaged save and a stamp below zero all mean: never left.
TEST_F(OfflineTest, AMissingOrUnreadableTimeStampMeansNoAbsence) {
    for (const char* stored : {"", "yesterday", "12.5", "-5"}) {
        SCOPED_TRACE(std::string("stored '") + stored + "'");
        engine::SingletonRegistry::ResetAll();
        SetUp();
        if (*stored) LocalSave::SetString(OfflineMgr::OFFLINE_DATE_KEY, stored);
        Offline().Init();
        Clock() += 3 * kDay;
        Offline().OnPause(false);
        EXPECT_EQ(offTimes.seconds, std::vector<int64_t>{0});
        EXPECT_FALSE(WindowOpen());
        EXPECT_EQ(LocalSave::GetLong(OfflineMgr::OFFLINE_DATE_KEY), Clock());
    }
}

// Back with the clock behind the time of leaving: nothing, and putting the clock right before
// the next "back" does not turn the same return into a reward.
TEST_F(OfflineTest, AClockSetBackPaysNothingNowOrLater) {
    const int64_t left = Clock();
    LeaveAndReturn(-kDay);
    EXPECT_TRUE(log->Contains("OffTime :" + std::to_string(-kDay)));
    EXPECT_EQ(offTimes.seconds, std::vector<int64_t>{0}) << "no negative absence is announced";
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(Offline().OfflineDate(), left - kDay) << "the stamp from the future is replaced";

    Clock() = left + 600;
    Offline().OnPause(false);
    EXPECT_EQ(offTimes.seconds, (std::vector<int64_t>{0, 0}));
    EXPECT_FALSE(WindowOpen());
    EXPECT_DOUBLE_EQ(Gold(), 0.0);

    // The next real absence counts again.
    LeaveAndReturn(600);
    EXPECT_EQ(offTimes.seconds.back(), 600);
    EXPECT_TRUE(WindowOpen());
}

TEST_F(OfflineTest, ASecondBackWithoutLeavingOffersNothingMore) {
    Offer();
    Window().OnCloseClick();
    Offline().OnPause(false);
    EXPECT_EQ(offTimes.seconds, (std::vector<int64_t>{600, 0}));
    EXPECT_FALSE(WindowOpen());
    EXPECT_DOUBLE_EQ(Gold(), 250000.0);
}

// ---- what the player chooses ------------------------------------------------------------------

TEST_F(OfflineTest, EachChoicePaysItsMultipleOnceAndCloses) {
    struct Case {
        const char* name;
        engine::ui::Button* (OfflineWindow::*button)() const;
        double diamondsBefore;
        double gold;
        double diamondsAfter;
        size_t videos;
    };
    const Case cases[] = {
        {"close", &OfflineWindow::BtnClose, 0, 250000, 0, 0},
        {"video", &OfflineWindow::BtnAD, 0, 500000, 0, 1},
        {"diamonds", &OfflineWindow::BtnDiamond, 60, 750000, 10, 0},
        {"exactly enough diamonds", &OfflineWindow::BtnDiamond, 50, 750000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SingletonRegistry::ResetAll();
        SetUp();
        CurrencyMgr::Instance().SetDiamond(c.diamondsBefore);
        Offer();
        engine::ui::Button* button = (Window().*c.button)();
        ASSERT_NE(button, nullptr) << "the template has the button";
        EXPECT_TRUE(button->Click());
        EXPECT_DOUBLE_EQ(Gold(), c.gold);
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), c.diamondsAfter);
        EXPECT_FALSE(WindowOpen());
        EXPECT_EQ(Adverts().placements, std::vector<std::string>(c.videos, "OfflineReward"));
        ASSERT_EQ(recorder.Count(SendType::ShowFlyCoin), 1u);
        EXPECT_EQ(recorder.Last(SendType::ShowFlyCoin)->numbers, (std::vector<double>{0, 10})) << "ten gold coins";
        EXPECT_TRUE(Played("UP"));
        EXPECT_TRUE(Played("click"));

        // A late video or a second tap pays nothing more.
        Window().SuccessAD();
        Window().OnDiamondClick();
        EXPECT_DOUBLE_EQ(Gold(), c.gold);
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), c.diamondsAfter);
    }
}

TEST_F(OfflineTest, TooFewDiamondsOrNoVideoLeaveTheOfferOpen) {
    CurrencyMgr::Instance().SetDiamond(49);
    Offer();
    EXPECT_TRUE(Window().BtnDiamond()->Click());
    EXPECT_EQ(TipText(), "Not much diamonds");
    EXPECT_TRUE(WindowOpen());
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 49.0);

    Adverts().rewardedReady = false;
    EXPECT_TRUE(Window().BtnAD()->Click());
    EXPECT_EQ(TipText(), "No Ad Ready!");
    EXPECT_TRUE(WindowOpen());

    // An unfinished video pays nothing either, and the offer stays.
    Adverts().rewardedReady = true;
    Adverts().rewardResult = false;
    EXPECT_TRUE(Window().BtnAD()->Click());
    EXPECT_TRUE(WindowOpen());
    EXPECT_DOUBLE_EQ(Gold(), 0.0);
    EXPECT_EQ(recorder.Count(SendType::ShowFlyCoin), 0u);
}

// Closed without a choice (another screen closing every window of its group): the single
// reward, and the buttons of the closed window do nothing.
TEST_F(OfflineTest, AnyOtherCloseStillPaysTheSingleReward) {
    Offer();
    engine::ui::Button* diamonds = Window().BtnDiamond();
    framework::WindowMgr::Instance().CloseGroupWindow(0);
    EXPECT_FALSE(WindowOpen());
    EXPECT_DOUBLE_EQ(Gold(), 250000.0);
    CurrencyMgr::Instance().SetDiamond(100);
    diamonds->Click();
    EXPECT_DOUBLE_EQ(Gold(), 250000.0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 100.0);

    // Offered again after the next absence, with fresh buttons.
    LeaveAndReturn(600);
    EXPECT_TRUE(Window().BtnClose()->Click());
    EXPECT_DOUBLE_EQ(Gold(), 500000.0);
}

// ---- the device clock moved while the player is away --------------------------------------------

// The offer is a fixed 100 s of income, gated on an absence of five minutes by the device clock.
// A clock set back measures a negative absence: nothing is offered and the earlier reading
// becomes the time of leaving. So a clock put forward again can bring at most the one fixed offer
// of that return, never a sum that grows with the jump.
TEST_F(OfflineTest, EachReturnPaysAtMostTheOneFixedOffer) {
    struct Case {
        const char* name;
        std::vector<int64_t> moves;  // one leave and return each
        std::vector<bool> offered;
    };
    const Case cases[] = {
        {"an hour back", {-3600}, {false}},
        {"a day back, then a day forward", {-kDay, kDay}, {false, true}},
        {"a day back, then four minutes forward", {-kDay, 240}, {false, false}},
        {"back and forth across midnight", {-120, 120, -120, 600}, {false, false, false, true}},
        {"a year forward", {365 * kDay}, {true}},
        {"a century forward, then back", {36500 * kDay, -36500 * kDay}, {true, false}},
        {"forward, back, forward", {600, -600, 600}, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SingletonRegistry::ResetAll();
        SetUp();
        Offline().Init();
        int offers = 0;
        for (size_t i = 0; i < c.moves.size(); ++i) {
            SCOPED_TRACE("move " + std::to_string(c.moves[i]));
            const bool offered = AwayWithTheClockMoved(c.moves[i]);
            EXPECT_EQ(offered, c.offered[i]);
            offers += offered ? 1 : 0;
            EXPECT_EQ(Offline().OfflineDate(), Clock()) << "the return is the new time of leaving";
            ASSERT_EQ(offTimes.seconds.size(), i + 1);
            EXPECT_GE(offTimes.seconds.back(), 0) << "no negative absence is announced";
        }
        EXPECT_DOUBLE_EQ(Gold(), 250000.0 * offers) << "the same fixed offer, however far the clock went";
        // Back again without leaving: nothing more for the same absence.
        Offline().OnPause(false);
        EXPECT_FALSE(WindowOpen());
        EXPECT_EQ(offTimes.seconds.back(), 0);
    }
}

// Time stamps at the ends of the 64-bit range, from a damaged save or a clock set absurdly far:
// the absence is held at the range's ends instead of overflowing into its opposite.
TEST_F(OfflineTest, StampsAtTheEndsOfTheirRangeNeitherOverflowNorPayTwice) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t stored;
        int64_t clock;
        int64_t announced;
        bool offered;
    };
    const Case cases[] = {
        {1, kMax, kMax - 1, true},
        {kMax, kMin, 0, false},  // -(2^64 - 1) seconds: held at the lowest, so no offer
        {kMax, 1, 0, false},
        {100, kMin, 0, false},
        {kMax - 1, kMax, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " left, back at " + std::to_string(c.clock));
        engine::SingletonRegistry::ResetAll();
        SetUp();
        LocalSave::SetLong(OfflineMgr::OFFLINE_DATE_KEY, c.stored);
        Offline().Init();
        Clock() = c.clock;
        Offline().OnPause(false);
        EXPECT_EQ(offTimes.seconds, std::vector<int64_t>{c.announced});
        EXPECT_EQ(WindowOpen(), c.offered);
        if (c.offered) {
            EXPECT_DOUBLE_EQ(Window().Reward(), 250000.0);
            Window().OnCloseClick();
        }
        Offline().OnPause(false);
        EXPECT_FALSE(WindowOpen());
        EXPECT_DOUBLE_EQ(Gold(), c.offered ? 250000.0 : 0.0);
    }
}

// Whatever the income has grown to, the offer and every choice leave a finite balance in the
// save: an income beyond the range offers the most a balance holds, one that is no number offers
// nothing.
TEST_F(OfflineTest, AnyIncomeLeavesAFiniteBalanceInTheSave) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kMaxDouble = std::numeric_limits<double>::max();
    constexpr double kCap = CurrencyMgr::GOLD_MAX;
    struct Case {
        const char* name;
        double income;  // world 1000's, per second; world 1001 earns nothing
        engine::ui::Button* (OfflineWindow::*button)() const;
        bool offered;
        double offer;
        double gold;
    };
    const Case cases[] = {
        {"1e305 a second, collected", 1e305, &OfflineWindow::BtnClose, true, 1e307, 1e307},
        {"1e306 a second, tripled", 1e306, &OfflineWindow::BtnDiamond, true, 1e308, kCap},
        {"the largest double, doubled", kMaxDouble, &OfflineWindow::BtnAD, true, kCap, kCap},
        {"infinite", kInf, &OfflineWindow::BtnClose, true, kCap, kCap},
        {"no number", std::nan(""), &OfflineWindow::BtnClose, false, 0, 0},
        {"minus infinity", -kInf, &OfflineWindow::BtnClose, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SingletonRegistry::ResetAll();
        SetUp();
        CurrencyMgr::Instance().SetDiamond(50);
        World(1000).FloorsPerSecondIncome = c.income;
        World(1001).FloorsPerSecondIncome = 0;
        Offline().Init();
        Offline().OnPause(true);
        Clock() += 600;
        Offline().OnPause(false);
        ASSERT_EQ(WindowOpen(), c.offered);
        if (c.offered) {
            EXPECT_DOUBLE_EQ(Window().Reward(), c.offer);
            EXPECT_EQ(Window().TxtCash()->text.find("nfinit"), std::string::npos) << Window().TxtCash()->text;
            EXPECT_TRUE((Window().*c.button)()->Click());
        }
        EXPECT_DOUBLE_EQ(Gold(), c.gold);
        const std::string stored = LocalSave::GetString(CurrencyMgr::GOLD_KEY, "0");
        EXPECT_TRUE(std::isfinite(std::strtod(stored.c_str(), nullptr))) << stored;
        EXPECT_DOUBLE_EQ(engine::test::RestartManager<CurrencyMgr>().Gold(), c.gold) << "read back as saved";
    }
}

}  // namespace
}  // namespace economy::test
