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
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/LangProxy.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/WindowRegistration.h"
#include "support/RestartManager.h"
#include "support/TestAssets.h"

namespace economy::test {
namespace {

using framework::CurrencyMgr;
using framework::LocalSave;
using framework::SendType;

constexpr int64_t kOffDay = 24 * 3600;

// Every OfflineTimeGain, with its seconds.
struct ClockOffTimes {
    void Listen() {
        seconds.clear();
        framework::Send::RegisterMsg(SendType::OfflineTimeGain, framework::Handler(this, &ClockOffTimes::On));
    }
    void On(const framework::MsgArgs& args) { seconds.push_back(args.Long(0)); }
    std::vector<int64_t> seconds;
};

// The offline offer under a device clock moved back and forth while the player is away. Two
// worlds earn 2 000 and 500 a second, so one offer is 250 000 whatever the absence.
//
// The offer is a fixed 100 s of income, gated on an absence of five minutes by the device clock.
// A clock set back measures a negative absence: nothing is offered and the earlier reading
// becomes the time of leaving. So a clock put forward again can bring at most the one fixed offer
// of that return, never a sum that grows with the jump.
class ClockOfflineTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Resources::Instance().SetRoot(tornado::test::kGameAssets);
        engine::RegisterBuiltInComponents();
        framework::LangProxy::RegisterType();
        framework::RegisterWindowComponents();
        StandardTables();
        StartWorlds();
        World(1000).FloorsPerSecondIncome = 2000;
        World(1001).FloorsPerSecondIncome = 500;
        offTimes.Listen();
    }

    static int64_t& Clock() { return engine::Services::Instance().QuietSystemService().utcNow; }
    static OfflineMgr& Offline() { return OfflineMgr::Instance(); }
    static bool WindowOpen() { return framework::WindowMgr::Instance().IsWindowOpen(OfflineWindow::kName); }
    static OfflineWindow& Window() { return *OfflineWindow::Instance(); }
    static double Gold() { return CurrencyMgr::Instance().Gold(); }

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

    ClockOffTimes offTimes;
};

TEST_F(ClockOfflineTest, EachReturnPaysAtMostTheOneFixedOffer) {
    struct Case {
        const char* name;
        std::vector<int64_t> moves;  // one leave and return each
        std::vector<bool> offered;
    };
    const Case cases[] = {
        {"an hour back", {-3600}, {false}},
        {"a day back, then a day forward", {-kOffDay, kOffDay}, {false, true}},
        {"a day back, then four minutes forward", {-kOffDay, 240}, {false, false}},
        {"back and forth across midnight", {-120, 120, -120, 600}, {false, false, false, true}},
        {"a year forward", {365 * kOffDay}, {true}},
        {"a century forward, then back", {36500 * kOffDay, -36500 * kOffDay}, {true, false}},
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
TEST_F(ClockOfflineTest, StampsAtTheEndsOfTheirRangeNeitherOverflowNorPayTwice) {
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
TEST_F(ClockOfflineTest, AnyIncomeLeavesAFiniteBalanceInTheSave) {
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
