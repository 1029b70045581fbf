#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "app/ScriptDriver.h"

// `where PATH`: the drawn rect of a node in window pixels, which the test with real mouse clicks
// (real_input_test.py beside this file) uses to aim.
namespace {

using nlohmann::json;
using Kind = app::ScriptCommand::Kind;

constexpr const char* kFirstRowUnlock = "Win_MainWindow/Root/UpgradePanel/BG/Scroll View/Content/Item_1/btnUnlock";

TEST(WhereCommandParseTest, TakesTheRestOfTheLineAsThePath) {
    const app::ParsedLine parsed = app::ParseScriptLine("where Win_A/Scroll View/btn # the button");
    ASSERT_TRUE(parsed.command) << parsed.error;
    EXPECT_EQ(parsed.command->kind, Kind::Where);
    EXPECT_EQ(parsed.command->argument, "Win_A/Scroll View/btn");

    for (const char* line : {"where", "where   ", "where Win_A//btn"}) {
        const app::ParsedLine bad = app::ParseScriptLine(line);
        EXPECT_FALSE(bad.command) << line;
        EXPECT_NE(bad.error.find("where"), std::string::npos) << line << ": " << bad.error;
    }
}

class WhereCommandRunTest : public tornado::test::ScriptRunTest {
protected:
    tornado::test::GameRun Play(const std::string& lines) {
        const std::filesystem::path script = scratch / "where.txt";
        std::ofstream(script) << lines;
        return tornado::test::PlayHeadless(script, scratch / "save", scratch, 1);
    }
};

TEST_F(WhereCommandRunTest, GivesTheFreeFloorsButtonInWindowPixelsFromTheTop) {
    const tornado::test::GameRun run = Play(std::string("wait 1.5\nwhere ") + kFirstRowUnlock + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 1u) << run.rawOutput;
    const json& place = run.lines[0];
    EXPECT_EQ(place["path"], kFirstRowUnlock);
    EXPECT_EQ(place["screen"], json::array({450, 800}));
    // The first row's button sits at the right of the panel in the lower half of the screen.
    const double x = place["x"], y = place["y"], w = place["width"], h = place["height"];
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_GT(x, 225);
    EXPECT_LE(x + w, 450);
    EXPECT_GT(y, 400);
    EXPECT_LE(y + h, 800);
    // Nothing covers it, not even the tutorial's hand that points at it.
    EXPECT_EQ(place["reachable"], true);
    EXPECT_EQ(place["hit"], std::string("UIRootTwoD/NormalPanel/") + kFirstRowUnlock);
}

TEST_F(WhereCommandRunTest, AClosedWindowsNodeStopsTheScript) {
    const tornado::test::GameRun run = Play("wait 1.5\nwhere Win_ShopWindow/**/btnClose\nstate\n");
    EXPECT_EQ(run.exitCode, 1) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 1u) << run.rawOutput;
    EXPECT_EQ(run.lines[0]["fatal"], true);
    EXPECT_EQ(run.lines[0]["line"], 2);
}

}  // namespace
