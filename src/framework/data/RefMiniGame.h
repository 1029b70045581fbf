#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/RefRecord.h"
#include "framework/data/RefTornadoGame.h"

namespace framework {

// The player settings of one mini-game arena scene. Read from "refdata/minigame".
class RefMiniGame : public RefRecord<RefMiniGame, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefMiniGame";
    static constexpr std::string_view kKeyName = "Index";

    int32_t Index = 0;
    std::string Scene;
    std::vector<int32_t> UpgradeList;
    int32_t PlayerLevel = 0;

    using RefRecord::GetRef;
    // The first row, in table order, for the arena scene of the mini-game; nullptr, with the
    // error "error RefMiniGame is Null!", when no row has that scene.
    static const RefMiniGame* GetRef(const RefTornadoGame& game);
    static const RefMiniGame* GetRefByScene(std::string_view scene);

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
