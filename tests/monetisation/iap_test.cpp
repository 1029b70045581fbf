#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MonetisationFixture.h"
#include "engine/ui/Button.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IAPWaitWindow.h"

namespace monetisation::test {
namespace {

using economy::test::MsgRecorder;
using framework::CurrencyMgr;
using framework::SendType;

// The store's messages as the screens hear them: which product and how many.
struct PurchaseRecorder {
    // Both outcomes share one handler, which tells them apart by the message type. The handler is
    // bound to this object's address, so the recorder must stay where it is for as long as
    // messages may arrive.
    void Listen() {
        framework::Send::RegisterMsg(SendType::PurchaseFail, framework::Handler(this, &PurchaseRecorder::On));
        framework::Send::RegisterMsg(SendType::PurchaseSuccess, framework::Handler(this, &PurchaseRecorder::On));
    }
    // Writes one line per message: type name, product id, then the count if the message carries
    // one. A success for three packs would read "PurchaseSuccess tornadoiap2 x3", while a failure
    // brings the product alone and ends after the id. A missing product shows as "?" instead of
    // being dereferenced.
    void On(const framework::MsgArgs& args) {
        const IAPData* data = args.Object<const IAPData>(0);
        seen.push_back(std::string(framework::SendTypeName(args.Type())) + " " + (data ? data->id : "?") +
                       (args.Count() > 1 ? " x" + std::to_string(args.Int(1)) : ""));
    }
    std::vector<std::string> seen;
};

// Holds a started game with an initialised store, plus shorthands for the state the tests read.
// The shorthands are static so that the captureless lambdas in the answer table can use them too.
class IAPTest : public MonetisationTest {
protected:
    void SetUp() override {
        MonetisationTest::SetUp();
        Start();
        IAP().InitIAP();
        recorder.Listen({SendType::RemoveAd, SendType::LimitNotAdMsg});
        purchases.Listen();
    }

    static IAPManager& IAP() { return IAPManager::Instance(); }
    static engine::QuietPurchases& Store() { return engine::Services::Instance().QuietPurchaseService(); }
    static double Diamonds() { return CurrencyMgr::Instance().Diamond(); }
    // Dereferences the window instance directly, so a test must have shown the window once before
    // using this or the helpers below that read its parts. The instance can still be read after
    // closing.
    static IAPWaitWindow& Wait() { return *IAPWaitWindow::Instance(); }
    static bool WaitOpen() { return framework::WindowMgr::Instance().IsWindowOpen(IAPWaitWindow::kName); }
    static std::string WaitText() { return Wait().TxtDesc() ? Wait().TxtDesc()->text : std::string(); }
    // A button that is missing counts as not shown, just as a missing label reads as an empty
    // text, so a broken layout fails an expectation instead of crashing the run.
    static bool ButtonShown() { return Wait().BtnClose() && Wait().BtnClose()->node().ActiveSelf(); }
    static std::string ButtonText() { return Wait().TxtBtn() ? Wait().TxtBtn()->text : std::string(); }

