/*
 * Checks the research window from its reference rows to the player's taps, then the shipped
 * research tables. The fixture writes six rows into the reference cache, starts the worlds and
 * adverts, and the tests read the window back through its two tabs, one for gold and one for
 * diamond research. Tests change gold, levels or the current city through the same managers the
 * window reads, mostly before opening it, since the lists are filled on opening. The last test
 * leaves the window out and compares the real upgrade table with the picture atlas and the
 * language table.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiScreensFixture.h"
#include "economy/UpgradeInfo.h"
#include "engine/resources/Resources.h"
#include "engine/ui/SpriteAtlas.h"
#include "framework/data/RefDataMgr.h"
#include "framework/data/RefLanguage.h"
#include "framework/data/RefUpgrade.h"
#include "framework/save/LocalSave.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"
#include "monetisation/NotAdsMgr.h"
#include "support/TestAssets.h"
#include "ui/research/UpgradePanelProxy.h"
#include "ui/research/UpgradeView.h"
#include "ui/research/UpgradeWindow.h"

namespace ui::test {
namespace {

using economy::ProfitType;
using economy::UpgradeType;
using monetisation::AdType;
using monetisation::NotAdsMgr;

// The research window over its real layout, with research of every city (1), of city 1000 (2),
// of city 1001 (3, 4) and two diamond research (10, 11).
class ResearchWindowTest : public UiScreensTest {
protected:
    // The rows are stored before StartWorlds. A test that adds a row later has to clear upgradeDic
    // and run UpgradeMgr::Init again before the window can list it, as the missing-picture test
    // does.
    void SetUp() override {
        UiScreensTest::SetUp();
        AddResearch(1, 0, UpgradeType::Common, ProfitType::BoostTime, 1000, 1, 5, "research_boost", "Long Boost");
        AddResearch(2, 1000, UpgradeType::Common, ProfitType::ProductPrice, 50, 0.1f, 10, "research_price", "Prices");
        AddResearch(3, 1001, UpgradeType::Common, ProfitType::ProductPrice, 50, 0.1f, 10, "research_price", "Prices");
        AddResearch(4, 1001, UpgradeType::Common, ProfitType::Revenue, 50, 0.5f, 8, "research_revenue", "Revenue");
        AddResearch(10, 0, UpgradeType::Epic, ProfitType::ProductPrice, 20, 0.2f, 10, "research_price", "Golden");
        AddResearch(11, 0, UpgradeType::Epic, ProfitType::FreeCash, 10, 0.5f, 5, "btn_icon_cyclone", "Lucky");
        StartWorlds();
        monetisation::MyAdManager::Init();
        NotAdsMgr::Instance().Init();
    }

    // Stores a row straight in the reference cache, with no table file read. World 0 makes the
    // research belong to every city. The description is the name plus "{0}", which the row on
    // screen replaces with a profit text: "Long Boost {0}" becomes "Long Boost " followed by
    // GetProfitStr(1).
    static void AddResearch(int index, int world, UpgradeType type, ProfitType profit, int baseCost, float perLevel,
                            int max, const std::string& icon, const std::string& name) {
        framework::RefUpgrade row;
        row.Index = index;
        row.WorldID = world;
        row.UpgradeType = type;
        row.ProfitType = profit;
        row.BaseCost = baseCost;
        row.Profit = perLevel;
        row.Max = max;
        row.GrindRate = 1;
        row.Icon = icon;
        row.Name = name;
        row.Desc = name + " {0}";
        framework::RefCache<framework::RefUpgrade>::Instance().map.Store(index, row);
    }

    // Opened, with its lists filled (they fill a moment after opening).
    static UpgradeWindow& Open() {
        Windows().OpenWindow<UpgradeWindow>();
        Run(0.5f);
        return *UpgradeWindow::Instance();
    }
    // Dereferences the window instance unchecked, so the window must have been opened before. It
    // may be closed again by then: the instance and its tabs can still be read.
    static UpgradePanelProxy& Tab(UpgradeType type) {
        UpgradeWindow& window = *UpgradeWindow::Instance();
        return type == UpgradeType::Common ? *window.Common() : *window.Epic();
    }
    // Searches both tabs, so the caller need not know which one holds the research. A missing row
    // throws with its index, which fails the test with a clear message instead of a null
    // dereference.
    static UpgradeView& Row(int index) {
        for (UpgradeType type : {UpgradeType::Common, UpgradeType::Epic}) {
            if (UpgradeView* view = Tab(type).ViewOf(index)) return *view;
        }
        throw std::runtime_error("no row shows research " + std::to_string(index));
    }
    // Reads the infos behind the tab, not the row views, and keeps their order. That the views
    // match is checked apart, by their number.
    static std::vector<int> Listed(UpgradeType type) {
        std::vector<int> indexes;
        for (const economy::UpgradeInfo* info : Tab(type).Infos()) indexes.push_back(info->Row().Index);
        return indexes;
    }
    // Hands out the manager's own object, so SetLv on it changes what the window shows. The
    // reference belongs to the present content of upgradeDic; fetch it again after the dictionary
    // is rebuilt.
    static economy::UpgradeInfo& Research(int index) {
        for (auto& [type, list] : economy::UpgradeMgr::Instance().upgradeDic) {
            for (auto& info : list) {
                if (info->Row().Index == index) return *info;
            }
        }
        throw std::runtime_error("no research " + std::to_string(index));
    }
    // Gives an empty string when the tip window is not open, so text left in a closed window is
    // not taken for a tip on screen.
    static std::string TipText() {
        framework::ZarvoMsgTipWindow* tip = framework::ZarvoMsgTipWindow::Instance();
        return Windows().IsWindowOpen(framework::ZarvoMsgTipWindow::kName) && tip ? TextOf(tip->Title()) : std::string();
    }
    static engine::QuietAdverts& Adverts() { return engine::Services::Instance().QuietAdvertService(); }
};

TEST_F(ResearchWindowTest, TheGoldTabListsTheCitysResearchAndThatOfEveryCity) {
    struct Case {
        int world;
        std::vector<int> common;
    };
    // Row 1 has world 0 and shows up everywhere. City 1001 adds its own 3 and 4 and leaves out 2,
    // which belongs to 1000; city 1002 has no research of its own and keeps just the shared row.
    const Case cases[] = {{1000, {1, 2}}, {1001, {1, 3, 4}}, {1002, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        // The city is changed while the window is closed, so each opening has to build the list
        // anew for it.
        Worlds().SetCurrentWorldID(c.world);
        Open();
        EXPECT_EQ(Listed(UpgradeType::Common), c.common);
        EXPECT_EQ(Listed(UpgradeType::Epic), (std::vector<int>{10, 11}));
        EXPECT_EQ(Tab(UpgradeType::Common).Views().size(), c.common.size()) << "one row on screen per research";
        for (int index : c.common) EXPECT_FALSE(Shown(Row(index).ImgLock())) << index;
        Windows().CloseWindow<UpgradeWindow>();
        Run(0.5f);
        EXPECT_TRUE(Tab(UpgradeType::Common).Views().empty()) << "closing clears the rows";
    }
}

TEST_F(ResearchWindowTest, ARowShowsItsResearch) {
    // With no gold the upgrade button is greyed and the free level is offered; both are checked
    // below.
    Currency().SetGold(0);
    Research(1).SetLv(2);
    Open();
    UpgradeView& row = Row(1);
    EXPECT_EQ(TextOf(row.TxtName()), "Long Boost");
    // The argument of GetProfitStr selects the text: 1 gives the one inside the description, 0 the
    // one on the fill bar.
    EXPECT_EQ(TextOf(row.TxtDesc()), "Long Boost " + Research(1).GetProfitStr(1));
    EXPECT_EQ(TextOf(row.TxtLv()), "LV 2");
    EXPECT_EQ(TextOf(row.TxtFill()), Research(1).GetProfitStr(0));
    EXPECT_EQ(TextOf(row.TxtCost()), framework::ToolMgr::ACNum(Research(1).GetCost(), false, 3));
    // Level 2 out of a maximum of 5 fills 2 / 5 = 0.4 of the bar.
    EXPECT_FLOAT_EQ(row.ImgFill()->FillAmount(), 0.4f);
    EXPECT_EQ(row.ImgIcon()->sprite, "research_boost");
    EXPECT_TRUE(Shown(row.TrBtnUnactive())) << "grey while the player cannot pay";
    EXPECT_TRUE(Shown(row.BtnFree()));
    EXPECT_EQ(TextOf(row.TxtFreeCount()), "level+1");
    EXPECT_FALSE(Shown(row.ImgOver()));

    // Diamond research: no free level; the cyclone picture is tinted blue.
    Tab(UpgradeType::Epic).BtnTitle()->Click();
    EXPECT_TRUE(Tab(UpgradeType::Epic).IsShown());
    EXPECT_FALSE(Tab(UpgradeType::Common).IsShown());
    EXPECT_FALSE(Shown(Row(10).BtnFree()));
    // Row 11 has the cyclone icon and row 10 has not, though both are diamond research, so the
    // tint follows the picture and not the tab.
    EXPECT_EQ(Row(11).ImgIcon()->color, framework::ToolMgr::HexToColor(UpgradeView::blueColor));
    EXPECT_EQ(Row(10).ImgIcon()->color, engine::Color::White());
}

TEST_F(ResearchWindowTest, AtTheMaximumLevelTheRowShowsItsCoverAndNoButtons) {
    Currency().SetGold(1e12);
    // Row 2 was added with a maximum of 10, so this is its last level.
    Research(2).SetLv(10);
    Open();
    UpgradeView& row = Row(2);
    EXPECT_TRUE(row.IsMax());
    EXPECT_TRUE(Shown(row.ImgOver()));
    EXPECT_FALSE(Shown(row.BtnUpgrade()));
    EXPECT_FALSE(Shown(row.BtnFree()));
    EXPECT_FLOAT_EQ(row.ImgFill()->FillAmount(), 1.0f);
    // On a row below its maximum, running out of gold brings up the free button. Emptying the
    // purse with the window open checks that the maximum level outweighs that.
    Currency().SetGold(0);
    EXPECT_FALSE(Shown(row.BtnFree())) << "not even when the player cannot pay";
}

TEST_F(ResearchWindowTest, TheFreeLevelsRunOutAfterTenVideosADay) {
    Currency().SetGold(0);
    // Nine of the day's ten videos are used up beforehand. The text counts what is left, hence
    // 1/10 and not 9/10.
    NotAdsMgr::Instance().AddRewardPlusCount(AdType::UpgradeResearch, 9);
    UpgradeWindow& window = Open();
    EXPECT_EQ(TextOf(window.TextUpgradeTime()), "number of ads 1/10");

    ASSERT_TRUE(Row(2).BtnFree()->Click());
    Run(0.1f);
    EXPECT_EQ(Research(2).Lv(), 1);
    EXPECT_EQ(TextOf(Row(2).TxtLv()), "LV 1");
    EXPECT_EQ(TextOf(window.TextUpgradeTime()), "number of ads 0/10");

    // The free button still takes the tap with no videos left; the limit shows in the outcome,
    // which is a tip, an unchanged level and no second video.
    ASSERT_TRUE(Row(2).BtnFree()->Click());
    Run(0.1f);
    EXPECT_EQ(TipText(), "Waiting to refresh!");
    EXPECT_EQ(Research(2).Lv(), 1);
    EXPECT_EQ(Adverts().rewardedShows, 1);

    // A new day gives the videos back, and the open window says so.
    framework::Send::SendMsg(framework::SendType::DayGoby);
    // Read with no time run in between, so the text must change while the DayGoby message is being
    // handled.
    EXPECT_EQ(TextOf(window.TextUpgradeTime()), "number of ads 10/10");
}

TEST_F(ResearchWindowTest, ATapOnAResearchThePlayerCannotPayDoesNothing) {
    struct Case {
        const char* name;
        double goldShort;  // below the price when the row last refreshed
        int worldAfterRefresh;
    };
    const Case cases[] = {
        {"too little gold", 1, 1000},
        // The shared research is priced by the city: moving on raises the price unannounced.
        {"a price that rose since the row refreshed", 0, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worlds().SetCurrentWorldID(1000);
        Research(1).SetLv(0);
        // The price depends on the city and on the level, so both are put back first. The case
        // before may have left another city behind.
        const double price = Research(1).GetCost();
        Currency().SetGold(price - c.goldShort);
        Open();
        // In the second case the gold equals the price in city 1000, so the row was last drawn as
        // affordable. Changing the city does not redraw it, and the tap has to compare the gold
        // with the price of that moment instead of trusting how the button looks.
        Worlds().SetCurrentWorldID(c.worldAfterRefresh);
        ASSERT_TRUE(Row(1).BtnUpgrade()->Click());
        EXPECT_EQ(Research(1).Lv(), 0);
        EXPECT_DOUBLE_EQ(Currency().Gold(), price - c.goldShort);
        Windows().CloseWindow<UpgradeWindow>();
        Run(0.5f);
    }
}

TEST_F(ResearchWindowTest, ATapOnUpgradePaysRaisesOneLevelAndRefreshesTheRows) {
    const double price = Research(2).GetCost();
    // Five more than the price leaves exactly 5 after paying. That is too little for the next
    // level, so the row must turn grey and offer the free level right after the purchase.
    Currency().SetGold(price + 5);
    // Equal to the base cost of row 10, so one diamond upgrade brings the balance to 0.
    Currency().SetDiamond(20);
    Open();
    ASSERT_FALSE(Shown(Row(2).TrBtnUnactive()));
    ASSERT_TRUE(Row(2).BtnUpgrade()->Click());
    EXPECT_EQ(Research(2).Lv(), 1);
    // The level is in the save as soon as the tap has been handled, under a key that starts with
    // the research's index.
    EXPECT_EQ(framework::LocalSave::GetInt("2_UpgradeLv"), 1);
    EXPECT_DOUBLE_EQ(Currency().Gold(), 5);
    EXPECT_EQ(TextOf(Row(2).TxtLv()), "LV 1");
    EXPECT_EQ(TextOf(Row(2).TxtFill()), Research(2).GetProfitStr(0));
    EXPECT_EQ(TextOf(Row(2).TxtCost()), framework::ToolMgr::ACNum(Research(2).GetCost(), false, 3));
    EXPECT_TRUE(Shown(Row(2).TrBtnUnactive())) << "the next level is out of reach";
    EXPECT_TRUE(Shown(Row(2).BtnFree()));

    // Diamond research takes diamonds.
    Tab(UpgradeType::Epic).BtnTitle()->Click();
    ASSERT_TRUE(Row(10).BtnUpgrade()->Click());
    EXPECT_EQ(Research(10).Lv(), 1);
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 0);
    // Still the 5 left from the gold upgrade: the diamond research took nothing from the gold.
    EXPECT_DOUBLE_EQ(Currency().Gold(), 5);
}

TEST_F(ResearchWindowTest, AMissingPictureShowsAPlainSquareAndIsReportedOnce) {
    AddResearch(5, 1000, UpgradeType::Common, ProfitType::Efficiency, 50, 0.5f, 8, "research_nowhere", "Lost");
    // The lists were built before row 5 existed. They are emptied before Init builds them again
    // with it.
    economy::UpgradeMgr::Instance().upgradeDic.clear();
    economy::UpgradeMgr::Instance().Init();
    // Its cell shows other research in the other city, so each visit binds the row anew.
    for (int round = 0; round < 4; ++round) {
        // Rounds 0 and 2 visit city 1000, where research 5 is listed; rounds 1 and 3 visit 1001,
        // which also has three rows but not that one.
        const bool home = round % 2 == 0;
        Worlds().SetCurrentWorldID(home ? 1000 : 1001);
        Open();
        if (home) {
            EXPECT_EQ(Row(5).ImgIcon()->sprite, "") << round;
        }
        // A change of money while the row is on screen must not lead to another report of the
        // missing picture either.
        Currency().AddCash(1);
        Windows().CloseWindow<UpgradeWindow>();
        Run(0.5f);
    }
    // Counted over all four rounds, in two of which the row was shown: one report in total, not
    // one per visit.
    EXPECT_EQ(log->Count("research_nowhere"), 1u);
}

TEST_F(ResearchWindowTest, OpeningAgainAndAgainKeepsOneListenerEach) {
    // A listener added on every opening without being removed would make the counts 2 in the
    // second round and 3 in the third.
    for (int round = 0; round < 3; ++round) {
        UpgradeWindow& window = Open();
        EXPECT_EQ(window.BtnClose()->ListenerCount(), 1u) << round;
        EXPECT_EQ(Tab(UpgradeType::Epic).BtnTitle()->ListenerCount(), 1u) << round;
        EXPECT_EQ(Row(2).BtnUpgrade()->ListenerCount(), 1u) << round;
        ASSERT_TRUE(window.BtnClose()->Click());
        EXPECT_FALSE(Windows().IsWindowOpen(UpgradeWindow::kName));
        Run(0.5f);
    }
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, ""));
}

// The shipped research: every row names a picture of the atlas, and its name and description
// are language keys, the description with a place for the profit of one level.
class ResearchTablesTest : public economy::test::EconomyTest {};

TEST_F(ResearchTablesTest, EveryResearchIsShownWithAPictureAndTranslatedTexts) {
    // Points the loader at the game's own assets, so the rows checked below are the shipped ones
    // and not rows written by a test.
    engine::Resources::Instance().SetRoot(tornado::test::kGameAssets);
    for (const char* table : {"upgrade", "language"}) framework::RefDataMgr::Instance().LoadTable(table);
    const engine::ui::SpriteAtlas* atlas = engine::ui::SpriteAtlas::Load("UI");
    ASSERT_NE(atlas, nullptr);
    // With an empty table the loop below would pass without having checked a single row.
    ASSERT_FALSE(framework::RefUpgrade::cacheMap().empty());
    for (const auto& entry : framework::RefUpgrade::cacheMap()) {
        const framework::RefUpgrade& row = entry.value;
        SCOPED_TRACE(row.Index);
        EXPECT_NE(atlas->Find(row.Icon), nullptr) << row.Icon;
        EXPECT_NE(framework::RefLanguage::GetRef(row.Name), nullptr) << row.Name;
        EXPECT_NE(framework::RefLanguage::GetRef(row.Desc), nullptr) << row.Desc;
        EXPECT_NE(row.Desc.find("{0}"), std::string::npos) << row.Desc;
    }
}

}  // namespace
}  // namespace ui::test
