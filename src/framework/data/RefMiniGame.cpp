/*
 * Fills arena records and finds them by scene name. A mini-game record leads to its arena through
 * the Scene text both tables hold, not through their Index keys.
 */
#include "framework/data/RefMiniGame.h"

#include "engine/Log.h"

namespace framework {

const RefMiniGame* RefMiniGame::GetRef(const RefTornadoGame& game) { return GetRefByScene(game.Scene); }

const RefMiniGame* RefMiniGame::GetRefByScene(std::string_view scene) {
    // The map is keyed by Index, so a scene needs a linear scan; the match is exact and
    // case-sensitive.
    for (const auto& entry : cacheMap()) {
        if (entry.value.Scene == scene) return &entry.value;
    }
    engine::Log::Error("error RefMiniGame is Null!");
    return nullptr;
}

void RefMiniGame::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"Index", &RefMiniGame::Index},
        Column{"Scene", &RefMiniGame::Scene},
        Column{"UpgradeList", &RefMiniGame::UpgradeList},
        Column{"PlayerLevel", &RefMiniGame::PlayerLevel},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
