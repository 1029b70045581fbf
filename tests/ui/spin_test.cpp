/*
 * Tests the lucky wheel in three stages: the weighted draw, the turning of the wheel and the
 * payment of the prize. Each test writes its own spin table, has SpinMgr read it and then opens
 * the window, often with a table that can give just one row so that the outcome is known in
 * advance. A tap on spin shows a rewarded video, its success starts a turn of about three seconds,
 * and the prize is paid when the wheel stops. Tests therefore run a little over three seconds
 * before they look at the result, and less to look into the turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UiScreensFixture.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "framework/data/RefSpin.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"
#include "monetisation/NotAdsMgr.h"
#include "ui/spin/SpinMgr.h"
#include "ui/spin/SpinWindow.h"

namespace {

using framework::RewardType;
using monetisation::AdType;
using monetisation::NotAdsMgr;
using ui::SpinMgr;
using ui::SpinWindow;

struct SpinRow {
    int index;
    RewardType type;
    // For gold this is a number of seconds of income, for diamonds the amount itself.
    int value;
    int probability;
};

// The spin window over the game's layout, with a spin table written in each test.
class SpinTest : public ui::test::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        // A fixed seed makes the draws the same in each run. Both balances are set to 0 further
        // down, so tests can compare them directly with the prize.
        engine::Random::Instance().Seed(5);
        StartWorlds();
        monetisation::MyAdManager::Init();
        NotAdsMgr::Instance().Init();
        Currency().SetGold(0);
        Currency().SetDiamond(0);
    }

    // Replaces the whole table, then has SpinMgr take it in; without Init the manager would keep
    // working with the earlier rows. The tests call it before they open the window.
    static void Table(const std::vector<SpinRow>& rows) {
        auto& map = framework::RefCache<framework::RefSpin>::Instance().map;
        map = {};
        for (const SpinRow& r : rows) {
            framework::RefSpin row;
            row.Index = r.index;
            row.RewardType = r.type;
            row.Value = r.value;
            row.Probability = r.probability;
            map.Store(r.index, row);
        }
        SpinMgr::Instance().Init();
    }
    // Eight segments; only `drawn` can be drawn.
    static void EightSegmentsDrawing(int drawn, RewardType drawnType = RewardType::Coin, int value = 100) {
        std::vector<SpinRow> rows;
        for (int index = 1; index <= 8; ++index) {
            // The drawn row gets weight 1 and the other seven weight 0, so the total is 1. With
            // row 4 drawn the running weight goes 0, 0, 0, 1, and a draw of 1 first reaches it at
            // row 4. The others alternate between gold and diamonds.
            rows.push_back(index == drawn ? SpinRow{index, drawnType, value, 1}
                                          : SpinRow{index, index % 2 ? RewardType::Coin : RewardType::Diamond, 5, 0});
        }
        Table(rows);
    }
    // Floor 1 bought at `level`, with the income refreshed.
    static double IncomeAtLevel(int level) {
        SetFloor(1, level);
        Floor(1000, 1).GetSpeed();
        Worlds().RefreshProfit();
        return Worlds().FactorysPerSecondIncome();
    }

    static SpinWindow& Open() {
        Windows().OpenWindow<SpinWindow>();
        Run(0.5f);
        return *SpinWindow::Instance();
    }
    // The angle is returned as it stands and may lie outside one turn, so tests compare it through
    // Turned or std::remainder.
    static float WheelZ() { return SpinWindow::Instance()->SpinParent()->LocalEulerAngles().z; }
    // An angle in [0, 360).
    static float Turned(float degrees) {
        // fmod keeps the sign of its first argument, so negative angles need a turn added: -45
        // becomes 315 and -200 becomes 160, while 1090 becomes 10.
        const float a = std::fmod(degrees, 360.0f);
        return a < 0 ? a + 360.0f : a;
    }
    static std::string TipText() {
        framework::ZarvoMsgTipWindow* tip = framework::ZarvoMsgTipWindow::Instance();
        return Windows().IsWindowOpen(framework::ZarvoMsgTipWindow::kName) && tip ? TextOf(tip->Title()) : std::string();
    }
    static engine::QuietAdverts& Adverts() { return engine::Services::Instance().QuietAdvertService(); }
    // Looks for a part of the message in the captured entries, whatever their level.
    bool Logged(const std::string& part) const {
        for (const auto& entry : log->Entries()) {
            if (entry.message.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

// --- the draw -------------------------------------------------------------------------------

TEST_F(SpinTest, EachDrawLandsOnTheFirstRowWhoseRunningWeightReachesIt) {
    Table({{1, RewardType::Coin, 10, 1}, {2, RewardType::Diamond, 5, 1}, {3, RewardType::Coin, 60, 2}});
    ASSERT_EQ(SpinMgr::Instance().TotalProbability(), 4);
    // The weights 1, 1 and 2 add up to 1, 2 and 4, so 1 gives row 1, 2 gives row 2, and 3 and 4
    // both give row 3. Draws start at 1; the leading 0 just fills the unused place in the array.
    const int expected[] = {0, 1, 2, 3, 3};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(SpinMgr::Instance().IndexAt(r), expected[r]) << "r = " << r;
    // Random draws are checked for range alone, not for how often each row comes up.
    for (int i = 0; i < 50; ++i) {
        const int drawn = SpinMgr::Instance().GetSpinIndex();
        EXPECT_TRUE(drawn >= 1 && drawn <= 3) << drawn;
    }
}

TEST_F(SpinTest, ABrokenTableIsLoggedAndNeverPaysFromABadRow) {
    struct Case {
        const char* what;
        std::vector<SpinRow> rows;
        int total;
        std::vector<int> drawable;  // every index a draw may give
        const char* logged;
    };
    // A negative weight counts as 0, so -5 and 2 make a total of 2, not -3. A row with an unknown
    // reward is dropped together with its weight, leaving 1 of 3 + 1. When the total is 0 the draw
    // gives index 0, which stands for no row.
    const Case cases[] = {
        {"empty", {}, 0, {0}, "no row"},
        {"weights adding up to 0", {{1, RewardType::Coin, 10, 0}, {2, RewardType::Diamond, 5, 0}}, 0, {0}, "no row"},
        {"a negative weight", {{1, RewardType::Coin, 10, -5}, {2, RewardType::Diamond, 5, 2}}, 2, {2},
         "negative Probability"},
        {"an unknown reward", {{1, static_cast<RewardType>(7), 10, 3}, {2, RewardType::Diamond, 5, 1}}, 1, {2},
         "unknown RewardType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The complaints are logged while the table is taken in, so the log must be emptied before
        // that and not after.
        log->Clear();
        Table(c.rows);
        EXPECT_EQ(SpinMgr::Instance().TotalProbability(), c.total);
        EXPECT_TRUE(Logged(c.logged));
        for (int i = 0; i < 20; ++i) {
            const int drawn = SpinMgr::Instance().GetSpinIndex();
            EXPECT_NE(std::find(c.drawable.begin(), c.drawable.end(), drawn), c.drawable.end()) << drawn;
        }
    }
    // Looks at the table left by the last case, so the unknown reward has to stay last in the
    // list: one of its two rows remains.
    EXPECT_EQ(SpinMgr::Instance().InfoList().size(), 1u) << "the row of an unknown reward is left off the wheel";
}

TEST_F(SpinTest, ATableWithNothingToDrawCostsNoVideoAndTurnsNoWheel) {
    // Weights of 0 and -1 leave a total of 0. The tap must find this out before it shows a video,
    // or the player would watch one for nothing.
    Table({{1, RewardType::Coin, 10, 0}, {2, RewardType::Diamond, 5, -1}});
    SpinWindow& window = Open();
    window.BtnSpin()->Click();
    // Longer than a whole turn, so a wheel started by mistake would have moved and paid by now.
    Run(3.5f);
    EXPECT_EQ(Adverts().rewardedShows, 0);
    EXPECT_FALSE(window.Spinning());
    EXPECT_NEAR(WheelZ(), 0, 1e-3);
    EXPECT_DOUBLE_EQ(Currency().Gold(), 0);
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 0);
}

// --- the wheel ------------------------------------------------------------------------------

TEST_F(SpinTest, EightSegmentsSitEveryMinus45DegreesWithTheirPrizes) {
    const double income = IncomeAtLevel(1);
    ASSERT_GT(income, 0);
    Table({{1, RewardType::Coin, 120, 1}, {2, RewardType::Diamond, 5, 1}, {3, RewardType::Coin, 300, 1},
           {4, RewardType::Diamond, 10, 1}, {5, RewardType::Coin, 600, 1}, {6, RewardType::Diamond, 20, 1},
           {7, RewardType::Coin, 1200, 1}, {8, RewardType::Diamond, 50, 1}});
    SpinWindow& window = Open();
    ASSERT_EQ(window.Views().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const ui::SpinView& view = window.Views()[i];
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(view.Angle(), -45.0f * static_cast<float>(i));
        // Both sides are brought into [0, 360), because the same position may be given as -45 or
        // as 315.
        EXPECT_NEAR(Turned(view.ItemGO()->LocalEulerAngles().z), Turned(-45.0f * static_cast<float>(i)), 1e-3);
        const bool coin = i % 2 == 0;
        EXPECT_EQ(view.ImgIcon()->sprite, coin ? "money5" : "diamond_11");
        // Gold is shown as what it is worth at the present income: a value of 120 appears as 120
        // seconds of it. Diamonds are shown as the plain number.
        const std::string shown = coin ? framework::ToolMgr::ACNum(view.Info()->refSpin.Value * income, false, 3)
                                       : std::to_string(view.Info()->refSpin.Value);
        EXPECT_EQ(TextOf(view.TxtCount()), shown);
    }
}

TEST_F(SpinTest, TheDrawnFourthSegmentStopsUnderThePointerFromAnyStart) {
    EightSegmentsDrawing(4);
    SpinWindow& window = Open();
    // The fourth segment has index 3, so it sits at 3 * -45 = -135 degrees, and the wheel must
    // stop at +135 to bring it to the top.
    ASSERT_FLOAT_EQ(window.Views()[3].Angle(), -135.0f);
    // Among the starts are a negative angle, one of more than three turns, one just short of a
    // full turn, and 135, where the segment is already on top and the wheel must turn all the
    // same.
    for (const float start : {0.0f, 37.0f, 135.0f, -200.0f, 359.5f, 1090.0f}) {
        SCOPED_TRACE(start);
        window.SpinParent()->SetLocalEulerAngles({0, 0, start});
        const float rotation = window.RotationTo(4, WheelZ());
        EXPECT_GE(rotation, 720.0f) << "at least two whole turns, whatever the start";
        // Starts the turn directly, so neither the button nor an advert has a part in it.
        window.SuccessAD();
        ASSERT_TRUE(window.Spinning());
        Run(3.05f);
        ASSERT_FALSE(window.Spinning());
        EXPECT_NEAR(Turned(WheelZ()), 135.0f, 0.05f);
        // remainder gives the signed distance to the nearest whole turn, so a sum of 359.99 counts
        // as -0.01 and passes; fmod would leave it at 359.99.
        EXPECT_NEAR(std::remainder(WheelZ() + window.Views()[3].Angle(), 360.0f), 0.0f, 0.05f) << "the segment is at the top";
    }
}

TEST_F(SpinTest, TapsOnSpinOrCloseDuringTheTurnDoNothing) {
    EightSegmentsDrawing(2);
    SpinWindow& window = Open();
    window.BtnSpin()->Click();
    ASSERT_EQ(Adverts().rewardedShows, 1);
    ASSERT_TRUE(window.Spinning());
    // About the middle of the turn; together with the 1.6 s below it makes 3.1 s, just past the
    // end.
    Run(1.5f);
    window.BtnSpin()->Click();
    window.BtnClose()->Click();
    EXPECT_EQ(Adverts().rewardedShows, 1);
    EXPECT_TRUE(Windows().IsWindowOpen(SpinWindow::kName));
    Run(1.6f);
    EXPECT_FALSE(window.Spinning());
    EXPECT_TRUE(Windows().IsWindowOpen(SpinWindow::kName)) << "the window stays open after a spin";
    window.BtnClose()->Click();
    EXPECT_FALSE(Windows().IsWindowOpen(SpinWindow::kName));
}

TEST_F(SpinTest, TheTenthVideoOfTheDayLeavesZeroAndTheNextTapOnlyShowsTheWaitingTip) {
    // The one row that can be drawn pays 3 diamonds, so ten spins make 30.
    EightSegmentsDrawing(2, RewardType::Diamond, 3);
    SpinWindow& window = Open();
    EXPECT_EQ(TextOf(window.TextSpin()), "number of ads 10/10");
    for (int spin = 1; spin <= 10; ++spin) {
        window.BtnSpin()->Click();
        // Has to outlast the turn, as a tap while the wheel is spinning is ignored and the count
        // would fall behind.
        Run(3.1f);
        EXPECT_EQ(TextOf(window.TextSpin()), "number of ads " + std::to_string(10 - spin) + "/10");
    }
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 30);
    const float z = WheelZ();
    window.BtnSpin()->Click();
    EXPECT_EQ(TipText(), "Waiting to refresh!");
    EXPECT_FALSE(window.Spinning());
    EXPECT_EQ(Adverts().rewardedShows, 10);
    // Leaves enough time for a whole turn, so an unchanged angle and balance show that none was
    // started.
    Run(3.1f);
    EXPECT_FLOAT_EQ(WheelZ(), z);
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 30);
}

TEST_F(SpinTest, WithNoAdvertReadyTheTipShowsAndTheWheelStaysStill) {
    EightSegmentsDrawing(2);
    // Set before the tap, which then ends in a tip with the wheel unmoved.
    Adverts().rewardedReady = false;
    SpinWindow& window = Open();
    window.BtnSpin()->Click();
    EXPECT_EQ(TipText(), "No Ad Ready!");
    EXPECT_FALSE(window.Spinning());
    Run(3.1f);
    EXPECT_NEAR(WheelZ(), 0, 1e-3);
    EXPECT_DOUBLE_EQ(Currency().Gold(), 0);
}

// --- the prize ------------------------------------------------------------------------------

TEST_F(SpinTest, ThePrizeIsPaidOnceWhenTheWheelStopsAtThatMomentsIncomeAndFlies) {
    struct Case {
        RewardType type;
        int value;
        int currency;  // of the flying coins
        int flying;
    };
    // Gold sends a fixed number of flying coins whatever the prize is, while diamonds send as many
    // as were won, here 7.
    const Case cases[] = {
        {RewardType::Coin, 120, static_cast<int>(framework::CurrencyType::Cash), SpinWindow::kFlyCoins},
        {RewardType::Diamond, 7, static_cast<int>(framework::CurrencyType::Diamond), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Closes the window left by the case before, so the new table is put on the wheel by a
        // fresh opening.
        Windows().CloseWindow(SpinWindow::kName);
        Currency().SetGold(0);
        Currency().SetDiamond(0);
        IncomeAtLevel(1);
        EightSegmentsDrawing(5, c.type, c.value);
        SpinWindow& window = Open();
        economy::test::MsgRecorder seen;
        seen.Listen({framework::SendType::ShowFlyCoin});
        window.BtnSpin()->Click();
        // Still within the turn, so both balances must be 0 here.
        Run(2.5f);
        EXPECT_DOUBLE_EQ(Currency().Gold(), 0) << "nothing before the wheel stops";
        EXPECT_DOUBLE_EQ(Currency().Diamond(), 0);
        // The income grows during the turn: the gold is valued when the wheel stops.
        const double income = IncomeAtLevel(3);
        // Brings the time to 3.5 s since the tap, past the end of the turn.
        Run(1.0f);
        if (c.type == RewardType::Coin) {
            EXPECT_DOUBLE_EQ(Currency().Gold(), c.value * income);
        } else {
            EXPECT_DOUBLE_EQ(Currency().Diamond(), c.value);
        }
        ASSERT_EQ(seen.Count(framework::SendType::ShowFlyCoin), 1u);
        const auto* fly = seen.Last(framework::SendType::ShowFlyCoin);
        ASSERT_GE(fly->numbers.size(), 2u);
        // The message carries the currency as its first number and the count of flying coins as
        // its last.
        EXPECT_EQ(fly->numbers.front(), c.currency);
        EXPECT_EQ(fly->numbers.back(), c.flying);
        // Time for another whole turn, in which neither the payment nor the message may come
        // again.
        Run(3.0f);
        EXPECT_EQ(seen.Count(framework::SendType::ShowFlyCoin), 1u) << "paid once";
        // The recorder is local to this pass of the loop. Left registered, the bus would call into
        // a destroyed object when the next case sends ShowFlyCoin.
        framework::Send::UnregisterMsg(framework::SendType::ShowFlyCoin,
                                       framework::Handler(&seen, &economy::test::MsgRecorder::On));
    }
}

}  // namespace
