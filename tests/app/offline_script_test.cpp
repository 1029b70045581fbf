#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "engine/Singleton.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The real game, headless: a player who leaves for ten minutes is welcomed back with the offline
// offer and collects it by tapping its button.
class OfflineScriptTest : public tornado::test::ScriptRunTest {
protected:
    static bool HasWindow(const json& state, const std::string& name) {
        for (const json& window : state["windows"]) {
            if (window == name) return true;
        }
        return false;
    }
};

TEST_F(OfflineScriptTest, TenMinutesAwayOfferAHundredSecondsOfIncomeThatTheTapCollects) {
    const tornado::test::GameRun run =
        tornado::test::PlayHeadless(tornado::test::TestScript("offline_reward.txt"), scratch / "save", scratch);
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 3u) << run.rawOutput;

    // Back: the first floor earns 7 a second, so the offer reads 700.
    const json& back = run.lines[0];
    EXPECT_EQ(back["floors"], json::array({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(HasWindow(back, "OfflineWindow")) << back.dump();
    EXPECT_EQ(run.lines[1]["text"], "700");

    // Collected: the window is gone and the gold rose by the offer, no payment of the floor
    // falling in the few frames between.
    const json& collected = run.lines[2];
    EXPECT_FALSE(HasWindow(collected, "OfflineWindow")) << collected.dump();
    const double gain = collected["gold"].get<double>() - back["gold"].get<double>();
    EXPECT_NEAR(gain, 700.0, 0.01);

    // The return was stored as the new time of leaving, as a whole number of seconds.
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    ASSERT_TRUE(store.Open((scratch / "save").string()));
    const std::string stamp = store.GetString("OfflineDate");
    store.Close();
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
}

}  // namespace
