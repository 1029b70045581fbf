/*
 * Exercises the upgrade panel, its floor rows and the prestige window by clicking their buttons
 * and reading back both what is shown and what the economy now holds. A typical test starts the
 * worlds, puts floors and gold into a known state, opens the main window and then acts on a row.
 * Floors are prepared before the window opens, so the rows bind to that state. Windows, the
 * message bus, adverts and currency are reached through shared objects, so a test can change a
 * floor or the gold behind the panel and watch the rows follow. Animated results show up only
 * after the tweens are stepped, and a message recorder has to listen before the action it should
 * catch.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RecyclingScrollList.h"
#include "framework/bus/Send.h"
#include "framework/data/RefFloor.h"
#include "framework/data/RefRecord.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"
#include "ui/ResetFloorWindow.h"
#include "ui/UiScreensFixture.h"

namespace {

using economy::test::MsgRecorder;
using framework::SendType;
using framework::ToolMgr;
using ui::UpgradeItemView;

class UpgradePanelTest : public ui::test::UiScreensTest {
protected:
    // Gives the title of the tip window while it is open, and an empty string when there is no
    // window, it is closed or it has no title. An empty result therefore means that no tip is on
    // screen, and a tip closed earlier cannot satisfy a later check.
    static std::string TipText() {
        auto* tip = framework::ZarvoMsgTipWindow::Instance();
        return tip && tip->HasOpen() && tip->Title() ? tip->Title()->text : std::string();
    }
};

// --- row states ---------------------------------------------------------------------------

TEST_F(UpgradePanelTest, EachFloorStateShowsItsOneButtonAndPrice) {
    StartWorlds();
    SetFloor(1, 25, true, 0);  // the top level with a prestige left (floor 1 allows one)
    SetFloor(2, 25, true, 2);  // the top level with every prestige used (floor 2 allows two)
    SetFloor(3, 3);            // working
    SetFloor(4, 1, false);     // bought, waiting for the boss
    World(1000).FreshFloorState();
    // Gold is plentiful so that a button that cannot be pressed is explained by the floor's state
    // and not by its price. Floor 3 can be upgraded with this sum, while floor 2 stays disabled at
    // its top level.
    Currency().SetGold(1e12);
    ASSERT_NE(OpenMain(), nullptr);

    struct Case {
        int position;
        bool unlock, upgrade, blocked, reset;
        const char* level;
    };
    // Each case expects exactly one of the four buttons. Floors 1 and 2 are both at level 25 and
    // differ only in prestige: with one left the reset button shows, with none left the upgrade
    // button stays, reading "Max".
    const Case cases[] = {
        {1, false, false, false, true, "LV:25"},
        {2, false, true, false, false, "LV:25"},
        {3, false, true, false, false, "LV:3"},
        {4, false, false, true, false, "LV:0"},  // a blocked floor reads level 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("floor " + std::to_string(c.position));
        UpgradeItemView* row = Row(c.position);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Shown(row->BtnUnlock()), c.unlock);
        EXPECT_EQ(Shown(row->BtnUpgrade()), c.upgrade);
        EXPECT_EQ(Shown(row->BtnUnlocking()), c.blocked);
        EXPECT_EQ(Shown(row->BtnReset()), c.reset);
        EXPECT_EQ(TextOf(row->TxtLevel()), c.level);
        EXPECT_FALSE(Shown(row->Cover()));
    }
    // The top level reads "Max" on a button that cannot be pressed.
    EXPECT_EQ(TextOf(Row(2)->TxtUpCost()), "Max");
    EXPECT_FALSE(Row(2)->BtnUpgrade()->interactable);
    // The expected price comes from the floor itself, through the same number formatter, so
    // retuning the data tables does not break this check.
    EXPECT_EQ(TextOf(Row(3)->TxtUpCost()), ToolMgr::ACNum(Floor(1000, 3).GetUpgradeCost(), false, 3));
    EXPECT_TRUE(Row(3)->BtnUpgrade()->interactable);
    EXPECT_EQ(TextOf(Row(4)->TxtIncome()), "+0/s");
    EXPECT_FALSE(Shown(Row(1)->ImgRank())) << "no prestige yet, no badge";
    EXPECT_TRUE(Shown(Row(2)->ImgRank()));
    // The badge sprite's name ends in the number of prestiges done, so two of them give
    // "ranking2".
    EXPECT_EQ(Row(2)->ImgRank()->sprite, "ranking2");
}

TEST_F(UpgradePanelTest, UnavailableFloorsAreCoveredAndTheNextOneUncoversWhenItOpens) {
    StartWorlds();
    ASSERT_NE(OpenMain(), nullptr);
    UpgradeItemView* first = Row(1);
    UpgradeItemView* second = Row(2);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(Shown(first->Cover()));
    EXPECT_TRUE(Shown(first->BtnUnlock()));
    EXPECT_EQ(TextOf(first->TxtUnlockMoney()), "Free") << "the very first floor says it is free, not \"0\"";
    EXPECT_TRUE(first->BtnUnlock()->interactable);
    EXPECT_TRUE(Shown(first->FingerGo())) << "the tutorial points at the free floor";
    EXPECT_TRUE(Shown(second->Cover()));
    EXPECT_EQ(TextOf(second->TxtUnlockMoney()), ToolMgr::ACNum(Floor(1000, 2).GetUnlockCost(), false, 3));
    // Only a price that costs something carries the coin in front of it.
    const auto coinShown = [](UpgradeItemView* row) {
        // The coin is looked up beneath the price text's own node, so the check depends on the
        // path constant that the row view publishes.
        return Shown(row->TxtUnlockMoney()->node().Find(UpgradeItemView::kPriceCoinPath));
    };
    EXPECT_FALSE(coinShown(first));
    EXPECT_TRUE(coinShown(second));

    // No gold has been handed out here, so this purchase goes through only because the first floor
    // costs nothing.
    first->BtnUnlock()->Click();
    EXPECT_EQ(Floor(1000, 1).Level(), 1);
    EXPECT_TRUE(Shown(first->BtnUpgrade()));
    EXPECT_FALSE(Shown(first->BtnUnlock()));
    EXPECT_FALSE(Shown(first->FingerGo()));
    // The second floor opened: its cover slides away over a second, then hides.
    StepTweens(0.5f);
    // Half a second in, the cover is still sliding and must stay visible. The next step brings the
    // total to 1.1 s, just past the one-second slide, and only then may it be hidden.
    EXPECT_TRUE(Shown(second->Cover()));
    StepTweens(0.6f);
    EXPECT_FALSE(Shown(second->Cover()));
}

TEST_F(UpgradePanelTest, PricesAboveTheGoldGreyTheButtonUntilTheGoldArrives) {
    StartWorlds();
    SetFloor(1, 2);
    World(1000).FreshFloorState();
    ASSERT_NE(OpenMain(), nullptr);
    UpgradeItemView* row = Row(1);
    // The price is read before buying, because the cost belongs to the current level and changes
    // once the floor goes from 2 to 3.
    const double price = Floor(1000, 1).GetUpgradeCost();
    EXPECT_FALSE(row->BtnUpgrade()->interactable);
    // Both buttons' grey covers; the one on the upgrade button is the one on screen.
    EXPECT_TRUE(row->UpgradeGray()->ActiveSelf());
    // This looks at the cover's own active flag because the unlock button above it is hidden on a
    // floor that is already bought.
    EXPECT_TRUE(row->UnlockGray()->ActiveSelf());
    EXPECT_TRUE(Shown(row->BtnUpgrade()->node().Find("btngray")));
    EXPECT_FALSE(row->IsLight());

    // The gold equals the price exactly, which pins the boundary: having just enough counts as
    // affordable, and the purchase below leaves precisely 0.
    Currency().SetGold(price);  // GoldChange refreshes every row
    EXPECT_TRUE(row->BtnUpgrade()->interactable);
    EXPECT_FALSE(Shown(row->BtnUpgrade()->node().Find("btngray")));
    EXPECT_TRUE(row->IsLight());

    row->BtnUpgrade()->Click();
    EXPECT_EQ(Floor(1000, 1).Level(), 3);
    EXPECT_DOUBLE_EQ(Currency().Gold(), 0);
    EXPECT_FALSE(row->BtnUpgrade()->interactable) << "the next level costs more than is left";
}

TEST_F(UpgradePanelTest, ATapThatStillReachesAnUnaffordableButtonSpendsNothing) {
    StartWorlds();
    SetFloor(1, 2);
    World(1000).FreshFloorState();
    ASSERT_NE(OpenMain(), nullptr);
    Currency().SetGold(10);
    // Calling the handler directly skips the button's disabled state, so the handler itself has to
    // compare gold with price. With 10 gold the level stays 2 and the gold stays 10.
    Row(1)->OnUpgradeClick();
    EXPECT_EQ(Floor(1000, 1).Level(), 2);
    EXPECT_DOUBLE_EQ(Currency().Gold(), 10);
}

// --- the boss blocks purchases ------------------------------------------------------------

TEST_F(UpgradePanelTest, BuyingAFloorWhileTheBossWaitsIsRefusedWithTheTipAndCostsNothing) {
    StartWorlds();
    ASSERT_NE(OpenMain(), nullptr);
    // Buying the free first floor opens the second one, which can then be bought to bring up the
    // boss.
    Row(1)->BtnUnlock()->Click();
    const double price = Floor(1000, 2).GetUnlockCost();
    Currency().SetGold(price);
    Row(2)->BtnUnlock()->Click();
    // These two are hard stops, since a refusal proves nothing unless the second floor was really
    // bought and its boss is standing.
    ASSERT_EQ(Floor(1000, 2).Level(), 1);
    ASSERT_TRUE(World(1000).HasBoss());

    // The third floor with enough gold while the second one's boss stands.
    Floor(1000, 3).state = economy::FloorState::CanUnlock;
    // Twice the price rules out lack of gold as the reason for the refusal, leaving only the boss.
    Currency().SetGold(Floor(1000, 3).GetUnlockCost() * 2);
    const double before = Currency().Gold();
    Row(3)->OnUpgradeClick();
    EXPECT_EQ(Floor(1000, 3).Level(), 0);
    EXPECT_DOUBLE_EQ(Currency().Gold(), before);
    EXPECT_EQ(TipText(), "Upgrade your tornado to beat the boss!");

    // The blocked second floor answers the same way from its own button.
    ASSERT_TRUE(Shown(Row(2)->BtnUnlocking()));
    // The first tip is closed so that the text read below can only come from the second click.
    framework::WindowMgr::Instance().CloseWindow<framework::ZarvoMsgTipWindow>();
    Row(2)->BtnUnlocking()->Click();
    EXPECT_EQ(TipText(), "Upgrade your tornado to beat the boss!");
    EXPECT_DOUBLE_EQ(Currency().Gold(), before);
}

// --- stars --------------------------------------------------------------------------------

TEST_F(UpgradePanelTest, AStarLitOnScreenPaysOneDiamondAndFliesToTheStarCountLater) {
    StartWorlds();
    SetFloor(1, 14);
    World(1000).FreshFloorState();
    ASSERT_NE(OpenMain(), nullptr);
    MsgRecorder seen;
    // Recording starts after the window is open, so the counts cover what the purchase sends and
    // nothing from the first binding of the rows.
    seen.Listen({SendType::ShowFlyCoin, SendType::TryAddStar});
    EXPECT_EQ(Row(1)->CurStep(), 3) << "binding a row pays nothing for the stars it already has";
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 0);

    // Level 14 stands at three stars and level 15 lights the fourth, so gold for a single upgrade
    // is enough to cross the step.
    Currency().SetGold(Floor(1000, 1).GetUpgradeCost());
    Row(1)->BtnUpgrade()->Click();  // level 15: the fourth star
    EXPECT_EQ(Row(1)->CurStep(), 4);
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 1);
    ASSERT_EQ(seen.Count(SendType::ShowFlyCoin), 1u);
    EXPECT_EQ(seen.Last(SendType::ShowFlyCoin)->numbers, (std::vector<double>{1, 1})) << "type Diamond, one coin";
    EXPECT_EQ(seen.Count(SendType::TryAddStar), 0u);
    // The diamond is paid on the click, but the star count message waits for the flight. It is
    // still absent at 0.45 s and has been sent once by 0.55 s.
    StepTweens(0.45f);
    EXPECT_EQ(seen.Count(SendType::TryAddStar), 0u);
    StepTweens(0.1f);
    EXPECT_EQ(seen.Count(SendType::TryAddStar), 1u);

    const auto& stars = Row(1)->Stars();
    ASSERT_EQ(stars.size(), 5u);
    // The first child of each star is its lit picture, so indices 0 to 3 must show it and the
    // fifth star must stay dark.
    for (size_t i = 0; i < stars.size(); ++i) EXPECT_EQ(Shown(stars[i]->Child(0)), i < 4) << "star " << i;

    // A level inside the same star step pays nothing more.
    Currency().SetGold(Floor(1000, 1).GetUpgradeCost());
    Row(1)->BtnUpgrade()->Click();
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 1);
}

TEST_F(UpgradePanelTest, AStarLitJustBeforeThePanelClosesStillArrives) {
    StartWorlds();
    SetFloor(1, 14);
    World(1000).FreshFloorState();
    ASSERT_NE(OpenMain(), nullptr);
    MsgRecorder seen;
    seen.Listen({SendType::TryAddStar});
    Currency().SetGold(Floor(1000, 1).GetUpgradeCost());
    Row(1)->BtnUpgrade()->Click();
    CloseMain();  // a world change, say
    // The flight has to outlive the panel that started it. If closing cancelled the tween, the
    // diamond would be paid but the star count would never hear of the star. 0.6 s is past the
    // arrival time.
    StepTweens(0.6f);
    EXPECT_EQ(seen.Count(SendType::TryAddStar), 1u);
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 1);
}

// --- the prestige window ------------------------------------------------------------------

TEST_F(UpgradePanelTest, TheGainOfTheNextPrestigeReadsAsAPercentage) {
    EXPECT_EQ(ui::ResetFloorWindow::ProfitText(1), "300%");
    EXPECT_EQ(ui::ResetFloorWindow::ProfitText(2), ToolMgr::ACNum(1500, false, 3) + "%");
    // The literal is checked as well, because a comparison with the formatter alone would follow
    // any change in it. A gain of 1500 percent is shortened to three digits and a K.
    EXPECT_EQ(ui::ResetFloorWindow::ProfitText(2), "1.50K%");
    EXPECT_EQ(ui::ResetFloorWindow::ProfitText(3), "6.30K%");
}

TEST_F(UpgradePanelTest, ThePrestigeWindowOffersTheNextStageAndAVideoCarriesItOut) {
    StartWorlds();
    // Both floors are at the top level, but floor 2 has its prestiges ahead of it while floor 1
    // has already spent its only one, which the end of the test relies on.
    SetFloor(2, 25, true, 0);
    SetFloor(1, 25, true, 1);
    World(1000).FreshFloorState();
    ASSERT_NE(OpenMain(), nullptr);
    ASSERT_TRUE(Shown(Row(2)->BtnReset()));
    Row(2)->BtnReset()->Click();
    ui::ResetFloorWindow* window = ui::ResetFloorWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->HasOpen());
    EXPECT_EQ(TextOf(window->TxtCurStage()), "Stage 1 - MAX");
    EXPECT_EQ(TextOf(window->TxtNextStage()), "Stage 2");
    EXPECT_EQ(TextOf(window->TxtProfit()), "300%");
    EXPECT_EQ(window->ImgIcon()->sprite, "ranking1");

    MsgRecorder seen;
    seen.Listen({SendType::FreshUpgradeInfo});
    engine::QuietAdverts& adverts = engine::Services::Instance().QuietAdvertService();
    // The first video ends without a reward. The window must stay usable afterwards, because the
    // second click goes through the same button.
    adverts.rewardResult = false;
    window->BtnReset()->Click();
    EXPECT_EQ(Floor(1000, 2).PrestigeLv(), 0) << "a video left early pays nothing";
    adverts.rewardResult = true;
    window->BtnReset()->Click();
    Run(0.1f);
    EXPECT_EQ(Floor(1000, 2).PrestigeLv(), 1);
    // A prestige trades the levels for the stage: the floor drops from 25 back to 1 while its
    // prestige count goes from 0 to 1.
    EXPECT_EQ(Floor(1000, 2).Level(), 1);
    EXPECT_EQ(adverts.placements, (std::vector<std::string>{"ResetFloor", "ResetFloor"}));
    ASSERT_EQ(seen.Count(SendType::FreshUpgradeInfo), 1u);
    EXPECT_EQ(seen.Last(SendType::FreshUpgradeInfo)->numbers, (std::vector<double>{1})) << "row index - 1";
    EXPECT_FALSE(window->HasOpen());
    EXPECT_TRUE(Shown(Row(2)->BtnUpgrade()));
    EXPECT_EQ(Row(2)->ImgRank()->sprite, "ranking1");

    // Floor 1 has used its one prestige: bound anyway, the window offers nothing.
    window->SetFloor(&Floor(1000, 1));
    // The reward callback is called directly, past the button and the video, so the limit on
    // prestiges has to hold inside the callback too.
    window->SuccessAD();
    EXPECT_EQ(Floor(1000, 1).PrestigeLv(), 1) << "no prestige beyond the floor's last";
}

// Stages count from 1, so a floor that was never prestiged reads as stage 1 at its top level,
// and the window names the stage, badge and gain the next prestige brings.
TEST_F(UpgradePanelTest, ThePrestigeWindowNamesTheStageNowAndTheOneItSells) {
    StartWorlds();
    struct Case {
        const char* what;
        int floorKey;
        int prestige;
        const char* current;
        const char* next;
        const char* profit;
        const char* icon;
        bool offered;
    };
    // The stage shown is the prestige count plus one: with 1 prestige the window reads "Stage 2 -
    // MAX", then "Stage 3" and the gain of the second prestige, 1.50K%. With nothing left to sell,
    // the gain is empty, the badge stays at the one already earned and the button is disabled.
    for (const Case& c : {Case{"fresh floor", 3, 0, "Stage 1 - MAX", "Stage 2", "300%", "ranking1", true},
                          Case{"after one prestige", 2, 1, "Stage 2 - MAX", "Stage 3", "1.50K%", "ranking2", true},
                          Case{"no prestige left", 1, 1, "Stage 2 - MAX", "Max", "", "ranking1", false}}) {
        SCOPED_TRACE(c.what);
        SetFloor(c.floorKey, 25, true, c.prestige);
        // The window is opened without the main window or a row, so the floor has to be bound by
        // hand before its texts mean anything.
        framework::WindowMgr::Instance().OpenWindow<ui::ResetFloorWindow>();
        ui::ResetFloorWindow* window = ui::ResetFloorWindow::Instance();
        ASSERT_NE(window, nullptr);
        window->SetFloor(&Floor(1000, c.floorKey));
        EXPECT_EQ(TextOf(window->TxtCurStage()), c.current);
        EXPECT_EQ(TextOf(window->TxtNextStage()), c.next);
        EXPECT_EQ(TextOf(window->TxtProfit()), c.profit);
        EXPECT_EQ(window->ImgIcon()->sprite, c.icon);
        EXPECT_EQ(window->BtnReset()->interactable, c.offered);
        framework::WindowMgr::Instance().CloseWindow<ui::ResetFloorWindow>();
    }
}

TEST_F(UpgradePanelTest, WithoutAVideoThePrestigeWindowSaysSo) {
    StartWorlds();
    SetFloor(1, 25);
    World(1000).FreshFloorState();
    ASSERT_NE(OpenMain(), nullptr);
    Row(1)->BtnReset()->Click();
    // With no video ready the click must end in a tip and leave the prestige count at 0, rather
    // than give the prestige away.
    engine::Services::Instance().QuietAdvertService().rewardedReady = false;
    ui::ResetFloorWindow::Instance()->BtnReset()->Click();
    EXPECT_EQ(TipText(), "No Ad Ready!");
    EXPECT_EQ(Floor(1000, 1).PrestigeLv(), 0);
}

TEST_F(UpgradePanelTest, WithAdvertsRemovedThePrestigeHappensAtOnce) {
    StartWorlds();
    SetFloor(1, 25);
    World(1000).FreshFloorState();
    ASSERT_NE(OpenMain(), nullptr);
    Row(1)->BtnReset()->Click();
    monetisation::MyAdManager::SetIsRemoveAD(true);
    engine::QuietAdverts& adverts = engine::Services::Instance().QuietAdvertService();
    // No video is available either, so the prestige can only come from the path that skips
    // adverts. The empty tip and the zero count of shows confirm that neither a refusal nor a
    // video got in between.
    adverts.rewardedReady = false;
    ui::ResetFloorWindow::Instance()->BtnReset()->Click();
    EXPECT_EQ(Floor(1000, 1).PrestigeLv(), 1);
    EXPECT_EQ(adverts.rewardedShows, 0);
    EXPECT_EQ(TipText(), "");
    EXPECT_FALSE(ui::ResetFloorWindow::Instance()->HasOpen());
}

// --- listeners ----------------------------------------------------------------------------

TEST_F(UpgradePanelTest, OpeningTheMainWindowAgainAndAgainKeepsOneListenerEach) {
    StartWorlds();
    ASSERT_NE(OpenMain(), nullptr);
    // The handler counts are taken with the window open once and serve as the baseline, so the
    // test need not know how many rows subscribe.
    const size_t goldHandlers = framework::Send::Instance().HandlerCount(SendType::GoldChange);
    const size_t floorHandlers = framework::Send::Instance().HandlerCount(SendType::FreshFloorState);
    // A listener added on each opening and not removed would show up as 5 here: one from the first
    // opening and four from these.
    for (int i = 0; i < 4; ++i) {
        CloseMain();
        ASSERT_NE(OpenMain(), nullptr);
    }
    ui::UpgradePanel* panel = ui::MainWindow::Instance()->GetUpgradePanel();
    EXPECT_EQ(panel->ArrowButton()->ListenerCount(), 1u);
    EXPECT_EQ(panel->FightCloseButton()->ListenerCount(), 1u);
    for (int position = 1; position <= 4; ++position) {
        SCOPED_TRACE(position);
        UpgradeItemView* row = Row(position);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->BtnUnlock()->ListenerCount(), 1u);
        EXPECT_EQ(row->BtnUpgrade()->ListenerCount(), 1u);
        EXPECT_EQ(row->BtnUnlocking()->ListenerCount(), 1u);
        EXPECT_EQ(row->BtnReset()->ListenerCount(), 1u);
    }
    EXPECT_EQ(MainNode("Root/btnRight")->GetComponent<engine::ui::Button>()->ListenerCount(), 1u);
    EXPECT_EQ(framework::Send::Instance().HandlerCount(SendType::GoldChange), goldHandlers);
    EXPECT_EQ(framework::Send::Instance().HandlerCount(SendType::FreshFloorState), floorHandlers);

    // And one purchase still costs once.
    Row(1)->BtnUnlock()->Click();
    EXPECT_EQ(Floor(1000, 1).Level(), 1);

    CloseMain();
    // Unlike the earlier comparison with the baseline, this demands zero, so a row that stayed
    // subscribed after closing is caught even if its count never grows.
    EXPECT_EQ(framework::Send::Instance().HandlerCount(SendType::FreshFloorState), 0u) << "closed rows hear nothing";
}

TEST_F(UpgradePanelTest, AWorldOfThreeFloorsHasThreeRowsAndAsksForNoMore) {
    // The floor table is replaced before the worlds start, because they take their floors from it;
    // changing it later would leave the old set in place.
    framework::RefCache<framework::RefFloor>::Instance().map = {};
    for (int position = 1; position <= 3; ++position) AddFloor(position, 1000, 1, position);
    StartWorlds();
    ASSERT_EQ(Worlds().GetCurFloorDic().size(), 3u);
    ASSERT_NE(OpenMain(), nullptr);
    engine::ui::RecyclingScrollList* list = ui::MainWindow::Instance()->GetUpgradePanel()->List();
    EXPECT_EQ(list->ItemCount(), 3);
    // The cells actually bound are counted as well as the items, so a spare cell bound to a fourth
    // floor that does not exist would be noticed.
    EXPECT_EQ(list->BoundCells().size(), 3u);
    EXPECT_NE(Row(3), nullptr);
    EXPECT_EQ(Row(4), nullptr);
}

// --- the slide ----------------------------------------------------------------------------

TEST_F(UpgradePanelTest, TheArrowLowersThePanelToTheBottomAnchorAndRaisesItAgain) {
    StartWorlds();
    ASSERT_NE(OpenMain(), nullptr);
    ui::UpgradePanel* panel = ui::MainWindow::Instance()->GetUpgradePanel();
    // Both positions are noted before the slide, since the panel's own position changes with it
    // and the way back is measured against this starting height.
    const engine::Vec3 up = panel->Go()->Position();
    const engine::Vec3 bottom = MainNode("Root/Bottom")->Position();
    panel->ArrowButton()->Click();
    // The state flips on the click itself, before any tween has run, so a second press during the
    // slide already sees the panel as lowered.
    EXPECT_FALSE(panel->IsUp());
    StepTweens(0.5f);
    EXPECT_NEAR(panel->Go()->Position().y, bottom.y + ui::UpgradePanel::kOffset, 1e-3);
    EXPECT_NEAR(MainNode("Root/Strengthen")->Position().y, bottom.y + ui::UpgradePanel::kOffset, 1e-3)
        << "the strengthen panel travels along";
    panel->ArrowButton()->Click();
    StepTweens(0.5f);
    EXPECT_NEAR(panel->Go()->Position().y, up.y, 1e-3);
    EXPECT_TRUE(panel->IsUp());
}

}  // namespace
