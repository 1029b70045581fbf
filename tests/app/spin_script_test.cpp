#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

namespace {

using nlohmann::json;

// The real game, headless: the first floor bought, the wheel opened from the main window and
// spun with one video; the prize lands when the wheel stops, three seconds later.
class SpinScriptTest : public tornado::test::ScriptRunTest {
protected:
    static bool HasWindow(const json& state, const std::string& name) {
        for (const json& window : state["windows"]) {
            if (window == name) return true;
        }
        return false;
    }
    // The gold or the diamonds grew from one state to the next by more than the income the
    // floor pays meanwhile (7 a second; a spin pays at least 120 s of it).
    static bool Paid(const json& before, const json& after) {
        const double gold = after["gold"].get<double>() - before["gold"].get<double>();
        const double diamonds = after["diamonds"].get<double>() - before["diamonds"].get<double>();
        return gold > 7 * 60 || diamonds > 0;
    }
};

TEST_F(SpinScriptTest, ASpinFromTheMainWindowPaysItsPrizeWhenTheWheelStops) {
    const tornado::test::GameRun run =
        tornado::test::PlayHeadless(tornado::test::TestScript("spin_wheel.txt"), scratch / "save", scratch);
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 6u) << run.rawOutput;

    const json& opened = run.lines[0];
    EXPECT_TRUE(HasWindow(opened, "SpinWindow")) << opened.dump();
    EXPECT_EQ(run.lines[1]["text"], "number of ads 10/10");

    const json& turning = run.lines[2];
    EXPECT_FALSE(Paid(opened, turning)) << "nothing is paid while the wheel turns";

    const json& stopped = run.lines[3];
    EXPECT_TRUE(HasWindow(stopped, "SpinWindow")) << "the close tap during the turn was ignored";
    EXPECT_TRUE(Paid(turning, stopped)) << turning.dump() << "\n" << stopped.dump();
    EXPECT_EQ(run.lines[4]["text"], "number of ads 9/10");

    EXPECT_FALSE(HasWindow(run.lines[5], "SpinWindow")) << "once stopped, close closes";
}

}  // namespace
