/*
 * Drives the tornado game manager through its real entry points, bus messages and Update ticks,
 * and checks the stars it keeps, the games it offers, the price of a game and the reminder. Saved
 * stars and the game table go in before Start, because Start ends in Init and the tests expect the
 * manager to work from what is there by then. Messages then change the manager, and its getters,
 * the local save and a message recorder are compared. Cases that share one test reset the
 * singletons first, so that nothing is carried over.
 */
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "engine/Random.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/save/LocalSave.h"
#include "minigame/TornadoGameMgr.h"

namespace minigame {
namespace {

using economy::test::MsgRecorder;
using framework::SendType;

class TornadoGameMgrTest : public economy::test::EconomyTest {
protected:
    // Writes the row straight into the reference cache under its own index, so no table file is
    // read. Storing the same index again addresses the same entry.
    static void AddGame(int index, int unlockFloor) {
        framework::RefTornadoGame row;
        row.Index = index;
        row.Name = "Game " + std::to_string(index);
        row.UnlockFloor = unlockFloor;
        row.Scene = "Scene" + std::to_string(index);
        row.Time = 60;
        framework::RefCache<framework::RefTornadoGame>::Instance().map.Store(index, row);
    }
    // Games 1..6 opening at 1, 1, 3, 5, 5 and 9 unlocked floors.
    static void OfferTable() {
        const int unlocks[] = {1, 1, 3, 5, 5, 9};
        for (int i = 0; i < 6; ++i) AddGame(i + 1, unlocks[i]);
    }
    // The first world with this many floors bought, and the manager started over it.
    TornadoGameMgr& Start(int unlockedFloors) {
        // The order matters: the worlds are built on the standard tables, and the floors are
        // bought before Init so that the manager starts with them. Zero floors leaves the loop
        // idle and gives a world with nothing bought.
        StandardTables();
        StartWorlds();
        for (int key = 1; key <= unlockedFloors; ++key) Floor(1000, key).SetLevel(1);
        TornadoGameMgr& mgr = TornadoGameMgr::Instance();
        mgr.Init();
        return mgr;
    }
    // Keeps the order of the cards, so position 1 of the result is still the middle card.
    static std::vector<int> Indexes(const std::vector<TornadoGameInfo*>& offers) {
        std::vector<int> out;
        for (const TornadoGameInfo* info : offers) out.push_back(info->refTornado->Index);
        return out;
    }
};

TEST_F(TornadoGameMgrTest, StarsComeFromFiveFloorsOfTheFirstWorldUpToFive) {
    struct Case {
        int floors;
        int tries;
        int stars;
    };
    // Four floors are one short and earn nothing. With five floors seven tries stop at five stars,
    // and ten floors with two tries still give two, so extra floors do not raise the gain of a
    // try.
    for (const Case c : {Case{4, 3, 0}, Case{5, 1, 1}, Case{5, 7, 5}, Case{10, 2, 2}}) {
        // Without this reset the last case would begin with the five stars of the case before it
        // instead of none.
        engine::SingletonRegistry::ResetAll();
        TornadoGameMgr& mgr = Start(c.floors);
        MsgRecorder seen;
        seen.Listen({SendType::AddStar});
        for (int i = 0; i < c.tries; ++i) framework::Send::SendMsg(SendType::TryAddStar, engine::Vec3{1, 2, 3});
        EXPECT_EQ(mgr.Star(), c.stars) << c.floors << " floors, " << c.tries << " tries";
        EXPECT_EQ(framework::LocalSave::GetInt(TornadoGameMgr::STAR_KEY), c.stars);
        // A refused try sends no AddStar: seven tries at five floors give five messages.
        ASSERT_EQ(seen.Count(SendType::AddStar), static_cast<size_t>(c.stars));
        if (c.stars > 0) {
            EXPECT_EQ(seen.Last(SendType::AddStar)->numbers.size(), 0u);  // a vector, not a number
        }
    }
}

TEST_F(TornadoGameMgrTest, AGameCostsItsStarsWhenItStarts) {
    framework::LocalSave::SetInt(TornadoGameMgr::STAR_KEY, 2);
    OfferTable();
    TornadoGameMgr& mgr = Start(5);
    // The price is the number of games already started plus two, so the first game costs exactly
    // the two stars saved above.
    EXPECT_EQ(mgr.NeedStar(), 2);
    EXPECT_TRUE(mgr.HasEnoughStar());
    MsgRecorder seen;
    seen.Listen({SendType::RefreshTornadoUI});
    // The vector is a temporary, but the pointer taken from it must stay valid, since CurInfo is
    // expected to return the same object.
    TornadoGameInfo* chosen = mgr.GetMiniGameInfos().front();
    framework::Send::SendMsg(SendType::EnterTornadoGame, chosen);
    EXPECT_EQ(mgr.CurInfo(), chosen);
    EXPECT_EQ(mgr.Star(), 0);
    EXPECT_EQ(mgr.Count(), 1);
    EXPECT_EQ(framework::LocalSave::GetInt(TornadoGameMgr::COUNT_KEY), 1);
    EXPECT_EQ(seen.Count(SendType::RefreshTornadoUI), 1u);
    // The game was charged at the old count, 2 - 2 = 0 stars, and only the next one costs 1 + 2 =
    // 3.
    EXPECT_EQ(mgr.NeedStar(), 3);
    for (int count : {2, 3, 9}) {
        mgr.SetCount(count);
        EXPECT_EQ(mgr.NeedStar(), std::min(count + 2, TornadoGameMgr::MAX_STAR));
    }
}

TEST_F(TornadoGameMgrTest, WithFewFloorsTheMiddleCardIsTheNextGameToUnlock) {
    OfferTable();
    // Three floors open games 1, 2 and 3. The next threshold is 5, shared by games 4 and 5, and
    // game 6 at 9 floors is too far off to be offered.
    TornadoGameMgr& mgr = Start(3);
    std::set<int> middles;
    // Twelve seeds with three rounds each give 36 offers, enough draws for both candidates of the
    // middle card to turn up.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::Instance().Seed(seed);
        for (int round = 0; round < 3; ++round) {
            const std::vector<TornadoGameInfo*> offers = mgr.GetMiniGameInfos();
            ASSERT_EQ(offers.size(), 3u);
            const std::vector<int> cards = Indexes(offers);
            EXPECT_TRUE(offers[1]->isNextLevel);
            EXPECT_FALSE(offers[0]->isNextLevel);
            EXPECT_FALSE(offers[2]->isNextLevel);
            EXPECT_EQ(offers[1]->refTornado->UnlockFloor, 5) << "seed " << seed;
            middles.insert(cards[1]);
            for (int regular : {cards[0], cards[2]}) EXPECT_LE(regular, 3) << "seed " << seed;
            EXPECT_NE(cards[0], cards[2]);
        }
    }
    // Equality checks both directions: games 4 and 5 each appeared, and no other game took the
    // middle.
    EXPECT_EQ(middles, (std::set<int>{4, 5}));
}

TEST_F(TornadoGameMgrTest, WithNineFloorsNoGameOfTheLastOfferWhileThreeOthersRemain) {
    OfferTable();
    // At nine floors all six games are open, so there is no next game to announce and two offers
    // of three can use up the whole table.
    TornadoGameMgr& mgr = Start(9);
    engine::Random::Instance().Seed(7);
    const std::vector<int> first = Indexes(mgr.GetMiniGameInfos());
    const std::vector<int> second = Indexes(mgr.GetMiniGameInfos());
    // The union reaches six only if neither offer repeats a game within itself or from the other.
    std::set<int> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    EXPECT_EQ(all.size(), 6u) << "the second offer repeats a game of the first";
    // All six were offered: the pool starts over, and three distinct games come.
    const std::vector<int> third = Indexes(mgr.GetMiniGameInfos());
    EXPECT_EQ(std::set<int>(third.begin(), third.end()).size(), 3u);
}

TEST_F(TornadoGameMgrTest, ATableTooSmallForTheRuleOffersWhatItHas) {
    struct Case {
        std::vector<int> unlocks;
        int floors;
        size_t cards;
    };
    // Missing cards are left out rather than filled with repeats. With thresholds 1 and 5 at three
    // floors, one open game and the next one to unlock make two cards.
    for (const Case& c : {Case{{}, 3, 0}, Case{{1, 1}, 3, 2}, Case{{1, 5}, 3, 2}, Case{{1}, 9, 1}}) {
        engine::SingletonRegistry::ResetAll();
        for (size_t i = 0; i < c.unlocks.size(); ++i) AddGame(static_cast<int>(i) + 1, c.unlocks[i]);
        TornadoGameMgr& mgr = Start(c.floors);
        EXPECT_EQ(mgr.GetMiniGameInfos().size(), c.cards) << c.unlocks.size() << " rows at " << c.floors;
    }
}

TEST_F(TornadoGameMgrTest, TheReminderFiresAfterTwoMinutesOnceUntilReArmed) {
    TornadoGameMgr& mgr = Start(1);
    ASSERT_TRUE(mgr.CanShowMiniGame());
    MsgRecorder seen;
    seen.Listen({SendType::ShowMiniGame, SendType::MiniGameCountDown});
    // 1190 frames of 0.1 seconds are 119 seconds, just short of the reminder. The 12 frames that
    // follow reach 120.2 seconds, and the surplus absorbs the rounding of adding 0.1 as a float.
    for (int frame = 0; frame < 119 * 10; ++frame) mgr.Update(0.1f);
    EXPECT_EQ(seen.Count(SendType::ShowMiniGame), 0u);
    for (int frame = 0; frame < 12; ++frame) mgr.Update(0.1f);
    ASSERT_EQ(seen.Count(SendType::ShowMiniGame), 1u);
    EXPECT_EQ(seen.Last(SendType::ShowMiniGame)->numbers, std::vector<double>{1});
    // The countdown message comes about once a second, and one either way is allowed for the same
    // rounding.
    EXPECT_NEAR(static_cast<double>(seen.Count(SendType::MiniGameCountDown)), 120, 1);
    EXPECT_TRUE(mgr.IsShowMiniGame());
    // Another 300 seconds would hold two more reminders if the timer re-armed itself.
    for (int frame = 0; frame < 3000; ++frame) mgr.Update(0.1f);
    EXPECT_EQ(seen.Count(SendType::ShowMiniGame), 1u);

    // This message clears the shown flag and lets the two minutes run again; 1201 frames are 120.1
    // seconds.
    framework::Send::SendMsg(SendType::SetShowMiniGame);
    EXPECT_FALSE(mgr.IsShowMiniGame());
    for (int frame = 0; frame < 1201; ++frame) mgr.Update(0.1f);
    EXPECT_EQ(seen.Count(SendType::ShowMiniGame), 2u);
}

TEST_F(TornadoGameMgrTest, TheReminderWaitsForTheFirstFloorOfTheFirstWorld) {
    TornadoGameMgr& mgr = Start(0);
    EXPECT_FALSE(mgr.CanShowMiniGame());
    // The floor number in the message decides: floor 2 leaves the reminder closed and floor 1
    // opens it without a new Init.
    framework::Send::SendMsg(SendType::OnFloorUnlock, 2);
    EXPECT_FALSE(mgr.CanShowMiniGame());
    framework::Send::SendMsg(SendType::OnFloorUnlock, 1);
    EXPECT_TRUE(mgr.CanShowMiniGame());
}

TEST_F(TornadoGameMgrTest, TheWholeGameResetTakesTheStars) {
    framework::LocalSave::SetInt(TornadoGameMgr::STAR_KEY, 4);
    TornadoGameMgr& mgr = Start(5);
    ASSERT_EQ(mgr.Star(), 4);
    framework::Send::SendMsg(SendType::ResetWorldLevelChange);
    EXPECT_EQ(mgr.Star(), 0);
    // The default of -1 tells a stored zero from a deleted key, so the reset must write the zero.
    EXPECT_EQ(framework::LocalSave::GetInt(TornadoGameMgr::STAR_KEY, -1), 0);
}

}  // namespace
}  // namespace minigame
