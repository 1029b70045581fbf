#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/data/RefRecord.h"

namespace framework {

// One floor of a city theme. Read from "refdata/floor".
class RefFloor : public RefRecord<RefFloor, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefFloor";
    static constexpr std::string_view kKeyName = "FloorID";

    int32_t FloorID = 0;
    int32_t WorldID = 0;
    int32_t GrindRate = 0;
    std::string Desc;
    int32_t Index = 0;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
