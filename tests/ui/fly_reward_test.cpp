/*
 * Follows the flying reward from the offer over the main window, through the tap and the offer
 * window, to the payment after an advert video and the timers of the running boosts. The flying
 * object picks a type and an amount, the tap hands both to the window, and a finished video turns
 * them into gold or a message. The world manager answers the boost message by starting the boost,
 * which the timer panel then counts down. Offers depend on income, so tests that need one start
 * the worlds and buy floors before they open the main window.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "combat/fight/TornadoFightMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Random.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/WindowEnums.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/AdType.h"
#include "ui/FlyRewardClickProxy.h"
#include "ui/FlyRewardProxy.h"
#include "ui/FlyRewardWindow.h"
#include "ui/TimePanelProxy.h"
#include "ui/UiScreensFixture.h"

namespace {

using economy::test::MsgRecorder;
using framework::Send;
using framework::SendType;
using ui::FlyRewardProxy;
using ui::FlyRewardType;
using ui::FlyRewardWindow;

// The accessors dereference the window singletons unchecked: the main window must exist before Fly
// or Timers is called, and the reward window before Window.
class FlyRewardTest : public ui::test::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        // A fixed seed repeats the same draws from the engine's generator in each run, so counts
        // over many random offers do not vary.
        engine::Random::Instance().Seed(7);
    }

    // Floors 1..n of world 1000 bought at level 1 and working, with the income refreshed.
    static void Bought(int n) {
        // Floors above n are left as they are, so a later call with a smaller n would not take any
        // away.
        for (int key = 1; key <= n; ++key) {
            SetFloor(key, 1);
            Floor(1000, key).GetSpeed();  // as the floor's row does when it is drawn
        }
        // Refreshed after the loop, so that the income takes in the floors just set.
        Worlds().RefreshProfit();
    }
    static FlyRewardProxy& Fly() { return *ui::MainWindow::Instance()->GetFlyRewardProxy(); }
    static ui::TimePanelProxy& Timers() { return *ui::MainWindow::Instance()->GetTimePanelProxy(); }
    static FlyRewardWindow& Window() { return *FlyRewardWindow::Instance(); }
    // Reads the model's own switch, whatever its parents are. A name that no model has also
    // answers false.
    static bool ModelShown(std::string_view name) {
        for (const engine::Node* model : Fly().RewardModels()) {
            if (model->Name() == name) return model->ActiveSelf();
        }
        return false;
    }
    static engine::QuietAdverts& Ads() { return engine::Services::Instance().QuietAdvertService(); }
    static std::string Sprite(const engine::ui::Image* image) { return image ? image->sprite : "<none>"; }
};

// --- the flying object --------------------------------------------------------------------

TEST_F(FlyRewardTest, TheCoinRewardIsFiveMinutesOfIncomeRaisedByFreeCashAndLoweredByProgress) {
    // The upgrade row goes in before the worlds start. Its step of 0.125 is exact in binary, so
    // the expected amount below gains no rounding error from it.
    AddUpgrade(1, 1000, economy::UpgradeType::Common, economy::ProfitType::FreeCash, 5, 0.125f, 10, 1.0f);
    StartWorlds();
    Worlds().DoubleIncome = true;  // the coin is then the only offer
    struct Case {
        int floors;
        int freeCashLv;
        double factor;
    };
    // The factors fit a loss of 0.05 for each floor after the first: 4 floors give 1 - 3 * 0.05 =
    // 0.85, and 10 give 0.55. Floor counts only rise down the list, because Bought does not lock
    // floors again.
    const Case cases[] = {{1, 0, 1.0}, {4, 0, 0.85}, {4, 2, 0.85}, {10, 0, 0.55}, {10, 1, 0.55}};
    ASSERT_NE(OpenMain(), nullptr);
    for (const Case& c : cases) {
        Bought(c.floors);
        // Set in each case, also to 0, or the level 2 of the third case would carry over into the
        // fourth.
        economy::UpgradeMgr::Instance().GetTypeList(economy::UpgradeType::Common)[0]->SetLv(c.freeCashLv);
        EXPECT_NEAR(FlyRewardProxy::ProgressFactor(), c.factor, 1e-9) << c.floors << " floors";
        Fly().Show();
        const double income = Worlds().FactorysPerSecondIncome();
        ASSERT_GT(income, 0);
        // 300 is five minutes in seconds. With 4 floors and free cash at level 2 this is 300 *
        // 1.25 * 0.85 = 318.75 times the income per second. The tolerance below is relative, since
        // the income changes from case to case.
        const double expected = 300 * income * (1 + 0.125 * c.freeCashLv) * c.factor;
        EXPECT_EQ(Fly().CurRewardType(), FlyRewardType::Coin);
        EXPECT_NEAR(Fly().Reward(), expected, expected * 1e-6) << c.floors << " floors, free cash " << c.freeCashLv;
    }
}

// One show proves little about a random choice, so each half repeats it 40 times: first no other
// offer may turn up, then both must.
TEST_F(FlyRewardTest, WithDoubleIncomeRunningTheOfferIsAlwaysGoldAndOtherwiseEitherOne) {
    StartWorlds();
    Bought(1);
    ASSERT_NE(OpenMain(), nullptr);
    Worlds().DoubleIncome = true;
    for (int i = 0; i < 40; ++i) {
        Fly().Show();
        ASSERT_EQ(Fly().CurRewardType(), FlyRewardType::Coin) << "show " << i;
        ASSERT_TRUE(ModelShown(FlyRewardProxy::kCoinModel));
        ASSERT_FALSE(ModelShown(FlyRewardProxy::kDoubleIncomeModel));
    }

    Worlds().DoubleIncome = false;
    int coins = 0;
    int doubles = 0;
    for (int i = 0; i < 40; ++i) {
        Fly().Show();
        const bool coin = Fly().CurRewardType() == FlyRewardType::Coin;
        (coin ? coins : doubles) += 1;
        // The model on show must match the type on each draw, so a model left on from the show
        // before would fail here.
        EXPECT_EQ(ModelShown(FlyRewardProxy::kCoinModel), coin);
        EXPECT_EQ(ModelShown(FlyRewardProxy::kDoubleIncomeModel), !coin);
        // Double income is a boost for a time, not a sum of money, so it carries no amount.
        if (!coin) {
            EXPECT_EQ(Fly().Reward(), 0);
        }
    }
    // A loose bound: both offers must come up, but the test does not fix the share of each.
    EXPECT_GT(coins, 5);
    EXPECT_GT(doubles, 5);
}

// No floor is bought, so the income is zero and a coin offer would be worth nothing. Neither the
// open nor the direct call to Show may put the object out.
TEST_F(FlyRewardTest, WithoutIncomeNothingFlies) {
    StartWorlds();
    ASSERT_NE(OpenMain(), nullptr);
    Fly().Show();
    EXPECT_FALSE(Fly().IsShow());
    EXPECT_FALSE(Shown(Fly().BtnReward()));
}

// The times add up over the whole test: 29 s of wandering, leaving by 30.2 s, gone by 32.3 s, no
// second offer yet at 91.3 s, and the second one out by 92.5 s.
TEST_F(FlyRewardTest, AnUntouchedRewardFliesAwayAfterThirtySecondsAndTheNextComesAMinuteLater) {
    StartWorlds();
    Bought(1);
    // Listens before the main window opens, because the first offer is announced during the open
    // itself.
    MsgRecorder seen;
    seen.Listen({SendType::ShowFlyReward, SendType::HideFlyReward});
    ui::MainWindow* main = OpenMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(seen.Count(SendType::ShowFlyReward), 1u) << "one is offered at the open";
    EXPECT_TRUE(Fly().IsShow());
    EXPECT_TRUE(Shown(Fly().BtnReward()));
    EXPECT_TRUE(main->IsShowFly) << "the count waits while it is out";

    // It wanders inside the view the whole time it is out.
    for (int i = 0; i < 29; ++i) {
        Run(1);
        const engine::Vec3 at = Fly().BtnReward()->node().LocalPosition();
        // The object may go four units from the centre on either axis; the extra 1 allows for a
        // small overshoot.
        ASSERT_LE(std::abs(at.x), 4 * FlyRewardProxy::kUnit + 1) << i;
        ASSERT_LE(std::abs(at.y), 4 * FlyRewardProxy::kUnit + 1) << i;
    }
    EXPECT_TRUE(Fly().IsShow());
    EXPECT_FALSE(Fly().IsRecycle());
    // Crosses the 30 s mark. From here the object is on its way out but still counts as shown, and
    // the hide message waits until it is gone.
    Run(1.2f);
    EXPECT_TRUE(Fly().IsRecycle()) << "leaving";
    EXPECT_EQ(seen.Count(SendType::HideFlyReward), 0u);
    Run(2.1f);
    EXPECT_FALSE(Fly().IsShow());
    EXPECT_FALSE(Shown(Fly().BtnReward()));
    EXPECT_EQ(seen.Count(SendType::HideFlyReward), 1u);
    EXPECT_FALSE(main->IsShowFly);

    // The minute runs from the hide, not from the start of the leaving. Counted from there, at
    // about 30 s, the next offer would be out at about 90 s, before this check at 91.3 s.
    Run(59);
    EXPECT_EQ(seen.Count(SendType::ShowFlyReward), 1u);
    Run(1.2f);
    EXPECT_EQ(seen.Count(SendType::ShowFlyReward), 2u);
    EXPECT_TRUE(Fly().IsShow());
}

// The same reward is tapped twice, with a tip open and then without, so the open tip is what makes
// the difference.
TEST_F(FlyRewardTest, ATapWhileATipIsOpenDoesNothingAndOtherwiseOpensTheOffer) {
    StartWorlds();
    Bought(1);
    Worlds().DoubleIncome = true;
    ASSERT_NE(OpenMain(), nullptr);
    Fly().Show();
    ASSERT_TRUE(Fly().IsShow());
    MsgRecorder seen;
    seen.Listen({SendType::FlyRewardClick, SendType::HideFlyReward});

    // Any window of the Tips type would do; this one needs no set-up.
    framework::ZarvoMsgTipWindow::ShowNoAdTip();
    ASSERT_TRUE(Windows().IsOpen(framework::WindowType::Tips));
    Fly().BtnReward()->Click();
    EXPECT_EQ(seen.Count(SendType::FlyRewardClick), 0u);
    EXPECT_TRUE(Fly().IsShow());
    EXPECT_FALSE(Windows().IsWindowOpen(FlyRewardWindow::kName));

    Windows().CloseWindow("ZarvoMsgTipWindow");
    ASSERT_FALSE(Windows().IsOpen(framework::WindowType::Tips));
    // Read before the tap, which ends the offer. The window must then carry this same amount.
    const double offered = Fly().Reward();
    Fly().BtnReward()->Click();
    EXPECT_EQ(seen.Count(SendType::FlyRewardClick), 1u);
    EXPECT_EQ(seen.Count(SendType::HideFlyReward), 1u);
    EXPECT_FALSE(Fly().IsShow());
    ASSERT_TRUE(Windows().IsWindowOpen(FlyRewardWindow::kName));
    EXPECT_EQ(Window().CurRewardType(), FlyRewardType::Coin);
    EXPECT_DOUBLE_EQ(Window().Reward(), offered);
    EXPECT_EQ(TextOf(Window().TxtIncome()), framework::ToolMgr::ACNum(offered, false, 3));
}

// --- the window ---------------------------------------------------------------------------

TEST_F(FlyRewardTest, TheWindowShowsEachOfferWithItsTextsIconAndButton) {
    // The main window is not needed here: the offer window opens by itself from a type and an
    // amount.
    StartWorlds();
    struct Case {
        FlyRewardType type;
        std::string title;
        std::string desc;
        std::string icon;
        bool collect, boost, doubleIncome, income, rewardText;
    };
    const Case cases[] = {
        {FlyRewardType::Coin, "Free Cash", "COLLECT FREE CASH!", "coin_35", true, false, false, true, false},
        {FlyRewardType::AutoCollect, "Auto Collect", "AUTO COLLECT IN ALL FACTORIES FOR 10 MIN!", "Bonus_5B", false, false,
         false, false, true},
        {FlyRewardType::Boost, "Speed Boost", "SPEED UP YOUR TORNADO FOR 5 MIN!", "energy", false, true, false, false,
         true},
        {FlyRewardType::DoubleIncome, "Income X2", "INCOME X2 FOR 5 MIN!", "energy", false, false, true, false, true},
        {FlyRewardType::TornadoAD, "Buff", "\u200B\u200BHelp destroy the obstacles for 3 min!\u200B\u200B",
         "WhirlwindADIcon", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        FlyRewardWindow::Open(c.type, 1500, 0);
        ASSERT_NE(FlyRewardWindow::Instance(), nullptr);
        EXPECT_EQ(TextOf(Window().TxtTitle()), c.title);
        EXPECT_EQ(TextOf(Window().TxtDesc()), c.desc);
        EXPECT_EQ(Sprite(Window().ImgIcon()), c.icon);
        EXPECT_EQ(Shown(Window().BtnCollect()), c.collect);
        EXPECT_EQ(Shown(Window().BtnBoost()), c.boost);
        EXPECT_EQ(Shown(Window().BtnDoubleIncome()), c.doubleIncome);
        EXPECT_EQ(Shown(Window().TxtIncome()), c.income);
        EXPECT_EQ(Shown(Window().TxtReward()), c.rewardText);
        // The second picture goes with the reward text, so one flag covers both.
        EXPECT_EQ(Shown(Window().ImgDouble()), c.rewardText);
        if (c.type == FlyRewardType::Coin) {
            EXPECT_EQ(TextOf(Window().TxtIncome()), framework::ToolMgr::ACNum(1500, false, 3));
        }
        if (c.type == FlyRewardType::Boost) {
            EXPECT_EQ(Sprite(Window().ImgDouble()), "money5");
        }
        // Closed through the window's own handler, so that the next case starts from a fresh open.
        Window().OnCloseClick();
        EXPECT_FALSE(Windows().IsWindowOpen(FlyRewardWindow::kName));
    }
}

// Each case clicks the same button twice, first with a video closed early and then with one
// watched to the end. An unfinished video must therefore leave the window open and able to pay
// later.
TEST_F(FlyRewardTest, AWatchedVideoPaysTheOfferAndAnUnfinishedOneNothing) {
    StartWorlds();
    Bought(1);
    struct Case {
        FlyRewardType type;
        std::string placement;
        SendType paid;
    };
    const Case cases[] = {
        {FlyRewardType::Coin, "FreeGold", SendType::ShowFlyCoin},
        {FlyRewardType::DoubleIncome, "DoubleIncome", SendType::OnStartADTime},
        {FlyRewardType::Boost, "DoubleSpeed", SendType::OnStartADTime},
        {FlyRewardType::TornadoAD, "FightTornado", SendType::AddFightTornadoAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(monetisation::AdTypeName(FlyRewardWindow::AdTypeOf(c.type)), c.placement);
        // Made anew for each case, so its log starts empty and the counts below belong to this
        // offer alone.
        MsgRecorder seen;
        seen.Listen({SendType::ShowFlyCoin, SendType::OnStartADTime, SendType::AddFightTornadoAD});
        Currency().SetGold(100);

        // Closed early: no reward, the offer stays.
        Ads().rewardResult = false;
        FlyRewardWindow::Open(c.type, 2000, 0);
        // The two boosts have buttons of their own; the coin and the tornado use the collect
        // button.
        engine::ui::Button* button = c.type == FlyRewardType::Boost          ? Window().BtnBoost()
                                     : c.type == FlyRewardType::DoubleIncome ? Window().BtnDoubleIncome()
                                                                             : Window().BtnCollect();
        ASSERT_TRUE(Shown(button));
        button->Click();
        EXPECT_TRUE(seen.log.empty());
        EXPECT_DOUBLE_EQ(Currency().Gold(), 100);
        EXPECT_TRUE(Windows().IsWindowOpen(FlyRewardWindow::kName));

        Ads().rewardResult = true;
        button->Click();
        // Exactly one of the three messages may come, so an offer that also paid as another kind
        // would fail.
        ASSERT_EQ(seen.log.size(), 1u);
        EXPECT_EQ(seen.log[0].type, c.paid);
        EXPECT_EQ(Ads().placements.back(), c.placement);
        EXPECT_FALSE(Windows().IsWindowOpen(FlyRewardWindow::kName));
        if (c.type == FlyRewardType::Coin) {
            // The 100 set above plus the offered 2000. The other offers must leave the 100 as it
            // was.
            EXPECT_DOUBLE_EQ(Currency().Gold(), 2100);
            EXPECT_EQ(seen.log[0].numbers.front(), 0) << "cash";
            EXPECT_EQ(seen.log[0].numbers.back(), FlyRewardWindow::kFlyCoinCount);
        } else {
            EXPECT_DOUBLE_EQ(Currency().Gold(), 100);
        }
        // Both boosts send the same message, and its one number, the reward type, tells the
        // receiver which to start.
        if (c.paid == SendType::OnStartADTime) {
            ASSERT_EQ(seen.log[0].numbers.size(), 1u);
            EXPECT_EQ(seen.log[0].numbers[0], static_cast<int>(c.type));
        }
    }
    // The test sets neither flag itself, so they show that the boost messages reached the world
    // manager.
    EXPECT_TRUE(Worlds().DoubleIncome) << "the world manager started the boosts";
    EXPECT_TRUE(Worlds().Boost);
}

// Unlike a video closed early, here none can start: the player gets a tip, and the offer stays
// open behind it to be tried again.
TEST_F(FlyRewardTest, WithNoVideoReadyTheWindowShowsTheTipAndPaysNothing) {
    StartWorlds();
    Ads().rewardedReady = false;
    Currency().SetGold(0);
    FlyRewardWindow::Open(FlyRewardType::Coin, 500, 0);
    Window().BtnCollect()->Click();
    EXPECT_TRUE(Windows().IsWindowOpen("ZarvoMsgTipWindow"));
    EXPECT_TRUE(Windows().IsWindowOpen(FlyRewardWindow::kName));
    EXPECT_DOUBLE_EQ(Currency().Gold(), 0);
}

// Calls the click handler directly. This offer needs no income, so no floor is bought, and its
// amount is 0 because the reward is the tornado itself.
TEST_F(FlyRewardTest, TheFightTornadoButtonOffersTheAdvertTornado) {
    StartWorlds();
    ui::MainWindow* main = OpenMain();
    ASSERT_NE(main, nullptr);
    main->OnFightTornadoClick();
    ASSERT_TRUE(Windows().IsWindowOpen(FlyRewardWindow::kName));
    EXPECT_EQ(Window().CurRewardType(), FlyRewardType::TornadoAD);
    EXPECT_EQ(Window().Reward(), 0);
    EXPECT_TRUE(Shown(Window().BtnCollect()));
    EXPECT_EQ(Sprite(Window().ImgIcon()), "WhirlwindADIcon");
}

// --- the timer panel ----------------------------------------------------------------------

TEST_F(FlyRewardTest, TheTimerPanelShowsAndCountsDownTheRunningBoosts) {
    StartWorlds();
    Bought(2);
    ASSERT_NE(OpenMain(), nullptr);
    ui::TimePanelProxy& timers = Timers();
    EXPECT_EQ(timers.VisibleCount(), 0);
    EXPECT_TRUE(Shown(MainNode("Root/LeftPanel/TimeProgress")));

    // Sent by hand in place of a watched video. The world manager starts five minutes of double
    // income, and the panel must show it without an update in between.
    Send::SendMsg(SendType::OnStartADTime, static_cast<int>(FlyRewardType::DoubleIncome));
    EXPECT_EQ(timers.VisibleCount(), 1);
    EXPECT_TRUE(timers.View(FlyRewardType::DoubleIncome).IsShown());
    EXPECT_EQ(TextOf(timers.View(FlyRewardType::DoubleIncome).TxtTime()), "05:00");

    Send::SendMsg(SendType::OnStartADTime, static_cast<int>(FlyRewardType::Boost));
    EXPECT_EQ(timers.VisibleCount(), 2);

    // Seconds go by: the panel catches up once a second.
    for (int i = 0; i < 10; ++i) {
        // The world goes first, so the panel reads the time already reduced. Ten rounds take 300 s
        // down to 290, shown as 04:50.
        Worlds().Update(1);
        timers.Update(1);
    }
    EXPECT_EQ(TextOf(timers.View(FlyRewardType::DoubleIncome).TxtTime()), "04:50");
    EXPECT_EQ(TextOf(timers.View(FlyRewardType::Boost).TxtTime()), "04:50");
    // 10.4 s have now passed, and the label must hold until the next full second.
    Worlds().Update(0.4f);
    timers.Update(0.4f);
    EXPECT_EQ(TextOf(timers.View(FlyRewardType::Boost).TxtTime()), "04:50") << "not before the second is up";

    // The advert tornado counts only while a boss is there to fight.
    combat::TornadoFightMgr& fight = combat::TornadoFightMgr::Instance();
    // The fight manager's fields are set before the message, because the message says only that
    // the advert tornado is on; the 180 s shown as 03:00 are in the manager.
    fight.FightTornadoAD = true;
    fight.tornadoADTime = 180;
    Send::SendMsg(SendType::FightTornadoADOpen, true);
    EXPECT_FALSE(timers.View(FlyRewardType::TornadoAD).IsShown()) << "no boss";
    // No second open message is sent: the change of the boss flag alone must bring the view up.
    World(1000).SetHasBoss(true);
    EXPECT_TRUE(timers.View(FlyRewardType::TornadoAD).IsShown()) << "the boss's arrival is announced";
    EXPECT_EQ(TextOf(timers.View(FlyRewardType::TornadoAD).TxtTime()), "03:00");
    EXPECT_EQ(timers.VisibleCount(), 3);

    // The boosts end by message with time still left, and the panel must drop each view without
    // waiting for its count to run out.
    Send::SendMsg(SendType::DoubleIncomeOpen, false);
    Send::SendMsg(SendType::SpeedBoostOpen, false);
    fight.FightTornadoAD = false;
    Send::SendMsg(SendType::FightTornadoADOpen, false);
    EXPECT_EQ(timers.VisibleCount(), 0);
    fight.tornadoADTime = 0;
}

TEST_F(FlyRewardTest, BoostsRunningAtTheOpenAreShownAtOnceAndTheCloseHidesThePanel) {
    StartWorlds();
    Bought(1);
    // Set before the window exists, so the panel cannot have heard a message about it and has to
    // read the running boosts when it opens.
    Worlds().DoubleIncome = true;
    ASSERT_NE(OpenMain(), nullptr);
    EXPECT_TRUE(Timers().View(FlyRewardType::DoubleIncome).IsShown());
    EXPECT_FALSE(Timers().View(FlyRewardType::Boost).IsShown());
    EXPECT_EQ(Timers().VisibleCount(), 1);
    CloseMain();
    // The window object outlives its close, so the node can still be found. Its own switch is
    // checked, since a closed parent alone would already make it hidden.
    EXPECT_FALSE(MainNode("Root/LeftPanel/TimeProgress")->ActiveSelf());
    MsgRecorder seen;
    seen.Listen({SendType::ShowFlyReward});
    Send::SendMsg(SendType::DoubleIncomeOpen, true);  // nobody listens any more: nothing breaks
    EXPECT_TRUE(seen.log.empty());
}

}  // namespace
