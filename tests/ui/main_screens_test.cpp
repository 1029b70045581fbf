/*
 * Works the main window, the top bar, the new world window and the settings through their buttons
 * and bus messages, then reads back the nodes, texts, sprites, balances and stored values. A
 * window is opened through Windows() and reached through its Instance, which the tests check
 * before use. State set before a window opens must show at once; where a test changes a flag in a
 * manager afterwards, it sends the matching message so the open window takes the change in. The
 * world tests begin with StartWorlds, the settings tests with the settings manager's Init.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/ObstacleClearing.h"
#include "framework/bus/Send.h"
#include "framework/data/RefDataMgr.h"
#include "framework/data/RefLanguage.h"
#include "framework/data/RefWorld.h"
#include "framework/pool/ObjectPool.h"
#include "framework/save/LocalSave.h"
#include "framework/settings/LanguageMgr.h"
#include "framework/settings/SettingsMgr.h"
#include "framework/tools/ToolMgr.h"
#include "ui/NewSceneWindow.h"
#include "ui/SettingWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/UiScreensFixture.h"

namespace {

using economy::test::MsgRecorder;
using framework::Send;
using framework::SendType;
using framework::ToolMgr;

class MainScreensTest : public ui::test::UiScreensTest {
protected:
    // Buys the first n floors of world 1000 the player's way, each boss beaten at once.
    void BuyFloors(int n) {
        // n is a total, not an addition, and the main window must be open because the rows belong
        // to it. BuyFloors(2) after BuyFloors(1) passes over floor 1 again, and the level check
        // then demands that the extra click leaves it at 1.
        for (int position = 1; position <= n; ++position) {
            economy::FloorInfo& floor = Floor(1000, position);
            // The price is added to what is there, so the floor can be paid for whatever the
            // balance was.
            Currency().SetGold(Currency().Gold() + floor.GetUnlockCost());
            ui::UpgradeItemView* row = Row(position);
            // A failed assertion leaves only this helper; the calling test goes on with the floors
            // bought so far.
            ASSERT_NE(row, nullptr) << position;
            row->BtnUnlock()->Click();
            ASSERT_EQ(floor.Level(), 1) << position;
            // Beaten directly on the world, so no boss is left waiting when the next floor is
            // bought.
            if (World(1000).HasBoss()) World(1000).BossDeath();
        }
    }
    static bool Visible(std::string_view path) { return Shown(MainNode(path)); }
};

// --- the main window ----------------------------------------------------------------------

TEST_F(MainScreensTest, TheRightArrowWaitsForTheThirdFloorAndTheLeftOneForASecondWorld) {
    StartWorlds();
    ASSERT_NE(OpenMain(), nullptr);
    EXPECT_FALSE(Visible("Root/btnLeft"));
    EXPECT_FALSE(Visible("Root/btnRight"));
    EXPECT_FALSE(Visible("Root/RightPanel/btnSpin")) << "nothing bought, nothing to spin for";
    BuyFloors(1);
    EXPECT_TRUE(Visible("Root/RightPanel/btnSpin"));
    BuyFloors(2);
    EXPECT_FALSE(Visible("Root/btnRight"));
    // The third floor is made buyable by hand and given exactly its price, so the arrow can be
    // checked right after this one purchase, with no boss beaten in between.
    Floor(1000, 3).state = economy::FloorState::CanUnlock;
    Currency().SetGold(Floor(1000, 3).GetUnlockCost());
    Row(3)->BtnUnlock()->Click();
    EXPECT_TRUE(Visible("Root/btnRight"));

    // The right arrow offers the locked next world for sale instead of going there.
    MainNode("Root/btnRight")->GetComponent<engine::ui::Button>()->Click();
    EXPECT_TRUE(Windows().IsWindowOpen("NewSceneWindow"));
    // Opening the offer must not move the player; the current world changes only with a purchase.
    EXPECT_EQ(Worlds().currentWorldID(), 1000);
}

TEST_F(MainScreensTest, TheLastWorldHasNoRightArrow) {
    StartWorlds();
    // 1002 is the last world the fixture sets up, so there is none to its right.
    Worlds().SetCurrentWorldID(1002);
    // Three bought floors are what brings out the right arrow in world 1000. With them in place
    // here, its absence can only come from the missing next world.
    for (int floor = 21; floor <= 23; ++floor) {
        Floor(1002, floor).SetLevel(1);
        Floor(1002, floor).state = economy::FloorState::Unlock;
    }
    ASSERT_NE(OpenMain(), nullptr);
    EXPECT_TRUE(Visible("Root/btnLeft"));
    EXPECT_FALSE(Visible("Root/btnRight"));
}

TEST_F(MainScreensTest, TheFlyingRewardComesEverySixtySecondsOfIncomeAndOnlyOneAtATime) {
    StartWorlds();
    ui::MainWindow* main = OpenMain();
    ASSERT_NE(main, nullptr);
    MsgRecorder seen;
    seen.Listen({SendType::ShowFlyReward});
    main->Update(61);
    EXPECT_EQ(seen.Count(SendType::ShowFlyReward), 0u) << "no income, no reward";
    // Time without income is not saved up: the 61 s are gone, so the first reward still needs a
    // full 60 s once a floor earns.
    EXPECT_FLOAT_EQ(main->curShowFlyTime, 0);

    BuyFloors(1);
    // 59 single seconds stay just below the limit, and the next one reaches it.
    for (int i = 0; i < 59; ++i) main->Update(1);
    EXPECT_EQ(seen.Count(SendType::ShowFlyReward), 0u);
    main->Update(1);
    EXPECT_EQ(seen.Count(SendType::ShowFlyReward), 1u);
    EXPECT_TRUE(main->IsShowFly);
    // Twice the waiting time passes while a reward is still out, and no second one may be sent.
    main->Update(120);
    EXPECT_EQ(seen.Count(SendType::ShowFlyReward), 1u) << "one out at a time";
    // Hiding the reward is what lets the next one come; 60 s later it is due.
    Send::SendMsg(SendType::HideFlyReward);
    main->Update(60);
    EXPECT_EQ(seen.Count(SendType::ShowFlyReward), 2u);
}

TEST_F(MainScreensTest, ABossWaitingAtOpenShowsTheStrengthenPanelUntilItDies) {
    StartWorlds();
    SetFloor(1, 5);
    SetFloor(2, 1, false);
    // Set before the window opens and without a message, so the window has to find the waiting
    // boss by itself.
    World(1000).SetHasBoss(true);
    ui::MainWindow* main = OpenMain();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsStrengthenShowing());
    EXPECT_FALSE(main->GetUpgradePanel()->IsListShowing());
    EXPECT_TRUE(Visible("Root/UpgradePanel/btnClose")) << "the way back to the floors";
    EXPECT_TRUE(Visible("Root/UpgradePanel/Btn_TornadoUpgrade"));
    EXPECT_TRUE(Visible("Root/UpgradePanel/Btn_ADTornado"));
    auto* icon = MainNode("Root/UpgradePanel/Btn_TornadoUpgrade/Btn_tornadoButton/outline/BG/Image")
                     ->GetComponent<engine::ui::Image>();
    // The icon stands for the panel on show: the cyclone with the strengthen panel, the arrow with
    // the floor list.
    EXPECT_EQ(icon->sprite, "btn_icon_cyclone");

    // The switch goes back and forth by what shows now.
    auto* toggle = MainNode("Root/UpgradePanel/Btn_TornadoUpgrade/Btn_tornadoButton/outline/BG")
                       ->GetComponent<engine::ui::Button>();
    toggle->Click();
    EXPECT_FALSE(main->IsStrengthenShowing());
    EXPECT_TRUE(main->GetUpgradePanel()->IsListShowing());
    EXPECT_EQ(icon->sprite, "Icon_WhiteIcon_Arrow_Up");
    toggle->Click();
    EXPECT_TRUE(main->IsStrengthenShowing());

    World(1000).BossDeath();
    // The world loses its boss first and the message follows, so whoever reacts to it already
    // finds no boss there.
    Send::SendMsg(SendType::BossDeath);
    EXPECT_FALSE(main->IsStrengthenShowing());
    EXPECT_TRUE(main->GetUpgradePanel()->IsListShowing());
    EXPECT_FALSE(Visible("Root/UpgradePanel/Btn_TornadoUpgrade")) << "no boss, no fight buttons";
    EXPECT_FALSE(Visible("Root/UpgradePanel/Btn_ADTornado"));
}

TEST_F(MainScreensTest, IncomePopUpsComeFromThePoolAndGoWithAWorldChange) {
    StartWorlds();
    // The pop-ups are taken from the pool, so it is set up before the first gain is announced.
    framework::ObjectPool::Instance().Init();
    ui::MainWindow* main = OpenMain();
    ASSERT_NE(main, nullptr);
    Send::SendMsg(SendType::ShowGain, 125.0);
    Send::SendMsg(SendType::ShowGain, 250.0);
    EXPECT_EQ(main->CoinCountOnScreen(), 2u);
    // Both pop-ups must go at once with the old world, without waiting for their own time to run
    // out.
    Send::SendMsg(SendType::WorldChange, false);
    EXPECT_EQ(main->CoinCountOnScreen(), 0u);
}

TEST_F(MainScreensTest, TheTapMarkerLandsWhereThePointerWentDown) {
    StartWorlds();
    ASSERT_NE(OpenMain(), nullptr);
    // A 1500 x 2668 screen: twice the reference, so both axes halve into layout units.
    engine::QuietSystemInfo& system = engine::Services::Instance().QuietSystemService();
    system.screenWidth = 1500;
    system.screenHeight = 2668;
    // The pointer is in the bottom right corner and the marker is placed from the centre: 1500 / 2
    // - 750 / 2 = 375 across, and 0 - 1334 / 2 = -667 down.
    Send::SendMsg(SendType::ShowTapFX, engine::Vec3{1500, 0, 0});
    engine::Node* marker = MainNode("Root/TapFX");
    ASSERT_TRUE(Shown(marker));
    EXPECT_FLOAT_EQ(marker->LocalPosition().x, 375);
    EXPECT_FLOAT_EQ(marker->LocalPosition().y, -667);
}

// --- the top bar --------------------------------------------------------------------------

class TopDataTest : public MainScreensTest {
protected:
    ui::TopDataWindow* OpenTop() {
        // The window is opened by type and then fetched from its Instance, so callers assert the
        // result before they use it.
        Windows().OpenWindow<ui::TopDataWindow>();
        return ui::TopDataWindow::Instance();
    }
};

TEST_F(TopDataTest, BalancesAndIncomeFollowTheirMessages) {
    StartWorlds();
    SetFloor(1, 3);
    // The floor's figures are worked out first and the world's income after them, both before the
    // window opens, so its first text already shows an income.
    Floor(1000, 1).FreshData();
    World(1000).RefreshSecondIncome();
    ui::TopDataWindow* top = OpenTop();
    ASSERT_NE(top, nullptr);
    const double perSecond = Worlds().FactorysPerSecondIncome();
    // An income of zero would make the doubled figure below equal to the plain one, and the test
    // would prove nothing.
    ASSERT_GT(perSecond, 0);
    EXPECT_EQ(TextOf(top->TxtSecondIncome()), "+" + ToolMgr::ACNum(perSecond, false, 3) + "/s");
    EXPECT_FALSE(Shown(top->TxtMul()));

    // No message is sent by hand here: setting a balance must reach its label by itself. 1234 is
    // cut to three figures and reads 1.23K.
    Currency().SetGold(1234);
    Currency().SetDiamond(56);
    EXPECT_EQ(TextOf(top->TxtMoney()), "1.23K");
    EXPECT_EQ(TextOf(top->TxtDiamond()), "56");

    // Double income shows as the badge, not in the number; the speed boost doubles the number.
    Worlds().DoubleIncome = true;
    Send::SendMsg(SendType::DoubleIncomeOpen, true);
    Send::SendMsg(SendType::FreshPerIncome);
    EXPECT_TRUE(Shown(top->TxtMul()));
    EXPECT_EQ(TextOf(top->TxtSecondIncome()), "+" + ToolMgr::ACNum(perSecond, false, 3) + "/s");
    // The double income is still on at this point, so a figure of twice perSecond also shows that
    // the two do not multiply to four.
    Worlds().Boost = true;
    Send::SendMsg(SendType::FreshPerIncome);
    EXPECT_EQ(TextOf(top->TxtSecondIncome()), "+" + ToolMgr::ACNum(perSecond * 2, false, 3) + "/s");

    Send::SendMsg(SendType::SetBtnSetting, false);
    EXPECT_FALSE(Shown(top->BtnSet()));
}

TEST_F(TopDataTest, TheIncomeGreysWhileAnObstacleHoldsThePaymentsBack) {
    StartWorlds();
    SetFloor(1, 3);
    Floor(1000, 1).FreshData();
    World(1000).RefreshSecondIncome();
    ui::TopDataWindow* top = OpenTop();
    ASSERT_NE(top, nullptr);
    // The normal colour is read from the label itself, so the test holds whatever colour the
    // layout gives it.
    const engine::Color running = top->TxtSecondIncome()->color;
    const std::string figure = TextOf(top->TxtSecondIncome());
    // If the two colours were the same, every colour check below would pass without any greying.
    ASSERT_NE(running, ui::TopDataWindow::kIncomeWaitingColor);

    // The obstacle has arrived: the payments stop, and the figure says so without changing.
    economy::ObstacleClearing::Instance().active = true;
    // The flag is set before the message goes out, and cleared before the one further down, so the
    // window finds the new state when it reacts.
    Send::SendMsg(SendType::StartClearObstacle);
    EXPECT_EQ(top->TxtSecondIncome()->color, ui::TopDataWindow::kIncomeWaitingColor);
    EXPECT_EQ(TextOf(top->TxtSecondIncome()), figure);
    // Any refresh meanwhile keeps it waiting.
    Send::SendMsg(SendType::FreshPerIncome);
    EXPECT_EQ(top->TxtSecondIncome()->color, ui::TopDataWindow::kIncomeWaitingColor);

    // Torn down (or removed by a boss or a world change): the payments run again.
    economy::ObstacleClearing::Instance().active = false;
    Send::SendMsg(SendType::ObstacleChange);
    EXPECT_EQ(top->TxtSecondIncome()->color, running);
}

TEST_F(TopDataTest, NoCoinsFlyForACountOfZero) {
    StartWorlds();
    framework::ObjectPool::Instance().Init();
    ASSERT_NE(OpenTop(), nullptr);
    // The number of coin effects in the pool before the message; a coin sent flying would be
    // expected to disturb it.
    const size_t before = framework::ObjectPool::Instance().PooledCount(framework::ObjectPool::KeyOf("Particle", "FxFly", false));
    // The last argument is the number of coins.
    Send::SendMsg(SendType::ShowFlyCoin, 1, engine::Vec3{}, 0);
    EXPECT_EQ(framework::ObjectPool::Instance().PooledCount(framework::ObjectPool::KeyOf("Particle", "FxFly", false)), before);
    // An attempt to fetch the effect that failed could leave the pool's count as it was, so the
    // log is searched for its name as well.
    for (const auto& entry : log->Entries()) EXPECT_EQ(entry.message.find("FxFly"), std::string::npos) << entry.message;
}

TEST_F(TopDataTest, TheSettingsButtonOpensTheSettings) {
    StartWorlds();
    ui::TopDataWindow* top = OpenTop();
    ASSERT_NE(top, nullptr);
    top->BtnSet()->Click();
    EXPECT_TRUE(Windows().IsWindowOpen("SettingWindow"));
}

// --- the new world window -----------------------------------------------------------------

TEST_F(MainScreensTest, TheNewWorldWindowShowsTheNextThemeAndSellsItForItsPrice) {
    StartWorlds();
    struct Case {
        int current;
        const char* icon;
    };
    // The icon is that of the world after the current one, and the row wraps round: after 1002
    // comes World_1 again. The name needs only an id, so no window is open yet.
    for (const Case& c : {Case{1000, "World_2"}, Case{1001, "World_3"}, Case{1002, "World_1"}}) {
        EXPECT_EQ(ui::NewSceneWindow::IconName(c.current), c.icon) << c.current;
    }

    Windows().OpenWindow<ui::NewSceneWindow>();
    ui::NewSceneWindow* window = ui::NewSceneWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->World(), nullptr);
    EXPECT_EQ(window->World()->worldID, 1001);
    EXPECT_EQ(window->ImgIcon()->sprite, "World_2");
    const double cost = Worlds().GetUnlockWorldCost();
    EXPECT_DOUBLE_EQ(window->Cost(), cost);
    EXPECT_EQ(TextOf(window->TxtMoney()), ToolMgr::ACNum(cost, false, 3));
    EXPECT_TRUE(Shown(window->ImgNot()));
    EXPECT_FALSE(window->BtnUnlock()->interactable);
    // Calls the handler directly, past the greyed button, so the purchase itself must refuse when
    // the gold is short.
    window->OnUnlockClick();
    EXPECT_FALSE(World(1001).IsUnlock()) << "not without the gold";

    // Gold arriving while the window is open makes it buyable at once.
    Currency().SetGold(cost + 5);
    EXPECT_FALSE(Shown(window->ImgNot()));
    EXPECT_TRUE(window->BtnUnlock()->interactable);
    // One click does all of it: the world is unlocked and paid for, it becomes the current one,
    // and the window closes.
    window->BtnUnlock()->Click();
    EXPECT_TRUE(World(1001).IsUnlock());
    EXPECT_DOUBLE_EQ(Currency().Gold(), 5);
    EXPECT_EQ(Worlds().currentWorldID(), 1001);
    EXPECT_FALSE(window->HasOpen());
}

// The game's own world and language tables: the window names the city it sells in the
// player's language and shows that city's picture, the one its scene is built from.
TEST_F(MainScreensTest, TheNewWorldWindowNamesAndPicturesTheCityItSells) {
    // Loaded before StartWorlds, so the worlds are built from these rows. This table goes on to
    // 1003, so 1002 has a next world here.
    for (const char* table : {"world", "language"}) framework::RefDataMgr::Instance().LoadTable(table);
    StartWorlds();
    framework::SettingsMgr::Instance().SetCurLang(15);
    struct Case {
        int current;
        int next;
        const char* name;
        const char* picture;
    };
    for (const Case& c : {Case{1000, 1001, "Bay Harbour", "World_2"}, Case{1001, 1002, "Funland", "World_3"},
                          Case{1002, 1003, "Maple Hill", "World_1"}}) {
        SCOPED_TRACE(c.current);
        // The window is opened after the switch, because the city it sells follows from the
        // current world.
        Worlds().SetCurrentWorldID(c.current);
        Windows().OpenWindow<ui::NewSceneWindow>();
        ui::NewSceneWindow* window = ui::NewSceneWindow::Instance();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->World(), nullptr);
        EXPECT_EQ(window->World()->worldID, c.next);
        EXPECT_EQ(ui::NewSceneWindow::NameKey(window->World()), c.name);
        EXPECT_EQ(TextOf(window->TxtName()), framework::RefLanguage::GetValue(c.name, 15));
        // The English name is also the key. A text equal to it would mean that the key was shown
        // without being translated.
        EXPECT_NE(TextOf(window->TxtName()), c.name) << "read through the language table, in German";
        EXPECT_EQ(window->ImgIcon()->sprite, c.picture);
        EXPECT_EQ(window->ImgIcon()->sprite, window->World()->refWorld->Prefab) << "the picture of the city's own scene";
        // Closed so that the next case opens the window anew for its own current world.
        Windows().CloseWindow<ui::NewSceneWindow>();
    }
    EXPECT_EQ(ui::NewSceneWindow::NameKey(nullptr), "") << "no next world names nothing";
}

// --- settings -----------------------------------------------------------------------------

TEST_F(MainScreensTest, SettingsSwitchAtOnceAndAreStored) {
    framework::SettingsMgr::Instance().Init();
    Windows().OpenWindow<ui::SettingWindow>();
    ui::SettingWindow* window = ui::SettingWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->BtnSound() && window->BtnMusic() && window->BtnVibrate());
    // Music starts out on, so the first click has to switch it off.
    EXPECT_TRUE(window->ShowsOn(window->BtnMusic()));

    window->BtnMusic()->Click();
    EXPECT_FALSE(framework::SettingsMgr::Instance().OpenMusic());
    EXPECT_FALSE(window->ShowsOn(window->BtnMusic()));
    // The fallback is true, so a value that was never stored would read as true and fail; false
    // can only come from the store.
    EXPECT_FALSE(framework::LocalSave::GetBool(framework::SettingsMgr::MUSIC_KEY, true));
    window->BtnSound()->Click();
    EXPECT_FALSE(framework::SettingsMgr::Instance().OpenSound());
    // Sound that is off also reads as volume 0, so whatever plays by the volume falls silent.
    EXPECT_FLOAT_EQ(framework::SettingsMgr::Instance().SoundVolume(), 0);
    window->BtnVibrate()->Click();
    EXPECT_FALSE(framework::LocalSave::GetBool(framework::SettingsMgr::VIBRATE_KEY, true));
    // The second click turns it back on: the button switches by the present state and does not
    // only turn things off.
    window->BtnVibrate()->Click();
    EXPECT_TRUE(framework::SettingsMgr::Instance().OpenVibrate());
    EXPECT_TRUE(window->ShowsOn(window->BtnVibrate()));
}

TEST_F(MainScreensTest, TheLanguageListHasEveryLanguageAndAPickIsStoredAndAnnounced) {
    framework::SettingsMgr::Instance().Init();
    Windows().OpenWindow<ui::SettingWindow>();
    ui::SettingWindow* window = ui::SettingWindow::Instance();
    ASSERT_NE(window, nullptr);
    const auto& buttons = window->LanguageButtons();
    // One button for each entry in the language table, so a language added there must also appear
    // in the list.
    ASSERT_EQ(buttons.size(), framework::SettingsMgr::languageDic.size());
    MsgRecorder seen;
    seen.Listen({SendType::LangChange});
    buttons[3]->Click();  // Deutsch
    // 15 is the language's id, not the button's place in the list, which is 3. The pick must reach
    // the settings, the language manager and the store alike.
    EXPECT_EQ(framework::SettingsMgr::Instance().CurLang(), 15);
    EXPECT_EQ(framework::LanguageMgr::Instance().CurLang(), 15);
    EXPECT_EQ(framework::LocalSave::GetInt(framework::SettingsMgr::LANGUAGE_KEY), 15);
    EXPECT_EQ(seen.Count(SendType::LangChange), 1u);
    EXPECT_TRUE(buttons[3]->node().Find("imgCheck")->ActiveSelf());
    EXPECT_FALSE(buttons[0]->node().Find("imgCheck")->ActiveSelf());
    // Goes through the whole list, so a highlight left behind on the earlier language would be
    // noticed.
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(window->ShowsChosen(i), i == 3) << "only the chosen language stands out, at " << i;
    }
    // The recorder still listens, so a second announcement would raise the count to 2.
    buttons[3]->Click();
    EXPECT_EQ(seen.Count(SendType::LangChange), 1u) << "the same language again changes nothing";
}

}  // namespace
