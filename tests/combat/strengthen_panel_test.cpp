/*
 * Clicks the strengthen panel's buttons and checks prices, texts, visibility and the purchases
 * that follow. SetUp builds the node tree first and then opens the panel on it. Tests set gold and
 * level directly, call RefreshButton to bring the panel up to date, and click; a button with
 * enough gold behind it buys, otherwise a video button takes its place. Fight levels are read back
 * from TornadoFightMgr, while meteorite summons are caught on the bus by a recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatFixture.h"
#include "combat/boss/BossMgr.h"
#include "combat/fight/TornadoFightMgr.h"
#include "combat/screens/StrengthenPanel.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/managers/GuideMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/save/LocalSave.h"
#include "monetisation/MyAdManager.h"

namespace combat::test {
namespace {

using framework::SendType;

// The panel's two cards built by hand at the paths the main window's layout gives them.
class StrengthenPanelTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartCity(2);
        World(1000).SetHasBoss(true);
        framework::ObjectPool::Instance().Init();
        framework::GuideMgr::Instance().Init();
        BossMgr::Instance().Init();
        TornadoFightMgr::Instance().Init();
        root = scene().CreateNode("Strengthen");
        for (const char* card : {"BG/Target", "BG/Target (1)"}) {
            // The texts come first, and their paths create btnUpgrade and btnAD on the way. The
            // Button components below are then added to those same nodes.
            for (const char* text : {"IconBG/txtLevel", "btnUpgrade/txtMoney", "txtIncome", "btnAD/txtLevel"}) {
                Make(std::string(card) + "/" + text)->AddComponent<engine::ui::Text>();
            }
            Make(std::string(card) + "/btnUpgrade")->AddComponent<engine::ui::Button>();
            Make(std::string(card) + "/btnAD")->AddComponent<engine::ui::Button>();
            Make(std::string(card) + "/btnUpgrade/btngray");
        }
        // Exists on the first card alone and starts hidden, so that Guide() has something to
        // switch on.
        Make("BG/Target/btnUpgrade/Finger")->SetActive(false);
        // The tree has to be complete by now, so that the nodes the panel works with are there.
        panel = std::make_unique<StrengthenPanel>(*root);
        panel->OnOpen();
    }

    // Walks the path one name at a time, reuses a child that exists and creates one that does not,
    // then returns the last node. "BG/Target" gives "BG" (start 0, slash 2), then "Target" (start
    // 3, no slash), which ends the loop. Paths that share a beginning therefore share nodes.
    engine::Node* Make(const std::string& path) {
        engine::Node* at = root;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            engine::Node* next = at->Find(name);
            at = next ? next : at->CreateChild(name);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    static std::string Shown(const engine::ui::Text* text) { return text->text; }
    // Looks at the button node's own flag, so a hidden parent would not count.
    static bool Visible(const engine::ui::Button* button) { return button->node().ActiveSelf(); }
    TornadoFightInfo& Info() { return *TornadoFightMgr::Instance().GetCurInfo(); }

    engine::Node* root = nullptr;
    std::unique_ptr<StrengthenPanel> panel;
};

TEST_F(StrengthenPanelTest, TheFirstRaiseIsFreeAndBoughtWithoutGold) {
    // With no gold at all, a raise that goes through can only have been free.
    SetGold(0);
    panel->RefreshButton();
    EXPECT_EQ(Shown(panel->txtFightPrice), "Free");
    EXPECT_EQ(Shown(panel->txtFightLevel), "LV:1");
    EXPECT_TRUE(Visible(panel->btnUpgradeFight));
    EXPECT_FALSE(Visible(panel->btnFightAD));
    EXPECT_FALSE(panel->grayFight->ActiveSelf());
    panel->btnUpgradeFight->Click();
    EXPECT_EQ(Info().FightLevel(), 2);
    EXPECT_EQ(Shown(panel->txtFightLevel), "LV:2");
    // The purchase also completes the guide step, both in the manager and in the local save.
    EXPECT_TRUE(framework::GuideMgr::Instance().GuideUpgradeTornado());
    EXPECT_EQ(framework::LocalSave::GetInt("GUIDE_UPGRADE_TORNADO"), 1);
}

TEST_F(StrengthenPanelTest, OneCoinShortShowsTheVideoWithTheLevelsItGrants) {
    Info().SetFightLevel(2);
    // One below the price is the tightest case in which the purchase must be refused.
    SetGold(Info().GetFightPrice() - 1);
    panel->RefreshButton();
    EXPECT_FALSE(Visible(panel->btnUpgradeFight));
    EXPECT_TRUE(Visible(panel->btnFightAD));
    EXPECT_TRUE(panel->grayFight->ActiveSelf());
    // The text is compared with the figure the info object reports, so it follows the tables and
    // not a fixed number.
    EXPECT_EQ(Shown(panel->txtFightUpgradeLevel), "level+" + std::to_string(Info().CanUpgradeFightADLevel()));
    EXPECT_GE(Info().CanUpgradeFightADLevel(), 1);
    // A video not watched to the end changes nothing; a watched one raises the level.
    engine::Services::Instance().QuietAdvertService().rewardResult = false;
    panel->btnFightAD->Click();
    EXPECT_EQ(Info().FightLevel(), 2);
    engine::Services::Instance().QuietAdvertService().rewardResult = true;
    panel->btnFightAD->Click();
    EXPECT_GT(Info().FightLevel(), 2);
    // Both clicks asked for a video at the same placement; the one that was not rewarded is listed
    // too.
    EXPECT_EQ(engine::Services::Instance().QuietAdvertService().placements,
              (std::vector<std::string>{"UpgradeTornadoAttack", "UpgradeTornadoAttack"}));
}

TEST_F(StrengthenPanelTest, WithAdvertsRemovedTheVideoButtonsPayWithoutAVideo) {
    monetisation::MyAdManager::SetIsRemoveAD(true);
    engine::QuietAdverts& adverts = engine::Services::Instance().QuietAdvertService();
    // No video is ready, so a reward that still arrives cannot have come from one. rewardedShows
    // staying at 0 confirms it.
    adverts.rewardedReady = false;
    Info().SetFightLevel(2);
    SetGold(Info().GetFightPrice() - 1);
    panel->RefreshButton();
    panel->btnFightAD->Click();
    EXPECT_GT(Info().FightLevel(), 2);
    economy::test::MsgRecorder recorder;
    recorder.Listen({SendType::SummonMeteorite});
    // Zero gold brings up the meteorite card's video button, which is the one to test next.
    SetGold(0);
    panel->RefreshButton();
    ASSERT_TRUE(Visible(panel->btnMeteoriteAD));
    panel->btnMeteoriteAD->Click();
    ASSERT_NE(recorder.Last(SendType::SummonMeteorite), nullptr);
    // The first recorded number is the count of meteorites.
    EXPECT_EQ(recorder.Last(SendType::SummonMeteorite)->numbers.front(), 5) << "the video's five meteorites";
    EXPECT_EQ(adverts.rewardedShows, 0);
}

TEST_F(StrengthenPanelTest, TheLastLevelReadsMaxOnAGreyButton) {
    Info().SetFightLevel(45);
    // More gold than a level could need, so the grey button is due to the level and not to the
    // price.
    SetGold(1e30);
    panel->RefreshButton();
    EXPECT_EQ(Shown(panel->txtFightPrice), "MAX");
    EXPECT_TRUE(Visible(panel->btnUpgradeFight));
    EXPECT_FALSE(Visible(panel->btnFightAD));
    EXPECT_TRUE(panel->grayFight->ActiveSelf());
    panel->btnUpgradeFight->Click();
    EXPECT_EQ(Info().FightLevel(), 45);
    EXPECT_DOUBLE_EQ(framework::CurrencyMgr::Instance().Gold(), 1e30);
}

TEST_F(StrengthenPanelTest, AMeteoriteCostsThirtySecondsOfIncomeAndSummonsOneForTheCurrentBoss) {
    // Two floors bought, the second still banned by its boss: the first floor's income counts.
    const double price = economy::WorldMgr::Instance().CurSecIncome() * 30;
    // At an income of zero the price would be zero too, and the checks on the gold would prove
    // nothing.
    ASSERT_GT(price, 0.0);
    // Exactly the price: equality is enough to buy, and the gold ends at zero.
    SetGold(price);
    panel->RefreshButton();
    EXPECT_EQ(Shown(panel->txtMeteoriteCount), "x1");
    EXPECT_EQ(Shown(panel->txtMeteoriteDesc), "Summon a meteorite");
    economy::test::MsgRecorder recorder;
    recorder.Listen({SendType::SummonMeteorite});
    panel->btnMeteorite->Click();
    EXPECT_DOUBLE_EQ(framework::CurrencyMgr::Instance().Gold(), 0.0);
    ASSERT_EQ(recorder.Count(SendType::SummonMeteorite), 1u);
    // count 1, scale = boss index 2 - 1 (the speed, a float, is not recorded)
    EXPECT_EQ(recorder.Last(SendType::SummonMeteorite)->numbers, (std::vector<double>{1, 1}));
    // Out of gold: the video offers five.
    EXPECT_EQ(Shown(panel->txtMeteoriteCount), "x5");
    EXPECT_EQ(Shown(panel->txtMeteoriteDesc), "Summon five meteorites");
    EXPECT_TRUE(Visible(panel->btnMeteoriteAD));
    panel->btnMeteoriteAD->Click();
    EXPECT_EQ(recorder.Last(SendType::SummonMeteorite)->numbers, (std::vector<double>{5, 1}));
}

TEST_F(StrengthenPanelTest, TheAttackTextShowsTheDamageInGreen) {
    Info().SetFightLevel(7);
    panel->RefreshButton();
    // Searches for the coloured part alone, so the words around it may change; a failure prints
    // the whole text.
    EXPECT_NE(Shown(panel->txtFightDesc).find("<color=#13CD00>+70</color>"), std::string::npos) << Shown(panel->txtFightDesc);
}

TEST_F(StrengthenPanelTest, TheFingerShowsUntilTheFirstPurchase) {
    panel->Guide();
    EXPECT_TRUE(panel->guideGo->ActiveSelf());
    SetGold(0);
    // Works without gold because the first raise is free.
    panel->btnUpgradeFight->Click();
    EXPECT_FALSE(panel->guideGo->ActiveSelf());
    // Asking again must not bring the finger back, since the guide step is now complete.
    panel->Guide();
    EXPECT_FALSE(panel->guideGo->ActiveSelf());
}

}  // namespace
}  // namespace combat::test
