/*
 * Checks the window that sells advert removal, from its countdown text to the gold it pays when it
 * closes. The fixture loads the real window template, gives two worlds an income and starts the
 * advert, offer and purchase managers. A test then opens the window, clicks its buttons and reads
 * the outcome from the gold balance, the managers and a recorder of sent messages. Time has two
 * separate sources: Clock() is the system time that the time left is measured against, while
 * StepTweens drives the timers that refresh or close the window.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "economy/NotAdsWindow.h"
#include "engine/BuiltInComponents.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/LangProxy.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/WindowRegistration.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IAPWaitWindow.h"
#include "monetisation/MyAdManager.h"
#include "monetisation/NotAdsMgr.h"
#include "support/TestAssets.h"

namespace economy::test {
namespace {

using framework::SendType;
using monetisation::IAPWaitWindow;
using monetisation::NotAdsMgr;

// Hours are not carried into days: 90061 s is 25 * 3600 + 61, so 25:01:01. A period already over,
// such as -5 s, reads as zero.
TEST(NotAdsTimeLeft, HoursRunPastADayAndMinutesAndSecondsTakeTwoDigits) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {NotAdsMgr::SevenDay - 1, "167:59:59"}, {NotAdsMgr::SevenDay, "168:00:00"}, {90061, "25:01:01"},
        {3600, "1:00:00"},  {59, "0:00:59"},  {0, "0:00:00"},  {-5, "0:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(NotAdsWindow::FormatTimeLeft(c.seconds), c.text) << c.seconds;
}

// The real window template over two worlds whose floors earn 2 000 and 500 a second: leaving the
// offer pays six seconds of both, 15 000.
class NotAdsWindowTest : public EconomyTest {
protected:
    static constexpr double kGift = 6 * 2500.0;

    void SetUp() override {
        EconomyTest::SetUp();
        engine::Resources::Instance().SetRoot(tornado::test::kGameAssets);
        engine::RegisterBuiltInComponents();
        framework::LangProxy::RegisterType();
        framework::RegisterWindowComponents();
        framework::RegisterWindowType<NotAdsWindow>();
        StandardTables();
        StartWorlds();
        World(1000).FloorsPerSecondIncome = 2000;
        World(1001).FloorsPerSecondIncome = 500;
        monetisation::MyAdManager::Init();
        NotAdsMgr::Instance().Init();
        monetisation::IAPManager::Instance().InitIAP();
        // The table test runs SetUp again for each case, and messages left from the case before
        // would break the counts of exactly one.
        recorder.log.clear();
        recorder.Listen({SendType::ShowFlyCoin, SendType::AddMoneyItem, SendType::RemoveAd});
    }

    static int64_t& Clock() { return engine::Services::Instance().QuietSystemService().utcNow; }
    static engine::QuietPurchases& Store() { return engine::Services::Instance().QuietPurchaseService(); }
    // Dereferences the instance unchecked, so the window must have been opened before this is
    // called.
    static NotAdsWindow& Window() { return *NotAdsWindow::Instance(); }
    static bool Open() { return framework::WindowMgr::Instance().IsWindowOpen(NotAdsWindow::kName); }
    static bool WaitOpen() { return framework::WindowMgr::Instance().IsWindowOpen(IAPWaitWindow::kName); }
    static double Gold() { return framework::CurrencyMgr::Instance().Gold(); }
    // A missing text counts as hidden, so a true result also proves that the template has the
    // text.
    static bool Shown(const engine::ui::Text* text) { return text && text->node().ActiveInHierarchy(); }
    static std::string TimeText() { return Window().TxtLimitTime() ? Window().TxtLimitTime()->text : std::string(); }

    // As the game opens it: the advert after the second eligible purchase.
    static void Push() {
        framework::LocalSave::SetInt(NotAdsMgr::NOT_ADS_PUSH_KEY, 2);
        // SetUp has already run Init, before the count was written; running it again lets the
        // manager take up the stored 2, without which ShowPush would have no push due.
        NotAdsMgr::Instance().Init();
        NotAdsMgr::Instance().ShowPush();
        ASSERT_TRUE(Open());
    }

    // Each count is asserted before Last is dereferenced, so a message that was not sent ends the
    // check there. The exact count of one also catches a second payment.
    void ExpectGiftPaidOnce() const {
        EXPECT_DOUBLE_EQ(Gold(), kGift);
        ASSERT_EQ(recorder.Count(SendType::ShowFlyCoin), 1u);
        EXPECT_EQ(recorder.Last(SendType::ShowFlyCoin)->numbers, (std::vector<double>{0, 10})) << "Cash, 10 coins";
        ASSERT_EQ(recorder.Count(SendType::AddMoneyItem), 1u);
        EXPECT_EQ(recorder.Last(SendType::AddMoneyItem)->numbers, std::vector<double>{20});
    }

    MsgRecorder recorder;
};

TEST_F(NotAdsWindowTest, ThePushOpensTheOfferWithBothPricesAndTheWeeksPitch) {
    Push();
    ASSERT_NE(Window().TxtLimitCost(), nullptr);
    ASSERT_NE(Window().TxtPlusCost(), nullptr);
    EXPECT_EQ(Window().TxtLimitCost()->text, "$4.99");
    EXPECT_EQ(Window().TxtPlusCost()->text, "$9.99");
    EXPECT_TRUE(Shown(Window().TxtLimitDesc()));
    EXPECT_FALSE(Shown(Window().TxtLimitTime()));
    ASSERT_NE(Window().BtnLimit(), nullptr);
    EXPECT_TRUE(Window().BtnLimit()->node().ActiveInHierarchy());
    // Showing the offer uses up the stored count of 2, so the next push has to be earned from
    // zero.
    EXPECT_EQ(NotAdsMgr::Instance().NotAdsPushCount(), 0);
    EXPECT_DOUBLE_EQ(Gold(), 0) << "nothing paid until it closes";
}

// However the offer goes, bought or not, the player gets six seconds of income, once.
TEST_F(NotAdsWindowTest, LeavingTheOfferAlwaysPaysSixSecondsOfCombinedIncome) {
    struct Case {
        const char* name;
        bool buyWeek;
        bool buyForever;
        bool storeApproves;
        bool removed;
        bool limited;
    };
    // The last case clicks the week's button but the store refuses: nothing is removed or limited,
    // yet the gift is still due when the player closes the window.
    const Case cases[] = {
        {"closed without buying", false, false, true, false, false},
        {"bought the week", true, false, true, false, true},
        {"bought removal for good", false, true, true, true, false},
        {"the purchase failed", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run once more on top of the framework's own call, because every case expects to start
        // with no gold and no recorded messages.
        SetUp();
        Store().buyResult = c.storeApproves;
        Push();
        if (c.buyWeek) {
            ASSERT_TRUE(Window().BtnLimit()->Click());
        }
        if (c.buyForever) {
            ASSERT_TRUE(Window().BtnNoadsPlus()->Click());
        }
        const bool bought = c.buyWeek || c.buyForever;
        EXPECT_EQ(WaitOpen(), bought) << "the waiting window stands over the offer";
        if (bought) {
            EXPECT_EQ(Store().bought.back(), c.buyWeek ? "tornadoiap7" : "tornadonoadsplus");
        }
        EXPECT_DOUBLE_EQ(Gold(), 0);

        // The two steps bracket the delay before a paid offer closes: still open after 0.05 s,
        // closed by 0.15 s in total.
        StepTweens(0.05f);
        EXPECT_TRUE(Open()) << "a moment for the answer to show";
        StepTweens(0.1f);
        // Only an approved purchase closes the window by itself; in the other cases the test has
        // to click the close button.
        const bool closedByPurchase = bought && c.storeApproves;
        EXPECT_EQ(Open(), !closedByPurchase);
        if (Open()) {
            ASSERT_TRUE(Window().BtnClose()->Click());
        }
        EXPECT_FALSE(Open());

        ExpectGiftPaidOnce();
        EXPECT_EQ(monetisation::MyAdManager::IsRemoveAD(), c.removed);
        EXPECT_EQ(NotAdsMgr::Instance().limitNotAds(), c.limited);
        // Either approved purchase sends RemoveAd, the week's too, although IsRemoveAD stays false
        // for it.
        EXPECT_EQ(recorder.Count(SendType::RemoveAd), closedByPurchase ? 1u : 0u);

        // A second close of the closed window, or a late message, pays nothing more.
        framework::Send::SendMsg(SendType::RemoveAd);
        // A full second is far beyond the closing delay, so a second payout set off by the late
        // message would show in the balance.
        StepTweens(1.0f);
        EXPECT_DOUBLE_EQ(Gold(), kGift);
    }
}

TEST_F(NotAdsWindowTest, WhileTheWeekRunsThePanelCountsItDownEverySecond) {
    // Seven days are 7 * 24 = 168 hours, the first time shown. The window is opened by name here,
    // not through the push.
    NotAdsMgr::Instance().SetLimit(7);
    framework::WindowMgr::Instance().OpenWindow(NotAdsWindow::kName);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Shown(Window().TxtLimitTime()));
    EXPECT_FALSE(Shown(Window().TxtLimitDesc()));
    EXPECT_FALSE(Window().BtnLimit()->node().ActiveInHierarchy()) << "buying again would lose the days left";
    EXPECT_EQ(TimeText(), "current valid time:\n168:00:00");

    // The system time moves at once, but the text changes only when the window's own one-second
    // timer comes round, after two half steps.
    Clock() += 1;
    StepTweens(0.5f);
    EXPECT_EQ(TimeText(), "current valid time:\n168:00:00") << "refreshed once a second";
    StepTweens(0.5f);
    EXPECT_EQ(TimeText(), "current valid time:\n167:59:59");

    // 3661 s are 1:01:01, and 167:59:59 less that is 166:58:58. The text is worked out from the
    // clock, not lowered by one at each refresh.
    Clock() += 3600 + 61;
    StepTweens(1.0f);
    EXPECT_EQ(TimeText(), "current valid time:\n166:58:58");
}

TEST_F(NotAdsWindowTest, APeriodThatStartsWhileOpenTurnsThePanelToItsTimeLeft) {
    Push();
    EXPECT_FALSE(Shown(Window().TxtLimitTime()));
    NotAdsMgr::Instance().SetLimit(7);  // announces LimitNotAdMsg
    // No StepTweens comes before this check: the panel must turn on the message itself, without
    // waiting for the next refresh.
    EXPECT_TRUE(Shown(Window().TxtLimitTime()));
    EXPECT_EQ(TimeText(), "current valid time:\n168:00:00");
    EXPECT_TRUE(Open()) << "a period alone does not close the offer; the purchase's RemoveAd does";
}

}  // namespace
}  // namespace economy::test