    MsgRecorder recorder;
    PurchaseRecorder purchases;
};

// --- the catalogue --------------------------------------------------------------------------

TEST_F(IAPTest, TheCatalogueListsEveryProductInTheShopsOrderWithItsExactTexts) {
    struct Row {
        const char* id;
        int productType;
        float defaultPrice;
        const char* desc;
        const char* rewardType;
        int rewardNum;
        const char* iconStr;
    };
    // Order matters, since row i is compared with list entry i. The texts are matched exactly as
    // well: the description of tornadoiap3 ends in a space, and trimming it on either side fails
    // the test.
    const Row rows[] = {
        {"tornadoiap1", 0, 1.99f, "$1.99", "Diamond", 200, "diamond_13"},
        {"tornadoiap2", 0, 4.99f, "$4.99", "Diamond", 550, "diamond_14"},
        {"tornadoiap3", 0, 9.99f, "$9.99 ", "Diamond", 1150, "diamond_15"},
        {"tornadoiap4", 0, 19.99f, "$19.99", "Diamond", 2400, "diamond_16"},
        {"tornadoiap5", 0, 49.99f, "$49.99", "Diamond", 6000, "diamond_17"},
        {"tornadoiap6", 0, 99.99f, "$99.99", "Diamond", 13000, "diamond_18"},
        {"tornadoiap7", 0, 4.99f, "$4.99", "NoAdsLimit7", 1, "ads06"},
        {"tornadonoadsplus", 1, 9.99f, "$9.99", "NoAdsPlus", 1, "ads06"},
    };
    const std::vector<IAPData>& list = IAP().GetIAPList();
    ASSERT_EQ(list.size(), std::size(rows));
    // Compares addresses, not contents: the manager must hand out the store's list itself, which
    // is also why the lookups below can be checked as pointers into that list.
    EXPECT_EQ(&list, &Store().Products()) << "the store's own records";
    EXPECT_EQ(Store().inits, 1);
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(list[i].id, rows[i].id);
        EXPECT_EQ(list[i].productType, rows[i].productType);
        EXPECT_FLOAT_EQ(list[i].defaultPrice, rows[i].defaultPrice);
        EXPECT_EQ(list[i].desc, rows[i].desc);
        EXPECT_EQ(list[i].rewardType, rows[i].rewardType);
        EXPECT_EQ(list[i].rewardNum, rows[i].rewardNum);
        EXPECT_EQ(list[i].iconStr, rows[i].iconStr);
        EXPECT_EQ(IAP().GetIAPData(rows[i].id), &list[i]);
    }
    EXPECT_EQ(IAP().GetIAPData("tornadoiap8"), nullptr);
    EXPECT_EQ(IAP().FindByReward(IAPRewardType::NoAdsLimit7), &list[6]);
    EXPECT_EQ(IAP().FindByReward(IAPRewardType::NoAdsPlus), &list[7]);
    EXPECT_EQ(ParseIAPRewardType("diamond"), std::nullopt) << "names are matched exactly";
}

TEST_F(IAPTest, RequestsGoToTheStore) {
    EXPECT_TRUE(IAP().CheckIAPInit());
    IAP().Purchase("tornadoiap1");
    IAP().RestorePurchase();
    EXPECT_EQ(Store().checks, 1);
    EXPECT_EQ(Store().bought, std::vector<std::string>{"tornadoiap1"});
    EXPECT_EQ(Store().restores, 1);
}

// --- granting -------------------------------------------------------------------------------

TEST_F(IAPTest, EachRewardTypeGrantsItsRewardAndAdFreeOnesAnnounceIt) {
    // The time without adverts is counted in seconds, so the seven-day product bought twice must
    // leave 14 * kDay.
    constexpr int64_t kDay = NotAdsMgr::kSecondsPerDay;
    struct Case {
        const char* id;
        int count;
        double diamonds;
        bool removed;
        int64_t limitLeft;
        size_t removeAdMessages;
    };
    // The count multiplies the reward but not the announcement: three of tornadoiap2 give 3 * 550
    // = 1650 diamonds, and two of tornadoiap7 give 14 days with a single RemoveAd message. Diamond
    // packs announce nothing.
    const Case cases[] = {
        {"tornadoiap1", 1, 200, false, 0, 0},
        {"tornadoiap3", 1, 1150, false, 0, 0},
        {"tornadoiap6", 1, 13000, false, 0, 0},
        {"tornadoiap2", 3, 1650, false, 0, 0},
        {"tornadoiap7", 1, 0, false, 7 * kDay, 1},
        {"tornadoiap7", 2, 0, false, 14 * kDay, 1},
        {"tornadonoadsplus", 1, 0, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " x" + std::to_string(c.count));
        // The recorder belongs to the fixture and outlives each turn of the loop, so its log is
        // emptied by hand. SetUp then starts the game anew, which the table relies on: its
        // diamonds are amounts per case, not running totals.
        recorder.log.clear();
        SetUp();

        IAP().OnPurchaseRewardUserEvent(*IAP().GetIAPData(c.id), c.count);

        EXPECT_DOUBLE_EQ(Diamonds(), c.diamonds);
        EXPECT_EQ(MyAdManager::IsRemoveAD(), c.removed);
        EXPECT_EQ(NotAds().GetLimitTime(), c.limitLeft);
        EXPECT_EQ(NotAds().limitNotAds(), c.limitLeft > 0);
        EXPECT_EQ(recorder.Count(SendType::RemoveAd), c.removeAdMessages);
        EXPECT_EQ(MyAdManager::RemoveCheck(), c.removed || c.limitLeft > 0) << "adverts are skipped from now on";
    }
}

// A record the store reports is granted by our catalogue's figures; one we do not sell, or one
// naming a reward we do not know, grants nothing.
TEST_F(IAPTest, AnUnknownProductOrRewardTypeGrantsNothingAndIsLogged) {
    // A copy with an inflated amount but a genuine id. Granting looks the product up by id, so 200
    // diamonds arrive and the million is ignored.
    IAPData forged = *IAP().GetIAPData("tornadoiap1");
    forged.rewardNum = 1'000'000;
    IAP().OnPurchaseRewardUserEvent(forged, 1);
    EXPECT_DOUBLE_EQ(Diamonds(), 200) << "the catalogue's amount, not the reported one";

    // The reward type here is a known one, so it is the id alone that gets this record refused.
    IAPData unknown;
    unknown.id = "tornadoiap99";
    unknown.rewardType = "Diamond";
    unknown.rewardNum = 500;
    IAP().OnPurchaseRewardUserEvent(unknown, 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "IAP reward for unknown product: tornadoiap99"));

    IAPData gold;
    gold.id = "goldpack";
    gold.rewardType = "Gold";
    gold.rewardNum = 500;
    // Once listed, the product passes the lookup by id and is refused one step later, at its
    // reward type. Appending may move the list's elements, so pointers taken from GetIAPData
    // earlier must not be used after this; forged is a copy and is unaffected.
    Store().products.push_back(gold);
    IAP().OnPurchaseRewardUserEvent(gold, 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "IAP unknown reward type: Gold of goldpack"));

    // Still the 200 from the first grant, so neither refused record added its 500.
    EXPECT_DOUBLE_EQ(Diamonds(), 200);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_FALSE(MyAdManager::RemoveCheck());
    EXPECT_EQ(recorder.Count(SendType::RemoveAd), 0u);
}

