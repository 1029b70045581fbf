/*
 * Moves the gift timers by hand in half-second steps and checks what gets offered, how buttons and
 * windows hold and free a place, and what is paid. The fixture seeds the random numbers and stores
 * two gift rows; StartGifts then sets up the worlds and restarts the timers, and Play moves the
 * test's clock together with TipMgr. GiftOffers hears each offer on the message bus and stamps it
 * with that clock, so a test must call Listen before Play. Tests that need buttons open the main
 * window after StartGifts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/Send.h"
#include "framework/data/RefTipGift.h"
#include "framework/tools/ToolMgr.h"
#include "ui/UiScreensFixture.h"
#include "ui/gifts/GoldItemWindow.h"
#include "ui/gifts/TipGiftWindow.h"
#include "ui/gifts/TipMgr.h"
#include "ui/gifts/TipPanelProxy.h"

namespace {

using economy::test::MsgRecorder;
using framework::SendType;
using framework::TipGiftType;
using ui::GoldItemWindow;
using ui::TipGiftInfo;
using ui::TipGiftWindow;
using ui::TipMgr;

// Every gift offered, with the moment of play it came at.
struct GiftOffers {
    struct Offer {
        double at;
        TipGiftType type;
    };

    // The handler is the pair of this object and On; building the same pair again is how the
    // timing test unregisters it.
    void Listen() { framework::Send::RegisterMsg(SendType::ShowTip, framework::Handler(this, &GiftOffers::On)); }
    // Argument 0 has to be a gift: any other kind of tip fails the check instead of being skipped.
    // The failed assertion leaves only this handler, not the test that is running.
    void On(const framework::MsgArgs& args) {
        auto* gift = dynamic_cast<TipGiftInfo*>(args.Object<ui::TipInfo>(0));
        ASSERT_NE(gift, nullptr);
        // Play moves the clock before it updates the timers, so an offer carries the time at the
        // end of its step: one made in the 260th step is stamped 130.
        offers.push_back({now, gift->GiftType()});
        // As if its window had opened and closed at once, so the group never fills.
        if (freeAtOnce) gift->Recycle();
    }
    std::vector<double> Times(TipGiftType type) const {
        std::vector<double> times;
        for (const Offer& offer : offers) {
            if (offer.type == type) times.push_back(offer.at);
        }
        return times;
    }

    // Seconds of play so far, moved only by Play. Assigning a fresh GiftOffers puts it back to 0.
    double now = 0;
    bool freeAtOnce = false;
    std::vector<Offer> offers;
};

class GiftsTest : public ui::test::UiScreensTest {
protected:
    // Half a second is exact in binary, so adding it up brings no rounding error and the tests can
    // compare times with EXPECT_EQ.
    static constexpr float kStep = 0.5f;

    void SetUp() override {
        UiScreensTest::SetUp();
        // A fixed seed gives every run the same draws; the timing test replaces it with seeds of
        // its own.
        engine::Random::Instance().Seed(5);
        AddTipGift(1, TipGiftType::Cash, "Open the gift to get lots of cash!");
        AddTipGift(2, TipGiftType::GoldProduct, "Great! The tornado destroyed the bank and got a lot of money!");
    }

    static void AddTipGift(int index, TipGiftType type, const std::string& desc) {
        framework::RefTipGift row;
        row.Index = index;
        row.TipGiftType = type;
        row.Desc = desc;
        // The row goes straight into the shared cache under its index, so no table has to be
        // loaded.
        framework::RefCache<framework::RefTipGift>::Instance().map.Store(index, row);
    }

    // Worlds with the first floor of world 1000 bought (or none), and the gifts timed afresh.
    static void StartGifts(bool floorBought = true) {
        StartWorlds();
        if (floorBought) SetFloor(1, 1);
        // Init comes last, so the timers start with the worlds and the floor already in place.
        TipMgr::Instance().Init();
    }

    // The gifts' frame step for that much play, in steps of half a second.
    void Play(double seconds) {
        // The small margin keeps a rounding error from adding a step. Play(180) makes 360 steps
        // and Play(kStep) exactly one; a time between two steps is rounded up.
        for (double t = 0; t < seconds - 1e-6; t += kStep) {
            offers.now += kStep;
            TipMgr::Instance().Update(kStep);
        }
    }

    static ui::TipGift& Gifts() { return TipMgr::Instance().tipGift; }
    static ui::TipPanelProxy& Column() { return *ui::MainWindow::Instance()->GetTipPanelProxy(); }
    static float ColumnHeight() { return Column().Root().GetComponent<engine::ui::RectTransform>()->sizeDelta.y; }

    // The shown button of that kind of gift; nullptr when none shows.
    static ui::TipBtnView* Button(TipGiftType type) {
        // The column may hold hidden views or tips that are not gifts, so a match must be shown
        // and of the right type. With two gifts of one kind the first is returned. The column owns
        // the view; callers get a plain pointer.
        for (const auto& view : Column().Views()) {
            const auto* gift = dynamic_cast<const TipGiftInfo*>(view->Tip());
            if (view->IsShow() && gift && gift->GiftType() == type) return view.get();
        }
        return nullptr;
    }
    static TipGiftWindow& GiftWindow() { return *TipGiftWindow::Instance(); }
    static GoldItemWindow& BankWindow() { return *GoldItemWindow::Instance(); }
    static engine::QuietAdverts& Ads() { return engine::Services::Instance().QuietAdvertService(); }

    GiftOffers offers;
};

// --- timing -------------------------------------------------------------------------------

TEST_F(GiftsTest, TheFirstGiftComesAfter130SecondsThenHalfTheDrawsEvery120AndTheTreasureEvery180) {
    // Five seeds keep the result from resting on one lucky row of draws.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        engine::Random::Instance().Seed(seed);
        StartGifts();
        // This puts the clock back to 0 and also clears freeAtOnce, so the flag has to be set
        // again for each seed.
        offers = {};
        offers.freeAtOnce = true;
        offers.Listen();
        constexpr int kDraws = 100;
        // 12130 s in all: the certain gift at 130, then 100 draws at 250, 370 and so on up to
        // 12130.
        Play(130 + 120.0 * kDraws);

        const std::vector<double> gifts = offers.Times(TipGiftType::Cash);
        ASSERT_FALSE(gifts.empty());
        EXPECT_EQ(gifts.front(), 130) << "the first gift is certain";
        for (double at : gifts) EXPECT_EQ(std::fmod(at - 130, 120), 0) << at;
        // The certain gift is left out of the share. For 100 even draws the standard deviation is
        // 0.05, so the limits 0.35 and 0.65 lie three deviations from one half.
        const double share = static_cast<double>(gifts.size() - 1) / kDraws;
        EXPECT_GT(share, 0.35);
        EXPECT_LT(share, 0.65);

        const std::vector<double> treasures = offers.Times(TipGiftType::GoldProduct);
        // Whole-number division: 12130 / 180 gives 67 treasures, the last at 12060 s.
        ASSERT_EQ(treasures.size(), static_cast<size_t>((130 + 120 * kDraws) / 180));
        for (size_t i = 0; i < treasures.size(); ++i) EXPECT_EQ(treasures[i], 180.0 * static_cast<double>(i + 1));
        // The next seed calls Listen again on the same object, so this registration has to go
        // first.
        framework::Send::UnregisterMsg(SendType::ShowTip, framework::Handler(&offers, &GiftOffers::On));
    }
}

TEST_F(GiftsTest, NoTimerRunsWhileTheCurrentWorldHasNoBoughtFloor) {
    StartGifts(false);
    offers.Listen();
    Play(1000);
    EXPECT_TRUE(offers.offers.empty());
    EXPECT_EQ(Gifts().curTime, 0);
    EXPECT_EQ(Gifts().curGoldTime, 0);

    SetFloor(1, 1);
    Play(130);
    // The clock stood at 1000 when the floor was bought. Time without a floor counts for nothing,
    // so the first gift comes 130 s later, and the treasure is not due yet.
    EXPECT_EQ(offers.Times(TipGiftType::Cash), std::vector<double>{1130}) << "130 s of play with a floor";
}

TEST_F(GiftsTest, TwoCountedGiftsStopBothTimersAndClosingOneRestartsThemFromZero) {
    StartGifts();
    ASSERT_NE(OpenMain(), nullptr);
    offers.Listen();
    Play(180);
    // The cash gift came at 130 and the treasure at 180; the next cash draw would not be due
    // before 250.
    ASSERT_EQ(offers.offers.size(), 2u);
    EXPECT_EQ(Gifts().curShowCount, 2);

    Play(1000);
    EXPECT_EQ(offers.offers.size(), 2u) << "a full group offers nothing";
    EXPECT_EQ(Gifts().curTime, 0);
    EXPECT_EQ(Gifts().curGoldTime, 0);

    ASSERT_NE(Button(TipGiftType::Cash), nullptr);
    Button(TipGiftType::Cash)->BtnTip()->Click();
    ASSERT_TRUE(GiftWindow().HasOpen());
    Play(100);
    EXPECT_EQ(Gifts().curTime, 0) << "an open window still holds its place";
    GiftWindow().BtnClose()->Click();
    EXPECT_EQ(Gifts().curShowCount, 1);
    // 100 s is short of both the 120 s and the 180 s period, so the restarted timers can be read
    // before either offers anything.
    Play(100);
    EXPECT_EQ(Gifts().curTime, 100);
    EXPECT_EQ(Gifts().curGoldTime, 100);
    EXPECT_EQ(offers.offers.size(), 2u);
}

// --- the gift window ----------------------------------------------------------------------

TEST_F(GiftsTest, EveryWayOutOfTheGiftWindowFreesThePlaceAndPaysOnce) {
    struct Case {
        const char* way;
        // How many times the reward this way out pays. It also picks the button to press further
        // down, so the values must stay distinct.
        double paidTimes;
    };
    const Case cases[] = {{"close", 0}, {"ok", 1}, {"video", 10}};
    StartGifts();
    ASSERT_NE(OpenMain(), nullptr);
    // The video case needs the advert to grant its reward, or the tenfold payment would not come.
    Ads().rewardResult = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Gifts().giftTime = 0;  // the next frame offers a gift, certainly
        Gifts().firstGift = true;
        Play(kStep);
        ui::TipBtnView* button = Button(TipGiftType::Cash);
        ASSERT_NE(button, nullptr);
        // From an empty balance, the gold afterwards is exactly what the window paid.
        Currency().SetGold(0);
        // A new recorder for each case, so the count of flying coins starts at zero.
        MsgRecorder paid;
        paid.Listen({SendType::ShowFlyCoin});

        button->BtnTip()->Click();
        ASSERT_TRUE(GiftWindow().HasOpen());
        EXPECT_FALSE(button->IsShow()) << "the button gives way to its window";
        // The reward is drawn at random, so it is read from the open window and the payment is
        // checked against it.
        const double reward = GiftWindow().Reward();
        EXPECT_EQ(TextOf(GiftWindow().TxtADReward()), framework::ToolMgr::ACNum(reward * 10, false, 3));
        EXPECT_EQ(TextOf(GiftWindow().TxtAdMul()), "x10");
        Run(2.1f);
        ASSERT_TRUE(Shown(GiftWindow().BtnOK())) << "the plain collect comes after 2 s";

        engine::ui::Button* way = c.paidTimes == 0 ? GiftWindow().BtnClose()
                                  : c.paidTimes == 1 ? GiftWindow().BtnOK()
                                                     : GiftWindow().BtnAD();
        way->Click();
        // A second payment would show in both checks below: for "ok" the balance would be twice
        // the reward, and the coins would fly twice.
        way->Click();  // a second tap while the window shrinks away
        EXPECT_FALSE(GiftWindow().HasOpen());
        EXPECT_DOUBLE_EQ(Currency().Gold(), reward * c.paidTimes);
        EXPECT_EQ(paid.Count(SendType::ShowFlyCoin), c.paidTimes > 0 ? 1u : 0u);
        EXPECT_EQ(Gifts().curShowCount, 0) << "the place is free";
        // Gives the shrinking window time to finish before the next case opens it again.
        Run(0.5f);
    }
}

// Two random gifts wait; a tap on the second while the first one's window is open opens nothing
// and so must not take the second gift's button away, or its place could never be freed.
TEST_F(GiftsTest, ATapThatOpensNoWindowKeepsTheButton) {
    StartGifts();
    ASSERT_NE(OpenMain(), nullptr);
    for (int i = 0; i < 2; ++i) {
        // Each round makes a cash gift due in the very next step, so two steps fill the group
        // without waiting out the real times.
        Gifts().giftTime = 0;
        Gifts().firstGift = true;
        Play(kStep);
    }
    ASSERT_EQ(Column().ShownCount(), 2);
    // Both gifts are of the same kind, so Button could not tell them apart; the views are taken by
    // position instead.
    ui::TipBtnView* first = Column().Views()[0].get();
    ui::TipBtnView* second = Column().Views()[1].get();
    first->BtnTip()->Click();
    ASSERT_TRUE(GiftWindow().HasOpen());
    second->BtnTip()->Click();
    EXPECT_TRUE(second->IsShow());
    EXPECT_EQ(Gifts().curShowCount, 2);

    // Once the first window is gone, the same button that did nothing before must open its gift
    // and only then hide.
    GiftWindow().BtnClose()->Click();
    Run(0.5f);
    second->BtnTip()->Click();
    EXPECT_TRUE(GiftWindow().HasOpen());
    EXPECT_FALSE(second->IsShow());
}

TEST_F(GiftsTest, TheRewardIs10To29SecondsOfTheCombinedIncomeTimesTheKindsFactor) {
    struct Case {
        TipGiftType type;
        double low;
        double high;
        double step;
    };
    // With an income of 100 per second, cash pays 0.3 of it: 10 s gives 300, 29 s gives 870, and
    // each whole second adds 30. The treasure's factor is 3, so all three figures are ten times
    // larger.
    const Case cases[] = {{TipGiftType::Cash, 300, 870, 30}, {TipGiftType::GoldProduct, 3000, 8700, 300}};
    StartGifts();
    World(1000).FloorsPerSecondIncome = 60;
    World(1001).FloorsPerSecondIncome = 40;
    ASSERT_DOUBLE_EQ(Worlds().FactorysPerSecondIncome(), 100);
    for (const Case& c : cases) {
        const TipGiftInfo* gift = Gifts().GetGiftTip(c.type);
        ASSERT_NE(gift, nullptr);
        double least = 1e300;
        double most = 0;
        // Only 20 rewards are possible, one for each whole second from 10 to 29, so 1000 draws all
        // but surely reach both ends.
        for (int i = 0; i < 1000; ++i) {
            const double reward = gift->GetRewardCount();
            least = std::min(least, reward);
            most = std::max(most, reward);
            // remainder measures the distance to the nearest multiple, so a value a hair below one
            // gives almost 0, where fmod would give almost a full step.
            EXPECT_NEAR(std::remainder(reward, c.step), 0, 1e-6) << reward;
        }
        EXPECT_DOUBLE_EQ(least, c.low);
        EXPECT_DOUBLE_EQ(most, c.high);
    }
}

TEST_F(GiftsTest, AMissingGiftOpensNoWindow) {
    StartGifts();
    EXPECT_FALSE(TipGiftWindow::OpenWindow(nullptr));
    EXPECT_FALSE(GoldItemWindow::OpenWindow(nullptr, 1000));
    // One message from each window: both refuse the missing gift by themselves.
    EXPECT_EQ(log->Count("tipGiftInfo cant be null"), 2u);
    EXPECT_FALSE(Windows().IsWindowOpen(TipGiftWindow::kName));
    EXPECT_FALSE(Windows().IsWindowOpen(GoldItemWindow::kName));
}

// --- the treasure -------------------------------------------------------------------------

TEST_F(GiftsTest, TheTreasurePaysFromTheBankWindowAndDropsMoneyInTheCity) {
    StartGifts();
    ASSERT_NE(OpenMain(), nullptr);
    // Long enough for both kinds: the cash gift at 130 and the treasure at 180, so two buttons
    // wait.
    Play(180);
    ui::TipBtnView* cash = Button(TipGiftType::Cash);
    ui::TipBtnView* bank = Button(TipGiftType::GoldProduct);
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(cash->ImgIcon()->sprite, "chest_16");
    EXPECT_EQ(cash->ImgIcon()->node().GetComponent<engine::ui::RectTransform>()->sizeDelta, engine::Vec2(64, 41));
    EXPECT_EQ(bank->ImgIcon()->sprite, "Upgrade_Treasure");
    EXPECT_EQ(bank->ImgIcon()->node().GetComponent<engine::ui::RectTransform>()->sizeDelta, engine::Vec2(80, 80));
    EXPECT_GT(bank->Go().SiblingIndex(), cash->Go().SiblingIndex()) << "the newest gift at the bottom";

    Currency().SetGold(0);
    MsgRecorder seen;
    seen.Listen({SendType::ShowFlyCoin, SendType::AddMoneyItem});
    bank->BtnTip()->Click();
    ASSERT_TRUE(BankWindow().HasOpen());
    EXPECT_EQ(BankWindow().FactoryID(), 1000);
    EXPECT_EQ(BankWindow().ImgIcon()->sprite, "chest_20");
    EXPECT_EQ(TextOf(BankWindow().TxtTitle()), "ATTACK THE BANK");
    EXPECT_EQ(TextOf(BankWindow().TxtCount()), framework::ToolMgr::ACNum(BankWindow().Reward(), false, 3));
    const double reward = BankWindow().Reward();
    BankWindow().BtnSell()->Click();
    // The second tap must do nothing; the exact balance and the exact list of messages below would
    // both show a repeat.
    BankWindow().BtnSell()->Click();
    EXPECT_DOUBLE_EQ(Currency().Gold(), reward);
    // The order counts too: the coins fly first, then the money drops in the city.
    ASSERT_EQ(seen.Types(), (std::vector<SendType>{SendType::ShowFlyCoin, SendType::AddMoneyItem}));
    EXPECT_EQ(seen.log[0].numbers.front(), 0) << "cash";
    EXPECT_EQ(seen.log[0].numbers.back(), GoldItemWindow::kFlyCoins);
    EXPECT_EQ(seen.log[1].numbers, std::vector<double>{20});
    // The sold treasure gave its place back; the cash gift still holds the other one.
    EXPECT_EQ(Gifts().curShowCount, 1);
}

// --- the column ---------------------------------------------------------------------------

TEST_F(GiftsTest, TheColumnIsAsTallAsItsShownButtonsAndIsRewrittenOnlyWhenTheirNumberChanges) {
    StartGifts();
    ASSERT_NE(OpenMain(), nullptr);
    constexpr float kRow = 92 + 8;  // the layout's cell height and spacing
    EXPECT_EQ(ColumnHeight(), 0);
    Play(130);
    EXPECT_EQ(ColumnHeight(), kRow);

    auto* rect = Column().Root().GetComponent<engine::ui::RectTransform>();
    // 7 is a height the layout would never give. If RefreshHeight wrote anything, the column would
    // be back at 100.
    rect->sizeDelta.y = 7;
    Column().RefreshHeight();
    EXPECT_EQ(ColumnHeight(), 7) << "one button still: nothing to rewrite";
    const float width = rect->sizeDelta.x;
    // 130 + 50 = 180 s, the moment the treasure adds the second button.
    Play(50);
    EXPECT_EQ(ColumnHeight(), 2 * kRow);
    EXPECT_EQ(rect->sizeDelta.x, width);
    Button(TipGiftType::Cash)->BtnTip()->Click();
    // The height falls as soon as the button gives way to its window, before that window is
    // closed.
    EXPECT_EQ(ColumnHeight(), kRow);
}

// A gift offered while the main window is closed (a world loading, the mini-game) is heard by no
// button; the column shows it when the window opens, so its place can be freed again.
TEST_F(GiftsTest, GiftsOfferedWhileTheMainWindowIsClosedShowWhenItOpens) {
    StartGifts();
    ASSERT_NE(OpenMain(), nullptr);
    // The window has been open once and is closed again before the first gift falls due, so both
    // offers find no button to show them.
    CloseMain();
    Play(180);
    EXPECT_EQ(Gifts().curShowCount, 2);
    EXPECT_EQ(Gifts().UnshownCount(), 2u);

    ASSERT_NE(OpenMain(), nullptr);
    EXPECT_EQ(Column().ShownCount(), 2);
    EXPECT_EQ(Gifts().UnshownCount(), 0u);
    CloseMain();
    ASSERT_NE(OpenMain(), nullptr);
    EXPECT_EQ(Column().ShownCount(), 2) << "reopening keeps the buttons, without copies";

    Button(TipGiftType::GoldProduct)->BtnTip()->Click();
    // Selling frees a place that was taken while no button existed, which is what lets the timers
    // start again.
    BankWindow().BtnSell()->Click();
    EXPECT_EQ(Gifts().curShowCount, 1);
    Play(10);
    EXPECT_EQ(Gifts().curTime, 10) << "the timers run again";
}

}  // namespace
