#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "app/ScriptDriver.h"
#include "engine/Singleton.h"
#include "engine/store/KeyValueStore.h"

namespace {

using nlohmann::json;

TEST(ClockScriptParseTest, TheClockGoesAheadOrBackByAtMostACentury) {
    struct Case {
        const char* line;
        bool good;
        int64_t seconds;
    };
    constexpr int64_t kCentury = int64_t{100} * 366 * 86400;
    const std::string most = "clock -" + std::to_string(kCentury);
    const std::string tooFar = "clock +" + std::to_string(kCentury + 1);
    const Case cases[] = {
        {"clock +3600", true, 3600},
        {"clock -3600", true, -3600},
        {"clock -0", true, 0},
        {most.c_str(), true, -kCentury},
        {tooFar.c_str(), false, 0},
        {"clock -9223372036854775808", false, 0},
        {"clock --5", false, 0},
        {"clock -+5", false, 0},
        {"clock -", false, 0},
        {"clock -1.5", false, 0},
        {"clock 5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const app::ParsedLine parsed = app::ParseScriptLine(c.line);
        ASSERT_EQ(parsed.command.has_value(), c.good) << parsed.error;
        if (c.good) {
            EXPECT_EQ(parsed.command->kind, app::ScriptCommand::Kind::Clock);
            EXPECT_EQ(parsed.command->seconds, c.seconds);
        } else {
            EXPECT_EQ(parsed.error.rfind("clock needs", 0), 0u) << parsed.error;
        }
    }
}

// The real game, headless, over two starts on one save: the device clock goes a day ahead, back
// and ahead again around the spins of the wheel and an absence. The moves are whole days, so the
// same midnights are crossed whatever the time of day the test runs at (a run that happens to
// span the real midnight would see one more day).
class ClockScriptTest : public tornado::test::ScriptRunTest {
protected:
    static bool HasWindow(const json& state, const std::string& name) {
        for (const json& window : state["windows"]) {
            if (window == name) return true;
        }
        return false;
    }
    static std::vector<std::string> Texts(const tornado::test::GameRun& run) {
        std::vector<std::string> texts;
        for (const json& line : run.lines) {
            if (line.contains("text")) texts.push_back(line["text"].get<std::string>());
        }
        return texts;
    }
    // A value of the save the runs left, read through the store as the game reads it.
    template <class Read>
    auto Stored(Read read) {
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        EXPECT_TRUE(store.Open((scratch / "save").string()));
        const auto value = read(store);
        store.Close();
        engine::SingletonRegistry::ResetAll();
        return value;
    }
    std::string StoredText(const std::string& key) {
        return Stored([&](const engine::KeyValueStore& store) { return store.GetString(key); });
    }
};

TEST_F(ClockScriptTest, SpinsComeBackOncePerNewDayAndAClockSetBackPaysNoAbsence) {
    const tornado::test::GameRun first = tornado::test::PlayHeadless(
        tornado::test::TestScript("clock_day_back_and_forth.txt"), scratch / "save", scratch);
    ASSERT_EQ(first.exitCode, 0) << first.rawOutput;
    ASSERT_EQ(first.lines.size(), 8u) << first.rawOutput;
    EXPECT_EQ(Texts(first), (std::vector<std::string>{"number of ads 9/10", "number of ads 10/10", "number of ads 9/10",
                                                      "number of ads 9/10", "number of ads 9/10"}));
    const json& backDayBehind = first.lines[5];
    EXPECT_FALSE(HasWindow(backDayBehind, "OfflineWindow")) << backDayBehind.dump();
    const json& backDayAhead = first.lines[6];
    EXPECT_TRUE(HasWindow(backDayAhead, "OfflineWindow")) << backDayAhead.dump();
    const json& collected = first.lines[7];
    EXPECT_FALSE(HasWindow(collected, "OfflineWindow"));
    // 100 s of the first floor's 7 a second, once.
    EXPECT_NEAR(collected["gold"].get<double>() - backDayAhead["gold"].get<double>(), 700.0, 0.01);
    const std::string lastDay = StoredText("LAST_DATE_TIME");

    // The next start comes at the real time, a day behind the last day seen.
    const tornado::test::GameRun next = tornado::test::PlayHeadless(
        tornado::test::TestScript("clock_day_next_start.txt"), scratch / "save", scratch);
    ASSERT_EQ(next.exitCode, 0) << next.rawOutput;
    ASSERT_EQ(next.lines.size(), 4u) << next.rawOutput;
    EXPECT_FALSE(HasWindow(next.lines[0], "OfflineWindow")) << "the last leave reads a day ahead";
    EXPECT_EQ(Texts(next),
              (std::vector<std::string>{"number of ads 9/10", "number of ads 9/10", "number of ads 10/10"}));
    EXPECT_NE(StoredText("LAST_DATE_TIME"), lastDay) << "the third day was seen";
    EXPECT_EQ(Stored([](const engine::KeyValueStore& store) { return store.GetInt("Reward_Plus_Spin", -1); }), 0);
    const std::string gold = StoredText("Gold");
    EXPECT_EQ(gold.find_first_not_of("0123456789.E+-"), std::string::npos) << gold;
}

}  // namespace
