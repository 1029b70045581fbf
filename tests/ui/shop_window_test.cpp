/*
 * Exercises the shop window with its three groups: advert removal, diamond packs and time warps.
 * The fixture starts the worlds, sets their incomes by hand, initialises the adverts and
 * purchases, and stores three time warp offers before ShopMgr reads them. The tests then click the
 * views' own buttons and compare the balance, the tip and the log. Others look at the layout, the
 * scrolling to a requested group, the messages sent on opening and closing, and the countdown of a
 * running offer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiScreensFixture.h"
#include "economy/ShopMgr.h"
#include "engine/Log.h"
#include "framework/data/RefShop.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IAPWaitWindow.h"
#include "monetisation/MyAdManager.h"
#include "monetisation/NotAdsMgr.h"
#include "ui/ShopWindow.h"

namespace ui::test {
namespace {

using framework::ItemType;
using framework::UnLockType;
using monetisation::IAPWaitWindow;

// The shop over its real layout, with worlds earning 2 000 and 500 a second and the offers
// 30 min / 2 h for diamonds and one row whose payment the game does not know.
class ShopWindowTest : public UiScreensTest {
protected:
    // The sum of the two incomes set below, 2000 + 500; a warp pays for all worlds together.
    static constexpr double kIncome = 2500;

    void SetUp() override {
        UiScreensTest::SetUp();
        StartWorlds();
        World(1000).FloorsPerSecondIncome = 2000;
        World(1001).FloorsPerSecondIncome = 500;
        monetisation::MyAdManager::Init();
        monetisation::NotAdsMgr::Instance().Init();
        monetisation::IAPManager::Instance().InitIAP();
        AddOffer(1, UnLockType::Diamond, 60, 1800);
        AddOffer(2, UnLockType::Diamond, 200, 7200);
        // The price is 0, so a refusal of this offer cannot come from a lack of diamonds and must
        // come from its payment type.
        AddOffer(3, static_cast<UnLockType>(9), 0, 60);
        economy::ShopMgr::Instance().Init();
        log = engine::Log::Instance().Capture();
    }

    // Description and icon are the same for each offer, so the 30-minute one also reads "2 h of
    // income". Price and seconds are what tell the offers apart.
    static void AddOffer(int id, UnLockType unlock, int price, int seconds) {
        framework::RefShop row;
        row.ItemId = id;
        row.UnLockType = unlock;
        row.ItemType = ItemType::TimeWarp;
        row.Param = price;
        row.Value = seconds;
        row.Desc = "2 h of income";
        row.Icon = "timewarp_2";
        framework::RefCache<framework::RefShop>::Instance().map.Store(id, row);
    }

    // No time is run after opening: the groups and their views can be read at once, but scrolling
    // still needs a Run.
    static ShopWindow& Shop() {
        Windows().OpenWindow<ShopWindow>();
        return *ShopWindow::Instance();
    }
    // The index is the place in the list counted from 0, not the offer's id: Warp(1) is offer 2.
    // The shop must have been opened, and an index past the end throws.
    static TimeWarpView& Warp(size_t index) { return *ShopWindow::Instance()->GetTimeWarp()->Views().at(index); }
    static std::string TipText() {
        framework::ZarvoMsgTipWindow* tip = framework::ZarvoMsgTipWindow::Instance();
        return Windows().IsWindowOpen(framework::ZarvoMsgTipWindow::kName) && tip ? TextOf(tip->Title()) : std::string();
    }

    std::shared_ptr<engine::MemoryLogSink> log;
};

TEST_F(ShopWindowTest, OwningAdRemovalHidesItsGroupAndTheOthersMoveUp) {
    ShopWindow& shop = Shop();
    ASSERT_NE(shop.GetNotAdsPanel(), nullptr);
    EXPECT_TRUE(Shown(shop.GetNotAdsPanel()->Root()));
    // Positions further down are negative, so a value below 0 means the packs sit under the advert
    // removal group.
    EXPECT_LT(shop.GetIAPPanel()->AnchoredY(), 0);
    ASSERT_NE(shop.GetNotAdsPanel()->limitNotAdsView->txtCost, nullptr);
    EXPECT_EQ(TextOf(shop.GetNotAdsPanel()->limitNotAdsView->txtCost), "$4.99");
    EXPECT_EQ(TextOf(shop.GetNotAdsPanel()->noAdsPlusView->txtCost), "$9.99");
    Windows().CloseWindow<ShopWindow>();

    monetisation::MyAdManager::SetIsRemoveAD(true);
    // The group is hidden and the others moved on this new opening. The reference taken earlier
    // stays valid because the same window instance is opened again.
    Shop();
    EXPECT_FALSE(Shown(shop.GetNotAdsPanel()->Root()));
    EXPECT_FLOAT_EQ(shop.GetIAPPanel()->AnchoredY(), 0) << "no gap where the offers were";
}

TEST_F(ShopWindowTest, EveryDiamondPackIsListedWithItsAmountPriceAndIcon) {
    ShopWindow& shop = Shop();
    const auto& views = shop.GetIAPPanel()->Views();
    ASSERT_EQ(views.size(), 6u);
    const char* amounts[] = {"200", "550", "1150", "2400", "6000", "13000"};
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        // The amount passes through the game's own number format, so the test holds whether or not
        // large amounts are shortened.
        EXPECT_EQ(TextOf(views[i]->txtTitle), framework::ToolMgr::ACNum_Old(std::stod(amounts[i]), false, 3));
        EXPECT_EQ(TextOf(views[i]->txtCost), views[i]->iapData->desc);
        EXPECT_TRUE(Shown(views[i]->Root()));
    }
    EXPECT_EQ(views[0]->iapData->iconStr, "diamond_13");
}

TEST_F(ShopWindowTest, ATwoHourWarpShowsAndPaysTwoHoursOfCombinedIncome) {
    Currency().SetDiamond(250);
    Shop();
    TimeWarpView& warp = Warp(1);
    // 2500 a second for 7200 seconds makes 18,000,000.
    EXPECT_EQ(TextOf(warp.txtTitle), framework::ToolMgr::ACNum(kIncome * 7200, false, 3));
    EXPECT_EQ(TextOf(warp.txtCost), "200");
    EXPECT_EQ(TextOf(warp.txtMul), "2 h of income");
    ASSERT_TRUE(warp.button->Click());
    // Compared with the whole balance, so this relies on the gold being 0 before the click.
    EXPECT_DOUBLE_EQ(Currency().Gold(), kIncome * 7200);
    // 250 minus the price of 200.
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 50);
    // The tip formats its number with ACNum_Old while the title uses ACNum; the two are not
    // interchangeable here.
    EXPECT_EQ(TipText(), "Get " + framework::ToolMgr::ACNum_Old(kIncome * 7200, false, 3) + " Cash!");
}

TEST_F(ShopWindowTest, AWarpThatCannotBePaidTakesNothing) {
    struct Case {
        const char* name;
        size_t entry;
        const char* tip;
        bool logged;
    };
    // The first entry costs 200 and the player has 199, one short. The second has a payment type
    // the shop cannot handle: it shows no tip and leaves a line in the log instead.
    const Case cases[] = {
        {"too few diamonds", 1, "Not much diamonds", false},
        {"an unknown payment", 2, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without closing it, the tip of the first case would still be open and be read as the
        // answer to the second.
        Windows().CloseWindow(framework::ZarvoMsgTipWindow::kName);
        log->Clear();
        Currency().SetDiamond(199);
        Currency().SetGold(0);
        Shop();
        ASSERT_TRUE(Warp(c.entry).button->Click());
        EXPECT_DOUBLE_EQ(Currency().Diamond(), 199);
        EXPECT_DOUBLE_EQ(Currency().Gold(), 0);
        EXPECT_EQ(TipText(), c.tip);
        EXPECT_EQ(log->Contains("not define type:"), c.logged);
    }
}

TEST_F(ShopWindowTest, OpeningAndClosingRepeatedlyLeavesOneCloseListener) {
    for (int round = 0; round < 4; ++round) {
        ShopWindow& shop = Shop();
        ASSERT_NE(shop.BtnClose(), nullptr);
        EXPECT_EQ(shop.BtnClose()->ListenerCount(), 1u) << round;
        ASSERT_TRUE(shop.BtnClose()->Click());
        EXPECT_FALSE(Windows().IsWindowOpen(ShopWindow::kName));
        // Closing removes the listener, so the next opening adds its own to an empty list and the
        // count stays at 1.
        EXPECT_EQ(shop.BtnClose()->ListenerCount(), 0u);
    }
}

TEST_F(ShopWindowTest, ADiamondPackBoughtInTheShopArrivesWithItsTip) {
    ShopWindow& shop = Shop();
    IAPView& pack = *shop.GetIAPPanel()->Views().at(0);
    // The purchase finishes within the click in this setup, so the waiting window already reports
    // success on the next line.
    ASSERT_TRUE(pack.button->Click());
    ASSERT_TRUE(Windows().IsWindowOpen(IAPWaitWindow::kName));
    IAPWaitWindow* wait = IAPWaitWindow::Instance();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(TextOf(wait->TxtDesc()), "Purchase Success");
    // The diamonds come with the purchase and not with the player's OK, which just closes the
    // window and brings the tip.
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 200);
    EXPECT_EQ(TipText(), "") << "the tip follows the player's OK";
    wait->OnCloseClick();
    EXPECT_EQ(TipText(), "Get 200 Diamond!");
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 200) << "paid once";
}

TEST_F(ShopWindowTest, ThePageScrollsToTheRequestedGroup) {
    struct Case {
        ShopPageType page;
        const char* name;
    };
    for (const Case& c : {Case{ShopPageType::IAP, "diamonds"}, Case{ShopPageType::TimeWarp, "time warps"},
                          Case{ShopPageType::NoAds, "top"}}) {
        SCOPED_TRACE(c.name);
        ShopWindow::OpenWindow(c.page);
        ShopWindow& shop = *ShopWindow::Instance();
        // Taken before any time runs, so the scroll is compared with where the group was at
        // opening.
        const float target = shop.PageY(c.page);
        Run(0.05f);
        // The top page needs no movement and is in place at once. For the others the scroll must
        // still be at 0 after 0.05 s.
        EXPECT_FLOAT_EQ(shop.ScrollY(), c.page == ShopPageType::NoAds ? target : 0) << "nothing moves before 0.1 s";
        Run(0.7f);
        EXPECT_FLOAT_EQ(shop.ScrollY(), target);
        // The request is used up by then: the page type is back at its default, whichever group
        // was asked for.
        EXPECT_EQ(shop.pageType, ShopPageType::NoAds);
        Windows().CloseWindow<ShopWindow>();
    }
    Shop();
    ShopWindow& shop = *ShopWindow::Instance();
    // Scrolling down is positive while positions further down are negative, hence the changed
    // sign: a group at -300 needs a scroll of 300.
    EXPECT_FLOAT_EQ(shop.PageY(ShopPageType::IAP), -shop.GetIAPPanel()->AnchoredY());
    EXPECT_GT(shop.PageY(ShopPageType::TimeWarp), shop.PageY(ShopPageType::IAP));
}

// While the shop is up the city's camera rests and the top bar drops its settings button.
TEST_F(ShopWindowTest, TheShopSwitchesTheCameraAndTheSettingsButtonOffWhileOpen) {
    economy::test::MsgRecorder recorder;
    // Listening starts before the shop opens, so the messages sent by the opening are caught. In
    // both kinds 0 means off and 1 means on.
    recorder.Listen({framework::SendType::SetBtnSetting, framework::SendType::SetMainCameraEnable});
    Shop();
    Run(0.5f);
    ASSERT_NE(recorder.Last(framework::SendType::SetBtnSetting), nullptr);
    EXPECT_EQ(recorder.Last(framework::SendType::SetBtnSetting)->numbers, std::vector<double>{0});
    ASSERT_NE(recorder.Last(framework::SendType::SetMainCameraEnable), nullptr);
    EXPECT_EQ(recorder.Last(framework::SendType::SetMainCameraEnable)->numbers, std::vector<double>{0});
    Windows().CloseWindow<ShopWindow>();
    // Checked with no time run, so both must be switched on again during the closing itself.
    EXPECT_EQ(recorder.Last(framework::SendType::SetBtnSetting)->numbers, std::vector<double>{1});
    EXPECT_EQ(recorder.Last(framework::SendType::SetMainCameraEnable)->numbers, std::vector<double>{1});
}

// Buying the week again while it runs would throw away the days left, so its button goes and the
// time left counts down in its place.
TEST_F(ShopWindowTest, WhileTheWeekRunsItsOfferCountsDownInsteadOfSelling) {
    monetisation::NotAdsMgr::Instance().SetLimit(7);
    ShopWindow& shop = Shop();
    NotAdsPanel& panel = *shop.GetNotAdsPanel();
    EXPECT_FALSE(Shown(panel.limitNotAdsView->btnBuy));
    EXPECT_TRUE(Shown(panel.noAdsPlusView->btnBuy)) << "removal for good is still on sale";
    EXPECT_TRUE(Shown(panel.txtLimitTime));
    // Seven days are 7 * 24 = 168 hours.
    EXPECT_EQ(TextOf(panel.txtLimitTime), "current valid time:\n168:00:00");
    engine::Services::Instance().QuietSystemService().utcNow += 61;
    // The label is renewed after about a second of game time, but the time left comes from the
    // system clock moved above: 168:00:00 less 61 seconds is 167:58:59, with nothing taken off for
    // the 1.05 s run here.
    Run(1.05f);
    EXPECT_EQ(TextOf(panel.txtLimitTime), "current valid time:\n167:58:59");
}

}  // namespace
}  // namespace ui::test
