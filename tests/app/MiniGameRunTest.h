#pragma once

#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "support/GameRun.h"

namespace tornado::test {

// A run of the real program into a mini-game: a save with five floors of the first world at
// level 10, their bosses beaten, and the two stars the first game costs.
class MiniGameRunTest : public ScriptRunTest {
protected:
    void CraftSave() {
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        ASSERT_TRUE(store.Open((scratch / "save").string()));
        for (int floor = 1; floor <= 5; ++floor) {
            const std::string key = "World_1000Floor_" + std::to_string(floor);
            store.SetInt(key + "Level", 10);
            store.SetInt(key + "LiftBan", 1);
        }
        store.SetInt("World_1000_HasBoss", 0);
        store.SetInt("MINIGAME_STAR", 2);
        store.Close();
    }
    static bool HasWindow(const nlohmann::json& state, const std::string& name) {
        const nlohmann::json& windows = state["windows"];
        return std::find(windows.begin(), windows.end(), name) != windows.end();
    }
};

}  // namespace tornado::test
