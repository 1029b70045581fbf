/*
 * Runs the advert facade, the ad-free manager and the quiet advert service together, and checks
 * who gets paid, what is counted and when the ad-free offer is asked for. A rewarded video passes
 * the daily limit first, then advert removal, then the readiness of the service; a paid one is
 * counted for its type if that type is rationed. Separately, purchases and messages raise a push
 * counter, and an advert really shown by the service spends two of it on an offer. Most tests call
 * Start first, since both managers load their saved state in Init; those that test loading fill
 * the save beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonetisationFixture.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "monetisation/AdType.h"

namespace monetisation::test {
namespace {

using economy::test::MsgRecorder;
using framework::LocalSave;
using framework::Send;
using framework::SendType;

// --- names and the stored removal -----------------------------------------------------------

TEST(AdTypeNames, EachValueCarriesItsPlacementNameBothWays) {
    // The position in this list is the numeric value of the type, so a type inserted in the middle
    // shifts the later names and has to be inserted here at the same place.
    const std::vector<std::string_view> names = {
        "None",          "FreeGold",       "DoubleSpeed",  "DoubleIncome",   "OfflineReward",       "Spin",
        "TipGift",       "UpgradeResearch", "ResetFloor",  "UnlockFloor",    "SkipTime",            "CEOUpgrade",
        "EnterMiniGame", "MiniGameReward", "FightTornado", "SummonMeteorite", "UpgradeTornadoAttack"};
    ASSERT_EQ(names.size(), static_cast<size_t>(kAdTypeCount));
    for (int value = 0; value < kAdTypeCount; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(AdTypeName(static_cast<AdType>(value)), names[static_cast<size_t>(value)]);
        EXPECT_EQ(AdTypeFromName(names[static_cast<size_t>(value)]), static_cast<AdType>(value));
    }
    // The valid values are 0 to 16, so 17 is the first one outside and falls back to the name of
    // None. An unknown name falls back to None as well, which makes it indistinguishable from the
    // real name "None".
    EXPECT_EQ(AdTypeName(static_cast<AdType>(17)), "None");
    EXPECT_EQ(AdTypeFromName("resetfloor"), AdType::None) << "names are matched exactly";
}

TEST_F(MonetisationTest, OnlyAStoredOneReadsAsPermanentRemoval) {
    struct Case {
        const char* stored;  // nullptr: never stored
        bool removed;
    };
    const Case cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"-1", false}, {"2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // Clearing the save gives the absent case a truly missing key and keeps one case from
        // passing its value to the next.
        LocalSave::DeleteAll();
        if (c.stored) LocalSave::SetInt("REMOVE_NO_KEY", std::stoi(c.stored));
        // Init reads the flag again from the save. No limited period is running in this test, so
        // RemoveCheck can only follow the permanent flag.
        MyAdManager::Init();
        EXPECT_EQ(MyAdManager::IsRemoveAD(), c.removed);
        EXPECT_EQ(MyAdManager::RemoveCheck(), c.removed);
    }
    MyAdManager::SetIsRemoveAD(true);
    EXPECT_EQ(LocalSave::GetInt("REMOVE_NO_KEY"), 1);
    // Switching removal off writes -1, not 0. Both read back as not removed, because only an exact
    // 1 counts.
    MyAdManager::SetIsRemoveAD(false);
    EXPECT_EQ(LocalSave::GetInt("REMOVE_NO_KEY"), -1);
    EXPECT_FALSE(MyAdManager::IsRemoveAD());
}

// --- rewarded videos ------------------------------------------------------------------------

TEST_F(MonetisationTest, AWatchedVideoPaysUnderItsPlacementAndAnAbortedOneRunsOnlyFailed) {
    Start();
    int paid = 0;
    int failed = 0;
    // The quiet service answers within the call, so the result can be checked on the next line
    // without waiting.
    MyAdManager::ShowRewardAD(AdType::UpgradeResearch, [&] { ++paid; }, [&] { ++failed; });
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(NotAds().GetRewardPlusCount(AdType::UpgradeResearch), 1);
    EXPECT_EQ(Adverts().placements, std::vector<std::string>{"UpgradeResearch"});

    // The service still shows the video but reports no reward, so the failed action runs in place
    // of the paying one.
    Adverts().rewardResult = false;
    MyAdManager::ShowRewardAD(AdType::UpgradeResearch, [&] { ++paid; }, [&] { ++failed; });
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(NotAds().GetRewardPlusCount(AdType::UpgradeResearch), 1) << "a failed video is not counted";
    MyAdManager::ShowRewardAD(AdType::SummonMeteorite, [&] { ++paid; });  // no failed action: nothing runs
    EXPECT_EQ(paid, 1);

    // With no video ready the player gets a tip and neither action runs, not even the failed one.
    // The three shows counted below are the paid video, the aborted one and the one without a
    // failed action.
    Adverts().rewardedReady = false;
    EXPECT_FALSE(MyAdManager::IsRewardADReady());
    MyAdManager::ShowRewardAD(AdType::ResetFloor, [&] { ++paid; }, [&] { ++failed; });
    EXPECT_EQ(TipText(), "No Ad Ready!");
    EXPECT_EQ(Adverts().rewardedShows, 3) << "nothing asked of the service without a video";
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(MonetisationTest, PermanentRemovalPaysAtOnceAndStillCountsTheRationedVideos) {
    Start();
    MyAdManager::SetIsRemoveAD(true);
    // The service has nothing to show, so a payment below can only come from the skipped path.
    Adverts().rewardedReady = false;
    EXPECT_TRUE(MyAdManager::IsRewardADReady()) << "skipped adverts are always ready";
    std::vector<std::string> paid;
    MyAdManager::ShowRewardAD(AdType::ResetFloor, [&] { paid.push_back("prestige"); });
    MyAdManager::ShowRewardAD(AdType::Spin, [&] { paid.push_back("spin"); });
    EXPECT_EQ(paid, (std::vector<std::string>{"prestige", "spin"}));
    EXPECT_EQ(Adverts().rewardedShows, 0);
    EXPECT_EQ(TipText(), "");
    // A skipped video uses up the daily ration just as a watched one does. ResetFloor has no
    // ration, so nothing is written to the save for it.
    EXPECT_EQ(NotAds().GetRewardPlusCount(AdType::Spin), 1);
    EXPECT_EQ(NotAds().GetRewardPlusCount(AdType::ResetFloor), 0) << "only rationed types count";
    EXPECT_EQ(LocalSave::HasKey("Reward_Plus_ResetFloor"), false);
}

TEST_F(MonetisationTest, TheEleventhResearchVideoOfADayWaitsForTheNextDay) {
    Start();
    MsgRecorder seen;
    seen.Listen({SendType::ADTimeChange, SendType::RewadPlusCountChange});
    int paid = 0;
    // The limit is asked before each video and the count is saved right after it, so the third
    // video leaves 10 - 3 = 7. Only after the tenth does the type read as exhausted.
    for (int video = 1; video <= NotAdsMgr::MaxRewardPlusCount; ++video) {
        SCOPED_TRACE(video);
        EXPECT_FALSE(NotAds().IsMaxRewardPlusCount(AdType::UpgradeResearch));
        MyAdManager::ShowRewardAD(AdType::UpgradeResearch, [&] { ++paid; });
        EXPECT_EQ(LocalSave::GetInt("Reward_Plus_UpgradeResearch"), video);
        EXPECT_EQ(NotAds().GetRemainRemoveADTime(AdType::UpgradeResearch), 10 - video);
    }
    EXPECT_EQ(seen.Count(SendType::ADTimeChange), 10u);
    EXPECT_TRUE(NotAds().IsMaxRewardPlusCount(AdType::UpgradeResearch));
    EXPECT_FALSE(NotAds().IsMaxRewardPlusCount(AdType::Spin)) << "each type has its own ten";

    // The limit is checked before anything else: the tip differs from the one for a missing video,
    // and the service still stands at ten shows.
    MyAdManager::ShowRewardAD(AdType::UpgradeResearch, [&] { ++paid; });
    EXPECT_EQ(TipText(), "Waiting to refresh!");
    EXPECT_EQ(paid, 10);
    EXPECT_EQ(Adverts().rewardedShows, 10) << "an exhausted type never reaches the service";
    MyAdManager::SetIsRemoveAD(true);
    MyAdManager::ShowRewardAD(AdType::UpgradeResearch, [&] { ++paid; });
    EXPECT_EQ(paid, 10) << "the daily limit holds without adverts too";

    // The day change empties the counts and announces it once, which gives the type its full ten
    // again. Adverts are still removed here, so the next reward is paid without the service.
    Send::SendMsg(SendType::DayGoby);
    EXPECT_EQ(seen.Count(SendType::RewadPlusCountChange), 1u);
    EXPECT_EQ(NotAds().GetRemainRemoveADTime(AdType::UpgradeResearch), 10);
    MyAdManager::ShowRewardAD(AdType::UpgradeResearch, [&] { ++paid; });
    EXPECT_EQ(paid, 11);
}

TEST_F(MonetisationTest, TypesThatAreNotRationedHaveNoDailyLimit) {
    Start();
    int paid = 0;
    // Twelve videos go past the ten of a rationed type.
    for (int video = 0; video < 12; ++video) MyAdManager::ShowRewardAD(AdType::FightTornado, [&] { ++paid; });
    EXPECT_EQ(paid, 12);
    EXPECT_FALSE(NotAds().IsMaxRewardPlusCount(AdType::FightTornado));
    // Zero remaining does not mean exhausted for a type without a ration. IsMaxRewardPlusCount is
    // the call that tells whether a video is blocked.
    EXPECT_EQ(NotAds().GetRemainRemoveADTime(AdType::FightTornado), 0);
    // Adding by hand is ignored too, so the ration depends on the type and not on the path that
    // counts.
    NotAds().AddRewardPlusCount(AdType::FightTornado, 3);
    EXPECT_EQ(NotAds().GetRewardPlusCount(AdType::FightTornado), 0);
}

// --- interstitials and the offer ------------------------------------------------------------

TEST_F(MonetisationTest, AnInterstitialIsAlwaysAskedForButOnlyAnAllowedOneBringsTheOffer) {
    Start();
    // An offer needs a push count of two and takes two away. Three are added so that one is left
    // over after the first offer.
    Send::SendMsg(SendType::AddNotAdsPushCount);
    Send::SendMsg(SendType::AddNotAdsPushCount);
    Send::SendMsg(SendType::AddNotAdsPushCount);
    EXPECT_EQ(LocalSave::GetInt("NotAdsPush"), 3);

    Adverts().interstitialReady = false;
    MyAdManager::ShowInterstitialAD();
    EXPECT_EQ(NotAds().NotAdsPushCount(), 3) << "an interstitial the service held back brings no offer";
    EXPECT_EQ(OfferRequests(), 0u);

    Adverts().interstitialReady = true;
    MyAdManager::ShowInterstitialAD();
    // The request that was held back is not among the shows. The one that went through took 3 - 2
    // = 1 and asked for the window once.
    EXPECT_EQ(Adverts().interstitialShows, 1);
    EXPECT_EQ(Adverts().placements, std::vector<std::string>{""}) << "interstitials carry no placement";
    EXPECT_EQ(NotAds().NotAdsPushCount(), 1);
    EXPECT_EQ(LocalSave::GetInt("NotAdsPush"), 1);
    EXPECT_EQ(OfferRequests(), 1u);
    MyAdManager::ShowInterstitialAD();
    EXPECT_EQ(NotAds().NotAdsPushCount(), 1) << "one short of the next offer";
    EXPECT_EQ(OfferRequests(), 1u);

    MyAdManager::SetIsRemoveAD(true);
    // With removal the request stops before the service, so the shows stay at the two from before.
    MyAdManager::ShowInterstitialAD();
    EXPECT_EQ(Adverts().interstitialShows, 2);
}

TEST_F(MonetisationTest, AVideoFromTheServiceBringsTheOfferAndASkippedOneDoesNot) {
    Start();
    // Four pushes pay for two offers. The video from the service takes 4 - 2 = 2, which leaves
    // enough for another, so the unchanged count after the skipped video shows that skipping
    // itself brings no offer.
    for (int i = 0; i < 4; ++i) Send::SendMsg(SendType::AddNotAdsPushCount);
    // An empty reward action is accepted: the video still runs and the offer still follows.
    MyAdManager::ShowRewardAD(AdType::FreeGold, {});
    EXPECT_EQ(NotAds().NotAdsPushCount(), 2);
    EXPECT_EQ(OfferRequests(), 1u);
    MyAdManager::SetIsRemoveAD(true);
    MyAdManager::ShowRewardAD(AdType::FreeGold, {});
    EXPECT_EQ(NotAds().NotAdsPushCount(), 2);
    EXPECT_EQ(OfferRequests(), 1u);
}

// --- the limited period ---------------------------------------------------------------------

TEST_F(MonetisationTest, SevenDaysOfLimitedRemovalSkipAdvertsAndSurviveARestart) {
    Start();
    MsgRecorder seen;
    seen.Listen({SendType::LimitNotAdMsg});
    const int64_t bought = Clock();
    // Stores the purchase and the end as decimal text in seconds, the end being the purchase plus
    // seven days. The change is announced, and adverts are skipped from this moment.
    NotAds().SetLimit(7);
    EXPECT_EQ(LocalSave::GetString("Last_Remove_AD_Time"), std::to_string(bought));
    EXPECT_EQ(LocalSave::GetString("Remove_AD_Time"), std::to_string(bought + NotAdsMgr::SevenDay));
    EXPECT_EQ(seen.Count(SendType::LimitNotAdMsg), 1u);
    EXPECT_TRUE(NotAds().CanSkipAD());
    EXPECT_TRUE(MyAdManager::RemoveCheck());
    EXPECT_EQ(NotAds().GetLimitTime(), NotAdsMgr::SevenDay);
    // Two pushes are enough for an offer, so the untouched counter shows that the running period
    // is what holds it back.
    for (int i = 0; i < 2; ++i) Send::SendMsg(SendType::AddNotAdsPushCount);
    NotAds().ShowPush();
    EXPECT_EQ(NotAds().NotAdsPushCount(), 2) << "no offer while the period runs";

    Clock() += 86400;
    EXPECT_EQ(NotAds().GetLimitTime(), 6 * 86400);
    // Loading the period again finds it still running. The message is sent when the state changes,
    // not at each Init.
    NotAds().Init();  // the next start
    EXPECT_TRUE(NotAds().limitNotAds());
    EXPECT_EQ(seen.Count(SendType::LimitNotAdMsg), 1u) << "nothing changed";

    // One second past the end the remaining time is already 0, held there instead of going
    // negative, while adverts are still skipped until the next Init. The two answers may differ in
    // this span.
    Clock() = bought + NotAdsMgr::SevenDay + 1;
    EXPECT_TRUE(NotAds().limitNotAds()) << "an end reached in play waits for the next start";
    EXPECT_EQ(NotAds().GetLimitTime(), 0);
    // Init is where the end takes effect: the period goes off and the second message is sent.
    NotAds().Init();
    EXPECT_FALSE(NotAds().limitNotAds());
    EXPECT_FALSE(MyAdManager::RemoveCheck());
    EXPECT_EQ(seen.Count(SendType::LimitNotAdMsg), 2u);
}

TEST_F(MonetisationTest, AClockSetBackBeforeThePurchaseSwitchesThePeriodOff) {
    Start();
    const int64_t bought = Clock();
    NotAds().SetLimit(7);
    // One second before the purchase is enough to switch the period off, and at once, without a
    // new Init.
    Clock() = bought - 1;
    EXPECT_FALSE(NotAds().limitNotAds());
    EXPECT_FALSE(MyAdManager::RemoveCheck());
    int paid = 0;
    // With no video ready, a skipped advert would pay and one that is not skipped gives the tip.
    // That tells the two paths apart.
    Adverts().rewardedReady = false;
    MyAdManager::ShowRewardAD(AdType::ResetFloor, [&] { ++paid; });
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(TipText(), "No Ad Ready!");
    // This Init must not treat the period as over, or the purchase would be lost when the clock is
    // put right.
    NotAds().Init();  // a start with the clock still back keeps the period for later
    // The moment of the purchase itself belongs to the period, so an equal clock is enough.
    Clock() = bought;
    EXPECT_TRUE(NotAds().limitNotAds()) << "back on once the clock reads the purchase again";
}

TEST_F(MonetisationTest, StoredTimeStampsThatDoNotParseReadAsNoPeriod) {
    struct Case {
        const char* last;
        const char* end;
        int64_t lastRead;
        int64_t endRead;
        bool running;
    };
    const int64_t now = engine::QuietSystemInfo::kDefaultUtcNow;
    const std::string later = std::to_string(now + 100);
    const std::string earlier = std::to_string(now - 100);
    // Text that is not a whole number reads as 0, and "1.7e9" is not taken as 1. An end of 0 lies
    // in the past, so no period runs. A purchase of 0 lies before the clock, so the third case
    // still runs on its end alone. The cases hold pointers into the two strings above, which have
    // to outlive them.
    const Case cases[] = {
        {earlier.c_str(), later.c_str(), now - 100, now + 100, true},
        {earlier.c_str(), "soon", now - 100, 0, false},
        {"", later.c_str(), 0, now + 100, true},
        {"12/18/2026", "1.7e9", 0, 0, false},
        {earlier.c_str(), earlier.c_str(), now - 100, now - 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.last) + " / " + c.end);
        // A fresh manager and an empty save for each case; the stamps are then stored before Init,
        // which reads them.
        engine::SingletonRegistry::ResetAll();
        LocalSave::SetString("Last_Remove_AD_Time", c.last);
        LocalSave::SetString("Remove_AD_Time", c.end);
        NotAds().Init();
        EXPECT_EQ(NotAds().LastRemoveADTime(), c.lastRead);
        EXPECT_EQ(NotAds().RemoveADTime(), c.endRead);
        EXPECT_EQ(NotAds().limitNotAds(), c.running);
    }
}

// --- eligible purchases ---------------------------------------------------------------------

TEST_F(MonetisationTest, TheFirstTwoFloorsOfTheFirstWorldBringNoOfferButLaterPurchasesDo) {
    StandardTables();
    StartWorlds();
    Start();
    // The purchase counts before its interstitial, so the fourth floor's advert brings the offer.
    struct Step {
        int floor;
        int pushCount;
        size_t offers;
    };
    // Floor 3 raises the counter to 1 and its interstitial finds too little for an offer. Floor 4
    // raises it to 2 first, then its interstitial spends both, which leaves 0 and one offer.
    // Counting after the advert would leave 2 and no offer.
    const Step steps[] = {{1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.floor);
        Floor(1000, step.floor).OnUnlockFinish();
        EXPECT_EQ(NotAds().NotAdsPushCount(), step.pushCount);
        EXPECT_EQ(OfferRequests(), step.offers);
        EXPECT_EQ(Adverts().interstitialShows, step.floor) << "every floor purchase shows an interstitial";
    }
    // Unlocking a world counts as a purchase but shows no interstitial: the total is still the
    // four of the floors at the end of the test.
    World(1001).WorldUnlock();
    EXPECT_EQ(NotAds().NotAdsPushCount(), 1);
    EXPECT_EQ(LocalSave::GetInt("NotAdsPush"), 1);

    MyAdManager::SetIsRemoveAD(true);
    // The counter reaches two, enough for an offer, but offers follow a shown advert and removal
    // lets none through.
    Floor(1000, 5).OnUnlockFinish();
    EXPECT_EQ(Adverts().interstitialShows, 4) << "no interstitial after removal";
    EXPECT_EQ(NotAds().NotAdsPushCount(), 2) << "the counter keeps counting";
    EXPECT_EQ(OfferRequests(), 1u);
}

}  // namespace
}  // namespace monetisation::test
