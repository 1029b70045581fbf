/*
 * Checks which answer the store gives for a command line, then plays the real program to see what
 * each answer does to the diamonds and the purchase ledger. The first part parses arguments in
 * this process and asks which answer they lead to. The second starts the built binary through the
 * shell, reads one JSON value from each line it printed, and opens its save database once that
 * process has ended. Runs within one test share a save directory, so a second run acts as the same
 * player starting the game again. Each test starts from an empty directory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"

// Named, not anonymous: batched builds put several test files into one unit.
namespace store_script_test {

namespace fs = std::filesystem;
using nlohmann::json;
using publisher::StoreAnswer;

// --- How a run's store answers -------------------------------------------------------------

TEST(StoreAnswerChoiceTest, APlayerSeesTheSheetAndAnUnwatchedRunIsApprovedUnlessToldOtherwise) {
    struct Case {
        std::vector<std::string> args;
        StoreAnswer answer;
    };
    // A --store argument decides in each row that has one, even when it asks for the sheet in a
    // headless run. Without it, --script alone or --headless alone is enough to turn the sheet
    // into an approval.
    const Case cases[] = {
        {{}, StoreAnswer::Sheet},
        {{"--store", "decline"}, StoreAnswer::Decline},
        {{"--script", "s.txt"}, StoreAnswer::Approve},
        {{"--headless", "--frames", "10"}, StoreAnswer::Approve},
        {{"--headless", "--script", "s.txt", "--store", "pending"}, StoreAnswer::Pending},
        {{"--script", "s.txt", "--store", "approve"}, StoreAnswer::Approve},
        {{"--headless", "--script", "s.txt", "--store", "sheet"}, StoreAnswer::Sheet},
    };
    for (const Case& c : cases) {
        // The rows share the same assertion lines, so the joined arguments are what tells which
        // row failed.
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const app::ParseResult parsed = app::ParseOptions(c.args);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(app::ChooseStoreAnswer(parsed.options), c.answer);
    }
    // An unknown answer and a missing one must both be reported as errors instead of falling back
    // to a default.
    EXPECT_NE(app::ParseOptions({"--store", "maybe"}).error, "");
    EXPECT_NE(app::ParseOptions({"--store"}).error, "");
}

// --- The store in the real program ---------------------------------------------------------

// The real game, headless, buying the first diamond pack from the shop with the store's answer
// given on the command line; the ledger is read from save.db afterwards.
class StoreScriptTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side apart. The directory is removed
    // first because a process that was killed before TearDown may have left one under the same id.
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("tornado-store-script-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Plays the game once to its end and returns one value per printed line. exitCode and raw are
    // overwritten by each call, while the save directory is kept for the next one.
    std::vector<json> Play(const std::string& store, const std::string& script) {
        const fs::path file = scratch / "script.txt";
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the program opens it.
        std::ofstream(file) << script;
        const std::string command = std::string(TORNADO_BINARY) + " --headless --seed 1 --store " + store +
                                    " --script " + file.string() + " --save " + (scratch / "save").string() + " >" +
                                    (scratch / "stdout.txt").string() + " 2>" + (scratch / "stderr.txt").string();
        const int status = std::system(command.c_str());
        // A run that did not end by exiting gives -1, so a check for 0 fails.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(scratch / "stdout.txt");
        std::stringstream text;
        text << in.rdbuf();
        raw = text.str();
        std::vector<json> lines;
        std::istringstream rows(raw);
        // With exceptions off, a line that is not JSON becomes a discarded value instead of a
        // throw. It still counts towards the number of lines, and the tests print raw when that
        // number is wrong.
        for (std::string row; std::getline(rows, row);) lines.push_back(json::parse(row, nullptr, false));
        return lines;
    }

    // Gives each purchase as "order_id product_id state", oldest first, with the order id settling
    // equal times. If the query cannot be prepared, stmt stays null and the list is empty, just as
    // for a ledger without rows.
    std::vector<std::string> Ledger() const {
        sqlite3* db = nullptr;
        sqlite3_open((scratch / "save" / "save.db").string().c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT order_id, product_id, state FROM purchases ORDER BY time, order_id", -1, &stmt,
                           nullptr);
        std::vector<std::string> rows;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < 3; ++c) {
                if (c) row += " ";
                row += reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            }
            rows.push_back(row);
        }
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    // Only the state command prints here, so a run gives exactly one line, taken three frames
    // after the buy button was tapped.
    static constexpr const char* kBuyFirstPack =
        "wait 1.5\n"
        "tap Win_MainWindow/**/BtnShop\n"
        "wait 1\n"
        "tap Win_ShopWindow/**/IAP/**/btnBuy\n"
        "frames 3\n"
        "state\n";
    // Buys nothing, so diamonds seen here come from the save or from an order finished at
    // start-up.
    static constexpr const char* kLookOnly = "wait 1.5\nstate\n";

    fs::path scratch;
    std::string raw;
    int exitCode = -1;
};

