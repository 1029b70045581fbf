/*
 * Checks shop offers from the table row to the payout: whether an offer can be paid for, what a
 * time warp adds to the gold, and which rows the manager lists. The item tests build one offer
 * straight from a row and watch the balances and the success message. The manager tests fill the
 * shop table by hand or from a file and then start ShopMgr, which has to come after the table
 * because it lists what the table holds at that moment.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "economy/ShopItemInfo.h"
#include "economy/ShopMgr.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "framework/data/RefDataMgr.h"
#include "framework/data/RefRecord.h"
#include "framework/data/RefShop.h"
#include "framework/managers/CurrencyMgr.h"
#include "support/TestAssets.h"

namespace economy::test {
namespace {

using framework::ItemType;
using framework::RefShop;
using framework::SendType;
using framework::UnLockType;

// Param is the price in the currency named by the payment kind, and Value is the length of a time
// warp in seconds. The text and icon are fixed, as no check here depends on them.
RefShop Row(int id, UnLockType unlock, ItemType type, int param, int value) {
    RefShop row;
    row.ItemId = id;
    row.UnLockType = unlock;
    row.ItemType = type;
    row.Param = param;
    row.Value = value;
    row.Desc = "2 h of income";
    row.Icon = "timewarp_2";
    return row;
}

// Two worlds earning 2 000 and 500 a second: a time warp pays seconds of 2 500.
class ShopItemTest : public EconomyTest {
protected:
    // The incomes are written straight into the worlds once they exist, so the payouts follow from
    // round numbers and not from floor levels.
    void SetUp() override {
        EconomyTest::SetUp();
        StandardTables();
        StartWorlds();
        World(1000).FloorsPerSecondIncome = 2000;
        World(1001).FloorsPerSecondIncome = 500;
        log = engine::Log::Instance().Capture();
        recorder.Listen({SendType::UnLockItemSuccess});
    }

    static framework::CurrencyMgr& Currency() { return framework::CurrencyMgr::Instance(); }

    std::shared_ptr<engine::MemoryLogSink> log;
    MsgRecorder recorder;
};

TEST_F(ShopItemTest, AnOfferCanBeBoughtOnlyWhenItsPaymentIsThere) {
    struct Case {
        const char* name;
        UnLockType unlock;
        double gold;
        double diamonds;
        bool can;
    };
    // The price is 200 in each row. In the short cases the other currency holds 1000, which shows
    // that an offer looks only at its own currency and does not fall back on the other.
    const Case cases[] = {
        {"free", UnLockType::None, 0, 0, true},
        {"gold short by one", UnLockType::Gold, 199, 1000, false},
        {"gold exactly", UnLockType::Gold, 200, 0, true},
        {"diamonds short by one", UnLockType::Diamond, 1000, 199, false},
        {"diamonds exactly", UnLockType::Diamond, 0, 200, true},
        {"a task, with no task feature", UnLockType::Task, 1e9, 1e9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Currency().SetGold(c.gold);
        Currency().SetDiamond(c.diamonds);
        const ShopItemInfo item(Row(1, c.unlock, ItemType::TimeWarp, 200, 60));
        EXPECT_EQ(item.CanUnLock(), c.can);
    }
    // A task is a known payment kind that is simply refused, so it must not end up in the log as
    // an undefined one.
    EXPECT_EQ(log->Count(ShopItemInfo::kNotDefine), 0u);
}

TEST_F(ShopItemTest, AnUnknownPaymentIsLoggedAndNeverBought) {
    Currency().SetGold(1e9);
    Currency().SetDiamond(1e9);
    // The cast gives a payment kind outside the named ones. With a price of 0 and both balances
    // full, the kind alone can be the reason for the refusal.
    ShopItemInfo item(Row(1, static_cast<UnLockType>(9), ItemType::TimeWarp, 0, 7200));
    EXPECT_FALSE(item.CanUnLock());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "not define type:9"));
    EXPECT_FALSE(item.UnLock());
    EXPECT_DOUBLE_EQ(Currency().Gold(), 1e9);
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 1e9);
    EXPECT_EQ(recorder.Count(SendType::UnLockItemSuccess), 0u);
}

// Two hours of 2 500 a second, for 200 diamonds, and on offer again straight away.
TEST_F(ShopItemTest, ATwoHourWarpPaysTwoHoursOfCombinedIncomeAgainAndAgain) {
    Currency().SetDiamond(450);
    ShopItemInfo item(Row(2, UnLockType::Diamond, ItemType::TimeWarp, 200, 7200));
    // 7200 s × (2000 + 500) gold a second = 18 000 000, counted over both worlds and not just the
    // current one.
    EXPECT_DOUBLE_EQ(item.TimeWarpGold(), 18'000'000.0);
    ASSERT_TRUE(item.UnLock());
    EXPECT_DOUBLE_EQ(Currency().Gold(), 18'000'000.0);
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 250);
    // Buying does not use the offer up. The diamonds go 450, 250, 50, and the third try fails
    // without touching them.
    ASSERT_TRUE(item.UnLock());
    EXPECT_DOUBLE_EQ(Currency().Gold(), 36'000'000.0);
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 50);
    EXPECT_FALSE(item.UnLock()) << "50 diamonds are not enough";
    EXPECT_DOUBLE_EQ(Currency().Diamond(), 50);
    ASSERT_EQ(recorder.Count(SendType::UnLockItemSuccess), 2u);
    EXPECT_EQ(recorder.Last(SendType::UnLockItemSuccess)->numbers, std::vector<double>{0}) << "still locked: on offer";
}

TEST_F(ShopItemTest, TheManagerListsEachKindInTableOrder) {
    auto& map = framework::RefCache<RefShop>::Instance().map;
    // The ids are stored as 7, 3, 5, so the expected 7, 5 can only come from keeping table order;
    // sorting by id would give 5, 7. Row 3 is a boost and drops out of the time warp list.
    map.Store(7, Row(7, UnLockType::Diamond, ItemType::TimeWarp, 60, 1800));
    map.Store(3, Row(3, UnLockType::Diamond, ItemType::Boost, 10, 0));
    map.Store(5, Row(5, UnLockType::Diamond, ItemType::TimeWarp, 200, 7200));
    ShopMgr::Instance().Init();
    std::vector<int> ids;
    for (const ShopItemInfo* item : ShopMgr::Instance().ItemsOf(ItemType::TimeWarp)) ids.push_back(item->ItemId());
    EXPECT_EQ(ids, (std::vector<int>{7, 5}));
    ASSERT_NE(ShopMgr::Instance().Find(3), nullptr);
    EXPECT_EQ(ShopMgr::Instance().Find(4), nullptr);
    ShopMgr::Instance().Init();
    EXPECT_EQ(ShopMgr::Instance().Items().size(), 3u) << "a second start does not list the offers twice";
}

// The game's own offers: 30 min, 2 h and 8 h of income for growing diamond prices that buy more
// seconds per diamond the longer the warp.
TEST_F(ShopItemTest, TheGamesTimeWarpsGrowInLengthAndValue) {
    // The root has to point at the game's assets before LoadTable, which reads the table from
    // there.
    engine::Resources::Instance().SetRoot(tornado::test::kGameAssets);
    framework::RefDataMgr::Instance().LoadTable("shop");
    ShopMgr::Instance().Init();
    const std::vector<ShopItemInfo*> warps = ShopMgr::Instance().ItemsOf(ItemType::TimeWarp);
    ASSERT_EQ(warps.size(), 3u);
    const int seconds[] = {1800, 7200, 28800};
    for (size_t i = 0; i < warps.size(); ++i) {
        SCOPED_TRACE(i);
        const RefShop& ref = warps[i]->Ref();
        EXPECT_EQ(ref.Value, seconds[i]);
        EXPECT_EQ(ref.UnLockType, UnLockType::Diamond);
        EXPECT_FALSE(ref.Icon.empty());
        if (i > 0) {
            const RefShop& before = warps[i - 1]->Ref();
            EXPECT_GT(ref.Param, before.Param);
            // The casts keep the fraction. Integer division would cut seconds per diamond to whole
            // numbers and hide a gain smaller than one.
            EXPECT_GT(static_cast<double>(ref.Value) / ref.Param, static_cast<double>(before.Value) / before.Param);
        }
    }
}

// A row whose payment the game does not know is reported by the table and never offered.
TEST_F(ShopItemTest, AShopRowWithAnUnknownPaymentIsNeverOffered) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("tornado-shop-table-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "refdata");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadTable reads it. Row 1 is valid, to show that a bad row does not take its
    // neighbours with it.
    std::ofstream(root / "refdata" / "shop.txt") << "Shop\nItemId\tUnLockType\tItemType\tParam\tValue\tDesc\tIcon\n"
                                                   "1\tDiamond\tTimeWarp\t60\t1800\t30 min of income\ttimewarp_1\n"
                                                   "2\tCoupon\tTimeWarp\t1\t7200\t2 h of income\ttimewarp_2\n";
    engine::Resources::Instance().SetRoot(root.string());
    framework::RefDataMgr::Instance().LoadTable("shop");
    ShopMgr::Instance().Init();
    // These checks are EXPECT and not ASSERT, so the directory is still removed after a failed
    // one.
    EXPECT_NE(ShopMgr::Instance().Find(1), nullptr);
    EXPECT_EQ(ShopMgr::Instance().Find(2), nullptr);
    EXPECT_TRUE(log->Contains("Coupon"));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace economy::test
