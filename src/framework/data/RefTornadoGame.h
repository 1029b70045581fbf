/*
 * Declares the record for one row of the mini-game table: typed fields with default values, and
 * the LoadByLine override that receives a parsed row together with its line number.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/data/RefRecord.h"

namespace framework {

// One mini-game on offer. Read from "refdata/tornadogame".
class RefTornadoGame : public RefRecord<RefTornadoGame, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefTornadoGame";
    static constexpr std::string_view kKeyName = "Index";

    int32_t Index = 0;
    std::string Name;
    std::string Icon;
    int32_t UnlockFloor = 0;
    std::string Scene;
    float Time = 0.0f;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