TEST_F(StoreScriptTest, AnApprovedPackIsGrantedAndLedgeredOnceAcrossRuns) {
    std::vector<json> lines = Play("approve", kBuyFirstPack);
    ASSERT_EQ(exitCode, 0) << raw;
    ASSERT_EQ(lines.size(), 1u) << raw;
    EXPECT_EQ(lines[0]["diamonds"], 200.0);
    const std::vector<std::string> ledger = Ledger();
    ASSERT_EQ(ledger.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(ledger[0].rfind("desktop-", 0), 0u) << ledger[0];
    EXPECT_NE(ledger[0].find(" tornadoiap1 granted"), std::string::npos) << ledger[0];

    // The same save is played again: 200 and not 400 shows that the granted order was not paid out
    // twice.
    lines = Play("approve", kLookOnly);
    ASSERT_EQ(exitCode, 0) << raw;
    ASSERT_EQ(lines.size(), 1u) << raw;
    EXPECT_EQ(lines[0]["diamonds"], 200.0) << "the next start grants nothing again";
}

TEST_F(StoreScriptTest, APendingPackArrivesAtTheNextStart) {
    std::vector<json> lines = Play("pending", kBuyFirstPack);
    ASSERT_EQ(exitCode, 0) << raw;
    ASSERT_EQ(lines.size(), 1u) << raw;
    EXPECT_EQ(lines[0]["diamonds"], 0.0);
    ASSERT_EQ(Ledger().size(), 1u);
    EXPECT_NE(Ledger()[0].find(" pending"), std::string::npos);

    // The second run is told to decline, yet the open order is still granted: that answer does not
    // touch an order left over from an earlier run.
    lines = Play("decline", kLookOnly);
    ASSERT_EQ(exitCode, 0) << raw;
    ASSERT_EQ(lines.size(), 1u) << raw;
    EXPECT_EQ(lines[0]["diamonds"], 200.0);
    EXPECT_NE(Ledger()[0].find(" granted"), std::string::npos);
}

// The order left open is finished after the balances are read from the save, so it adds to the
// diamonds the player already has instead of replacing them.
TEST_F(StoreScriptTest, APendingPackAddsToTheDiamondsAlreadyOwned) {
    // The balance goes 200, still 200 while the second order is pending, then 400 after the
    // restart. at(0) throws when a run printed nothing, which fails the test.
    ASSERT_EQ(Play("approve", kBuyFirstPack).at(0)["diamonds"], 200.0) << raw;
    ASSERT_EQ(Play("pending", kBuyFirstPack).at(0)["diamonds"], 200.0) << raw;
    const std::vector<json> lines = Play("decline", kLookOnly);
    ASSERT_EQ(exitCode, 0) << raw;
    ASSERT_EQ(lines.size(), 1u) << raw;
    EXPECT_EQ(lines[0]["diamonds"], 400.0);
}

TEST_F(StoreScriptTest, WithTheSheetTheScriptTapsBuyOrCancel) {
    const std::vector<json> lines = Play("sheet",
                                         "wait 1.5\n"
                                         "tap Win_MainWindow/**/BtnShop\n"
                                         "wait 1\n"
                                         "tap Win_ShopWindow/**/IAP/**/btnBuy\n"
                                         "frames 3\n"
                                         "text Win_StoreSheetWindow/**/txtTitle\n"
                                         "text Win_StoreSheetWindow/**/txtPrice\n"
                                         "tap Win_StoreSheetWindow/**/btnCancel\n"
                                         "frames 3\n"
                                         "state\n"
                                         "tap Win_IAPWaitWindow/BG/btnClose\n"
                                         "frames 3\n"
                                         "tap Win_ShopWindow/**/IAP/**/btnBuy\n"
                                         "frames 3\n"
                                         "tap Win_StoreSheetWindow/**/btnBuy\n"
                                         "frames 3\n"
                                         "state\n");
    ASSERT_EQ(exitCode, 0) << raw;
    // Two text lines and two states. The waiting window has to be closed after the cancel before
    // the shop's buy button is tapped a second time.
    ASSERT_EQ(lines.size(), 4u) << raw;
    EXPECT_EQ(lines[0]["text"], "200 Diamonds");
    EXPECT_EQ(lines[1]["text"], "$1.99");
    EXPECT_EQ(lines[2]["diamonds"], 0.0) << "cancelled";
    EXPECT_EQ(lines[3]["diamonds"], 200.0);
    // Two purchases were started but one order is recorded: the cancelled one leaves no row.
    ASSERT_EQ(Ledger().size(), 1u);
}

TEST_F(StoreScriptTest, ADeclinedPackGivesNothingAndLeavesNoOrder) {
    const std::vector<json> lines = Play("decline", kBuyFirstPack);
    ASSERT_EQ(exitCode, 0) << raw;
    ASSERT_EQ(lines.size(), 1u) << raw;
    EXPECT_EQ(lines[0]["diamonds"], 0.0);
    EXPECT_TRUE(Ledger().empty());
}

}  // namespace store_script_test
