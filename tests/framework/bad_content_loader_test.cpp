/*
 * Runs the asset and table loaders against a scratch folder and judges them by what they return
 * and by how often a text appears in the captured log. The fixture empties the folder, captures
 * the log and makes the folder the resource root; tests then write damaged files into it or ask
 * for files that are not there. Since the counts cover everything captured so far, tests with
 * several cases clear or recapture the log for each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "framework/data/LocalAssetMgr.h"
#include "framework/data/RefBoss.h"
#include "framework/data/RefDataMgr.h"
#include "support/FreshEngineTest.h"
#include "support/ScratchDir.h"
#include "support/TestAssets.h"

// The loaders facing content that is missing or damaged: each names the file, once, however often
// the game asks again, and answers with nothing (or the rows it could read).
namespace framework {
namespace {

namespace fs = std::filesystem;

class BadContentLoaderTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        root = tornado::test::ScratchPath("tornado-bad-loader");
        // Removes whatever an interrupted run left behind, so that a file meant to be missing
        // really is.
        fs::remove_all(root);
        fs::create_directories(root / "refdata");
        log = engine::Log::Instance().Capture();
        engine::Resources::Instance().SetRoot(root);
    }
    void TearDown() override {
        FreshEngineTest::TearDown();
        fs::remove_all(root);
    }

    // Creates the folders on the way and replaces an earlier file of the same name. Binary mode
    // keeps each byte and line break as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before a loader opens it.
    void Write(const std::string& file, const std::string& text) const {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file, std::ios::binary) << text;
    }

    fs::path root;
    std::shared_ptr<engine::MemoryLogSink> log;
};

// One kind of asset that does not exist, with the two log texts expected for it: report from the
// asset manager and engineReport from the resource layer beneath.
struct MissingAsset {
    const char* name;
    std::function<bool(LocalAssetMgr&)> load;  // true when something came back
    const char* report;
    const char* engineReport;
};

// The pool asks for a template each time it makes an object, a sound is asked for at each play.
TEST_F(BadContentLoaderTest, AMissingTemplateOrSoundIsReportedOnceHoweverOftenItIsAskedFor) {
    // The expected texts also pin down how each loader builds its path: "Nope" becomes ui/Win_Nope
    // for a window but Prefab/ui/Nope for an interface template.
    const std::vector<MissingAsset> cases = {
        {"window", [](LocalAssetMgr& a) { return a.Load_UI("Nope") != nullptr; }, "Failed UIPrb_Local from ui/Win_Nope",
         "Resources: template not found: ui/Win_Nope"},
        {"scene template", [](LocalAssetMgr& a) { return a.Load_Prefab("Item/Nope") != nullptr; },
         "Failed Load_UIPrefab from Prefab/Item/Nope", "Resources: template not found: Prefab/Item/Nope"},
        {"interface template", [](LocalAssetMgr& a) { return a.Load_UIPrefab("Nope") != nullptr; },
         "Failed Load_UIPrefab from Prefab/ui/Nope", "Resources: template not found: Prefab/ui/Nope"},
        {"sound", [](LocalAssetMgr& a) { return a.Load_Music("nope").has_value(); }, "Failed Load_Music from Sound/nope",
         "Resources: asset not found: Sound/nope"},
    };
    for (const MissingAsset& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log so that the counts below come from this case's five asks alone.
        log->Clear();
        for (int ask = 0; ask < 5; ++ask) EXPECT_FALSE(c.load(LocalAssetMgr::Instance()));
        EXPECT_EQ(log->Count(c.report), 1u);
        EXPECT_EQ(log->Count(c.engineReport), 1u);
    }
}

TEST_F(BadContentLoaderTest, ADamagedTemplateIsReportedOnceAndAskingAgainStaysQuiet) {
    // The JSON stops inside the children array, so the file is found and the failure comes from
    // parsing it.
    Write("Prefab/Item/Broken.json", "{\"name\": \"Broken\", \"children\": [");
    for (int ask = 0; ask < 5; ++ask) EXPECT_EQ(LocalAssetMgr::Instance().Load_Prefab("Item/Broken"), nullptr);
    EXPECT_EQ(log->Count("Failed Load_UIPrefab from Prefab/Item/Broken"), 1u);
    EXPECT_EQ(log->Count("Prefab/Item/Broken"), 2u) << "the parser's reason and the loader's report";
}

TEST_F(BadContentLoaderTest, ANewAssetFolderReportsItsOwnMissingSounds) {
    EXPECT_FALSE(LocalAssetMgr::Instance().Load_Music("nope").has_value());
    // The path is the same as before; the call itself makes the loaders forget what they have
    // reported, hence two reports for two asks.
    engine::Resources::Instance().SetRoot(root);
    EXPECT_FALSE(LocalAssetMgr::Instance().Load_Music("nope").has_value());
    EXPECT_EQ(log->Count("Resources: asset not found: Sound/nope"), 2u);
}

// The text to write as the table file and the number of rows that should still be readable from
// it.
struct DamagedTable {
    const char* name;
    std::string text;
    size_t rows;
};

// A damaged table is named by its path once, beside the parser's line-by-line reasons; the
// game goes on with the rows that were read, none at worst.
TEST_F(BadContentLoaderTest, ADamagedTableIsNamedByItsPathAndKeepsWhatItCouldRead) {
    std::ifstream shipped(tornado::test::kGameAssets / "refdata" / "boss.txt", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // Finds the start of the first row, just past the second line break. For "T\nA\n1\n" the
    // breaks are at 1 and 3, so header is 4. If either break is missing, npos + 1 wraps to 0,
    // which the next check catches.
    const size_t header = good.find('\n', good.find('\n') + 1) + 1;
    ASSERT_GT(header, 0u);
    // One row per line under the title and the column names.
    const auto shippedRows = static_cast<size_t>(std::count(good.begin() + static_cast<std::ptrdiff_t>(header), good.end(), '\n'));
    // The last case needs the shipped table to end in a line break: shippedRows counts breaks, and
    // the added bytes must form a line of their own.
    const std::vector<DamagedTable> cases = {
        {"bytes with no line break", std::string("\x89\x01\xfe garbage \x7f\x02", 15), 0},
        {"a title and nothing else", "Bosses\n", 0},
        {"the column names and no rows", good.substr(0, header), 0},
        {"lines of bytes under the column names", good.substr(0, header) + "\x01\x02 garbage\n\xff\xfe\n", 0},
        {"good rows, then a line of bytes", good + "\x01\x02 garbage\n", shippedRows},
    };
    for (const DamagedTable& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes first because the log capture and the resource root are set on
        // singletons and have to be put in place again after it.
        engine::SingletonRegistry::ResetAll();
        log = engine::Log::Instance().Capture();
        engine::Resources::Instance().SetRoot(root);
        Write("refdata/boss.txt", c.text);
        RefDataMgr::Instance().LoadTable("boss");
        EXPECT_EQ(RefBoss::cacheMap().size(), c.rows);
        EXPECT_EQ(log->Count("RefDataMgr: refdata/boss is damaged"), 1u);
        // A damaged table still counts as finished and must not stay pending.
        EXPECT_EQ(RefDataMgr::Instance().Pendings(), 0);
    }
}

TEST_F(BadContentLoaderTest, AGoodOrMissingTableIsNotCalledDamaged) {
    engine::Resources::Instance().SetRoot(tornado::test::kGameAssets);
    RefDataMgr::Instance().LoadTable("boss");
    EXPECT_GT(RefBoss::cacheMap().size(), 0u);
    // Back to the scratch folder, where no tipgift table was written. The log is not cleared in
    // between, so the final check covers both loads.
    engine::Resources::Instance().SetRoot(root);
    RefDataMgr::Instance().LoadTable("tipgift");
    EXPECT_TRUE(log->Contains("Failed Load_RefData from refdata/tipgift"));
    EXPECT_FALSE(log->Contains("is damaged"));
}

}  // namespace
}  // namespace framework