TEST_F(IAPTest, TheStoresOutcomesReachTheBusWithTheProductAndCount) {
    IAP().Purchase("tornadoiap2");
    // The store succeeds until told otherwise, so the first purchase goes through and only the
    // second fails.
    Store().buyResult = false;
    IAP().Purchase("tornadoiap4");
    EXPECT_EQ(purchases.seen, (std::vector<std::string>{"PurchaseSuccess tornadoiap2 x1", "PurchaseFail tornadoiap4"}));
    EXPECT_DOUBLE_EQ(Diamonds(), 550) << "granted once, for the one that went through";
}

// --- the waiting window ---------------------------------------------------------------------

TEST_F(IAPTest, TheWaitingWindowOffersItsCloseButtonAfterFiveSeconds) {
    // A list instead of a single flag, so that a callback made twice, or made before the button is
    // clicked, would show up.
    std::vector<bool> results;
    IAPWaitWindow::ShowWindow([&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(WaitText(), "Waiting...");
    EXPECT_FALSE(ButtonShown());

    // Forty-nine steps of 0.1 s stop just short of the limit, and the 0.2 s step then lands at
    // about 5.1 s. Keeping clear of exactly 5.0 stops rounding in the summed floats from deciding
    // the result.
    for (int frame = 0; frame < 49; ++frame) StepTweens(0.1f);
    EXPECT_FALSE(ButtonShown()) << "4.9 s";
    StepTweens(0.2f);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(ButtonText(), "Close");
    EXPECT_EQ(WaitText(), "Waiting...");

    ASSERT_TRUE(Wait().BtnClose()->Click());
    EXPECT_EQ(results, std::vector<bool>{false}) << "no answer is no success";
    EXPECT_FALSE(WaitOpen());
}

TEST_F(IAPTest, TheWaitingWindowTellsEachAnswerAndItsButtonReadsOk) {
    struct Case {
        const char* name;
        void (*answer)();
        const char* desc;
        bool success;
    };
    // Only a completed purchase counts as success: a restore that works shows "Restore Success"
    // yet still tells the opener false. The pending answer is raised directly on the store's
    // events, since the two result flags only choose between success and failure.
    const Case cases[] = {
        {"success", [] { IAP().Purchase("tornadoiap1"); }, "Purchase Success", true},
        {"fail", [] { Store().buyResult = false; IAP().Purchase("tornadoiap1"); }, "Purchase Fail", false},
        {"pending", [] { Store().events.pending(); }, IAPWaitWindow::kPending.data(), false},
        {"restored", [] { IAP().RestorePurchase(); }, "Restore Success", false},
        {"not restored", [] { Store().restoreResult = false; IAP().RestorePurchase(); }, "Restore Fail", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing cases switch these flags off on the store that all cases share, so each turn
        // puts them back first.
        Store().buyResult = true;
        Store().restoreResult = true;
        std::optional<bool> result;
        // The callback refers to a local of this turn, so the window has to be closed before the
        // turn ends; the click below does that.
        IAPWaitWindow::ShowWindow([&](bool ok) { result = ok; });
        c.answer();
        EXPECT_EQ(WaitText(), c.desc);
        EXPECT_TRUE(ButtonShown());
        EXPECT_EQ(ButtonText(), "OK");
        EXPECT_EQ(Wait().IsSuccess(), c.success);

        // Six seconds is past the point where an unanswered window would bring up its "Close"
        // button, so a wait still running would overwrite the "OK".
        StepTweens(6.0f);
        EXPECT_EQ(ButtonText(), "OK") << "the answer cancelled the five-second wait";
        EXPECT_FALSE(result.has_value()) << "told only on closing";
        ASSERT_TRUE(Wait().BtnClose()->Click());
        EXPECT_EQ(result, std::optional<bool>(c.success));
        EXPECT_FALSE(WaitOpen());
    }
}

TEST_F(IAPTest, AFailedPurchaseGrantsNothingAndTellsTheOpenerFalse) {
    std::optional<bool> result;
    IAPWaitWindow::ShowWindow([&](bool ok) { result = ok; });
    Store().buyResult = false;
    IAP().Purchase("tornadoiap5");
    EXPECT_EQ(WaitText(), "Purchase Fail");
    ASSERT_TRUE(Wait().BtnClose()->Click());
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_DOUBLE_EQ(Diamonds(), 0);
    EXPECT_EQ(recorder.Count(SendType::RemoveAd), 0u);

    // Closed, the window no longer listens: a later answer changes nothing on it.
    IAP().RestorePurchase();
    // A window still listening would show one of the restore texts by now.
    EXPECT_EQ(WaitText(), "Purchase Fail");
}

}  // namespace
}  // namespace monetisation::test
