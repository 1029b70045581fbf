/*
 * Runs the desktop store against a real SQLite save and checks that a paid order is granted
 * exactly once, even across a restart, a killed process or a failed commit. A purchase gets its
 * answer from a preset or from the sheet window, its order goes into the purchases table, and the
 * fixture's reactions write the reward through the key/value store. Reward and granted state wait
 * for the frame's commit, so tests commit by hand or step a frame before looking at the file. A
 * restart is played by dropping the store, resetting the singletons and opening the same directory
 * again.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/WindowMgr.h"
#include "publisher/StoreSheetPurchases.h"
#include "publisher/StoreSheetWindow.h"
#include "support/FreshEngineTest.h"
#include "support/TestAssets.h"

// Named, not anonymous: batched builds put several test files into one unit.
namespace store_sheet_purchases_test {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::ProductRecord;
using publisher::StoreAnswer;
using publisher::StoreSheetPurchases;
using publisher::StoreSheetWindow;

constexpr float kFrame = 1.0f / 60.0f;

ProductRecord Product(std::string id, int type, std::string reward, int amount, std::string price) {
    ProductRecord p;
    p.id = std::move(id);
    p.productType = type;
    p.rewardType = std::move(reward);
    p.rewardNum = amount;
    p.desc = std::move(price);
    p.iconStr = "diamond_13";
    return p;
}

// One product of each type: the diamonds of type 0 are used up when granted, the ad removal of
// type 1 is owned and can be restored.
std::vector<ProductRecord> Catalogue() {
    return {Product("tornadoiap1", 0, "Diamond", 200, "$1.99"), Product("tornadonoadsplus", 1, "NoAdsPlus", 1, "$9.99")};
}

// What the file holds, read over a second connection as the sqlite3 shell would.
struct FileView {
    // SQLite creates the file if it is missing, and normally hands back a handle even when opening
    // fails, so the destructor closes it either way.
    explicit FileView(const fs::path& path) { sqlite3_open(path.string().c_str(), &db); }
    ~FileView() { sqlite3_close(db); }
    // A copy would close the same connection twice.
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // False covers any SQLite error, a lock held by another connection included.
    bool Exec(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::vector<std::string> States() const {
        std::vector<std::string> states;
        sqlite3_stmt* stmt = nullptr;
        // Preparing fails and leaves stmt null when the table does not exist, so the result is
        // then an empty list. Sorting by order id after time keeps the order fixed for purchases
        // made in the same second.
        sqlite3_prepare_v2(db, "SELECT product_id, state FROM purchases ORDER BY time, order_id", -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            // The column's text is valid until the next step, so it is copied into a string here.
            states.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + "=" +
                             reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
        return states;
    }
    // Empty when the key was never written, which a plain 0 could not tell apart from a stored
    // zero.
    std::optional<int> Diamonds() const {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'diamonds'", -1, &stmt, nullptr);
        std::optional<int> value;
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }

    sqlite3* db = nullptr;
};

// The store over a real save.db, with reactions that grant as the game does: through the
// key/value store, inside the frame.
class StoreSheetPurchasesTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep tests running side by side out of each other's files, and
        // the removal below clears what an aborted run left behind.
        dir = fs::temp_directory_path() / ("tornado-ledger-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        Start();
    }
    void TearDown() override {
        // The store goes before the singletons it works on, and the directory last.
        store.reset();
        FreshEngineTest::TearDown();
        fs::remove_all(dir);
    }

    // A start of the program: the engine fresh, the save opened, the store handed the catalogue.
    void Start(StoreAnswer answer = StoreAnswer::Approve) {
        store.reset();
        engine::SingletonRegistry::ResetAll();
        engine::Resources::Instance().SetRoot(tornado::test::kGameAssets.string());
        sink = engine::Log::Instance().Capture();
        ASSERT_TRUE(KeyValueStore::Instance().Open(dir.string()));
        // Cleared before Init and not after it, because Init settles orders left by the last start
        // and may call the reactions straight away.
        rewards.clear();
        succeeded.clear();
        failed.clear();
        pendings = 0;
        restores.clear();
        store = std::make_unique<StoreSheetPurchases>(answer);
        store->Init(Catalogue(), Events());
    }

    // The reactions hold a pointer to the fixture, so no store made with them may outlive it.
    engine::IPurchaseService::Events Events() {
        engine::IPurchaseService::Events e;
        e.rewardUser = [this](const ProductRecord& p, int count) {
            rewards.push_back(p.id);
            auto& kv = KeyValueStore::Instance();
            // Adds to the stored balance, so a double grant would show: one purchase gives 0 + 200
            // * 1 = 200, two give 400.
            if (p.rewardType == "Diamond") kv.SetInt("diamonds", kv.GetInt("diamonds") + p.rewardNum * count);
            else kv.SetInt("removeAd", 1);
        };
        e.purchaseSucceeded = [this](const ProductRecord& p, int) { succeeded.push_back(p.id); };
        e.purchaseFailed = [this](const ProductRecord& p) { failed.push_back(p.id); };
        e.pending = [this] { ++pendings; };
        e.restoreResult = [this](bool ok) { restores.push_back(ok); };
        return e;
    }

    static void Frames(int count) {
        engine::FrameLoop loop(engine::SceneManager::Instance().Active());
        for (int i = 0; i < count; ++i) loop.Step(kFrame);
    }
    // Ends a frame for the save alone, without stepping the scene.
    static void Commit() { KeyValueStore::Instance().CommitFrame(); }
    fs::path DbPath() const { return dir / "save.db"; }
    static int Diamonds() { return KeyValueStore::Instance().GetInt("diamonds"); }

    fs::path dir;
    std::shared_ptr<engine::MemoryLogSink> sink;
    std::unique_ptr<StoreSheetPurchases> store;
    std::vector<std::string> rewards, succeeded, failed;
    int pendings = 0;
    std::vector<bool> restores;
};

using Strings = std::vector<std::string>;

// --- the store's answers -----------------------------------------------------------------------

TEST_F(StoreSheetPurchasesTest, AnApprovedPurchaseIsGrantedOnceAndRecorded) {
    store->Purchase("tornadoiap1");
    EXPECT_EQ(rewards, Strings{"tornadoiap1"});
    EXPECT_EQ(succeeded, Strings{"tornadoiap1"});
    EXPECT_TRUE(failed.empty());
    Commit();
    FileView file(DbPath());
    EXPECT_EQ(file.States(), Strings{"tornadoiap1=granted"});
    EXPECT_EQ(file.Diamonds(), 200);

    ASSERT_EQ(store->Ledger().size(), 1u);
    // The id joins the clock's time and a running number, which is 1 for the first order.
    EXPECT_EQ(store->Ledger()[0].orderId,
              "desktop-" + std::to_string(engine::QuietSystemInfo::kDefaultUtcNow) + "-1");

    Start();
    Commit();
    EXPECT_TRUE(rewards.empty()) << "a granted order is never granted again";
    // Read from the reopened save, so it covers the stored balance as well as the silence of the
    // reactions.
    EXPECT_EQ(Diamonds(), 200);
}

TEST_F(StoreSheetPurchasesTest, ADeclinedPurchaseFailsAndLeavesNoOrder) {
    // SetUp has already started an approving store; this replaces it over the same empty save.
    Start(StoreAnswer::Decline);
    store->Purchase("tornadoiap1");
    Commit();
    EXPECT_EQ(failed, Strings{"tornadoiap1"});
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(succeeded.empty());
    EXPECT_TRUE(store->Ledger().empty());
    EXPECT_EQ(Diamonds(), 0);
}

TEST_F(StoreSheetPurchasesTest, APendingPaymentSettlesAtTheNextStartAndIsGrantedOnce) {
    Start(StoreAnswer::Pending);
    store->Purchase("tornadoiap1");
    Commit();
    EXPECT_EQ(pendings, 1);
    EXPECT_TRUE(rewards.empty()) << "nothing is granted while the payment is pending";
    // The temporary view opens the file and closes it again within this statement, so it holds no
    // lock during the next start.
    EXPECT_EQ(FileView(DbPath()).States(), Strings{"tornadoiap1=pending"});

    // The preset answer is still Pending, yet the old order is granted: it governs new purchases
    // and not the settling of earlier ones.
    Start(StoreAnswer::Pending);
    EXPECT_EQ(rewards, Strings{"tornadoiap1"});
    EXPECT_EQ(succeeded, Strings{"tornadoiap1"});
    Commit();
    EXPECT_EQ(FileView(DbPath()).States(), Strings{"tornadoiap1=granted"});
    EXPECT_EQ(FileView(DbPath()).Diamonds(), 200);

    Start(StoreAnswer::Pending);
    EXPECT_TRUE(rewards.empty());
}

TEST_F(StoreSheetPurchasesTest, AnUnknownProductFailsAndIsLogged) {
    store->Purchase("tornadoiap99");
    EXPECT_EQ(failed, Strings{"tornadoiap99"});
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(store->Ledger().empty());
    // The failure reaches the caller through the reaction, and the log must also name the product.
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "tornadoiap99"));
}

TEST_F(StoreSheetPurchasesTest, OrderIdsStayUniqueWithinOneSecond) {
    store->Purchase("tornadoiap1");
    store->Purchase("tornadoiap1");
    Commit();
    // The clock is not moved, so the running number has to keep the ids apart. If it began again
    // at 1 after a restart, the third order would take the first one's id.
    Start();
    store->Purchase("tornadoiap1");
    Commit();
    ASSERT_EQ(store->Ledger().size(), 3u);
    EXPECT_NE(store->Ledger()[0].orderId, store->Ledger()[1].orderId);
    EXPECT_NE(store->Ledger()[1].orderId, store->Ledger()[2].orderId);
    EXPECT_NE(store->Ledger()[0].orderId, store->Ledger()[2].orderId);
    // Three orders of 200 each, so none replaced another.
    EXPECT_EQ(Diamonds(), 600);
}

// --- dying between payment and reward ----------------------------------------------------------

TEST_F(StoreSheetPurchasesTest, AProcessKilledAfterPaymentIsGrantedOnceAtTheNextStart) {
    // Both are closed before the fork because an open SQLite connection must not be carried into a
    // child process.
    store.reset();
    KeyValueStore::Instance().Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child works on a copy of the memory, so its rewards list does not reach the parent. What
    // it leaves behind is the file.
    if (child == 0) {
        // Paid, granted in memory, and killed before the frame's commit.
        KeyValueStore::Instance().Open(dir.string());
        StoreSheetPurchases doomed(StoreAnswer::Approve);
        doomed.Init(Catalogue(), Events());
        doomed.Purchase("tornadoiap1");
        // The two changes are the balance and the order's granted state. Leaving with _exit runs
        // no destructors, and code 3 turns up in the parent's message.
        if (KeyValueStore::Instance().PendingChanges() != 2) _exit(3);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to commit the reward.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Ending by a signal is the expected outcome here; a normal exit means the child stopped at
    // its own check.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status)
                                     << ": the reward and its ledger row were not both waiting for the commit";
    {
        FileView file(DbPath());
        EXPECT_EQ(file.States(), Strings{"tornadoiap1=paid"}) << "the payment reached the disk";
        EXPECT_FALSE(file.Diamonds()) << "the reward did not";
    }

    Start();
    EXPECT_EQ(rewards, Strings{"tornadoiap1"});
    EXPECT_EQ(succeeded, Strings{"tornadoiap1"});
    Commit();
    EXPECT_EQ(FileView(DbPath()).States(), Strings{"tornadoiap1=granted"});
    EXPECT_EQ(FileView(DbPath()).Diamonds(), 200);

    Start();
    Commit();
    EXPECT_TRUE(rewards.empty()) << "and never again";
    EXPECT_EQ(Diamonds(), 200);
}

TEST_F(StoreSheetPurchasesTest, AnOrderLeftPaidByADestroyedStoreIsFinishedOnce) {
    {
        // The row is written by hand to get an order stuck in the paid state without having to
        // kill a process. The inner block closes this connection before the store starts again.
        FileView file(DbPath());
        ASSERT_TRUE(file.Exec("CREATE TABLE IF NOT EXISTS purchases(order_id TEXT PRIMARY KEY, product_id TEXT, "
                              "state TEXT, time INTEGER)"));
        ASSERT_TRUE(file.Exec("INSERT INTO purchases VALUES('desktop-1-1', 'tornadonoadsplus', 'paid', 1)"));
    }
    store.reset();  // gone between the payment and the grant
    Start();
    EXPECT_EQ(rewards, Strings{"tornadonoadsplus"});
    Commit();
    EXPECT_EQ(FileView(DbPath()).States(), Strings{"tornadonoadsplus=granted"});
    Start();
    EXPECT_TRUE(rewards.empty());
}

TEST_F(StoreSheetPurchasesTest, TheLedgerRowAndTheRewardCommitTogetherOrNotAtAll) {
    FileView other(DbPath());
    // Must come before the lock: the paid state is written to the file at once, while the reward
    // and the granted state wait for the commit.
    store->Purchase("tornadoiap1");
    // An exclusive transaction keeps the store's connection from writing until the rollback.
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    Commit();  // fails: the file is locked
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    EXPECT_EQ(other.States(), Strings{"tornadoiap1=paid"});
    EXPECT_FALSE(other.Diamonds()) << "neither the reward...";

    Commit();  // the retry writes both
    EXPECT_EQ(other.States(), Strings{"tornadoiap1=granted"});
    EXPECT_EQ(other.Diamonds(), 200);
    // The retry writes the changes still waiting and does not run the reaction a second time.
    EXPECT_EQ(rewards, Strings{"tornadoiap1"});
}

// --- restoring ---------------------------------------------------------------------------------

TEST_F(StoreSheetPurchasesTest, RestoreReGrantsOnlyTheOwnedAdRemoval) {
    store->Purchase("tornadoiap1");
    store->Purchase("tornadonoadsplus");
    Commit();
    // The restart empties the rewards list, so what it holds afterwards comes from the restore
    // alone.
    Start();
    store->Restore();
    EXPECT_EQ(rewards, Strings{"tornadonoadsplus"}) << "diamonds are consumed, not owned";
    EXPECT_EQ(restores, std::vector<bool>{true});
    EXPECT_EQ(Diamonds(), 200);
    EXPECT_EQ(KeyValueStore::Instance().GetInt("removeAd"), 1);
}

TEST_F(StoreSheetPurchasesTest, RestoreWithNothingOwnedGrantsNothing) {
    store->Purchase("tornadoiap1");
    store->Restore();
    // The one entry is from the purchase itself, and the restore still reports success with
    // nothing to give back.
    EXPECT_EQ(rewards, Strings{"tornadoiap1"});
    EXPECT_EQ(restores, std::vector<bool>{true});
}

// --- the sheet ---------------------------------------------------------------------------------

class StoreSheetWindowTest : public StoreSheetPurchasesTest {
protected:
    void SetUp() override {
        StoreSheetPurchasesTest::SetUp();
        // Starts over with the sheet deciding, in place of the approving store the base class has
        // just made.
        Start(StoreAnswer::Sheet);
        Frames(1);
    }
    // Null until the manager knows the window, so tests check Showing() before they use its
    // buttons.
    static StoreSheetWindow* Sheet() {
        return dynamic_cast<StoreSheetWindow*>(framework::WindowMgr::Instance().FindWindow(StoreSheetWindow::kName));
    }
    static bool Showing() { return Sheet() && Sheet()->HasOpen(); }
};

TEST_F(StoreSheetWindowTest, ShowsTheProductOnTheTopLayerAndBuyGrants) {
    store->Purchase("tornadoiap1");
    ASSERT_TRUE(Showing());
    EXPECT_EQ(Sheet()->node().Parent(), framework::UIRootTwoD::Instance().Panel(framework::WindowType::System));
    EXPECT_EQ(Sheet()->TxtPrice()->text, "$1.99");
    const auto* title = Sheet()->node().Find("Root/Sheet/txtTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetComponent<engine::ui::Text>()->text, "200 Diamonds");
    EXPECT_TRUE(rewards.empty()) << "nothing is decided before a tap";

    ASSERT_TRUE(Sheet()->BtnBuy()->Click());
    // Window and reactions are checked with no frame in between, so the tap has to settle the
    // purchase within the click.
    EXPECT_FALSE(Showing());
    EXPECT_EQ(rewards, Strings{"tornadoiap1"});
    EXPECT_EQ(succeeded, Strings{"tornadoiap1"});
    Frames(1);  // the frame's commit
    EXPECT_EQ(FileView(DbPath()).States(), Strings{"tornadoiap1=granted"});
}

TEST_F(StoreSheetWindowTest, CancelFailsThePurchaseAndRecordsNothing) {
    store->Purchase("tornadonoadsplus");
    ASSERT_TRUE(Showing());
    ASSERT_TRUE(Sheet()->BtnCancel()->Click());
    EXPECT_FALSE(Showing());
    EXPECT_EQ(failed, Strings{"tornadonoadsplus"});
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(store->Ledger().empty());

    // Closed by anyone else: the same answer as Cancel.
    failed.clear();
    store->Purchase("tornadoiap1");
    // Goes past both buttons, so the failure has to come from the closing itself.
    framework::WindowMgr::Instance().CloseWindow(StoreSheetWindow::kName);
    EXPECT_EQ(failed, Strings{"tornadoiap1"});
}

TEST_F(StoreSheetWindowTest, OneSheetAtATime) {
    store->Purchase("tornadoiap1");
    store->Purchase("tornadonoadsplus");
    EXPECT_EQ(failed, Strings{"tornadonoadsplus"}) << "a second sheet over the first is refused";
    // The open sheet must still belong to the first product after the refusal, so buying grants
    // the diamonds and not the ad removal.
    ASSERT_TRUE(Sheet()->BtnBuy()->Click());
    EXPECT_EQ(rewards, Strings{"tornadoiap1"});
}

TEST_F(StoreSheetWindowTest, ABuyAfterTheStoreIsGoneTakesNoMoney) {
    store->Purchase("tornadoiap1");
    // The sheet stays open without its store, and its button still takes the click, but there is
    // no one left to record an order.
    store.reset();
    ASSERT_TRUE(Sheet()->BtnBuy()->Click());
    EXPECT_TRUE(rewards.empty());
    Frames(1);
    // The frame before this has had its commit, so an order still waiting would be in the file by
    // now.
    EXPECT_TRUE(FileView(DbPath()).States().empty());
}

}  // namespace store_sheet_purchases_test
