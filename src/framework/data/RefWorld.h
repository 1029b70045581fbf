#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/data/RefRecord.h"

namespace framework {

// One world of the city. Read from "refdata/world".
class RefWorld : public RefRecord<RefWorld, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefWorld";
    static constexpr std::string_view kKeyName = "WorldID";

    int32_t WorldID = 0;
    std::string WorldName;
    std::string Desc;
    int32_t Rate = 0;  // the "GrindRate" column
    std::string Prefab;
    float CameraHeight = 0.0f;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
