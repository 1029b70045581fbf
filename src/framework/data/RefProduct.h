#pragma once

#include <cstdint>
#include <string_view>

#include "framework/data/RefRecord.h"

namespace framework {

// The production speed of a floor at one level. Read from "refdata/product".
class RefProduct : public RefRecord<RefProduct, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefProduct";
    static constexpr std::string_view kKeyName = "Lv";

    int32_t Lv = 0;
    float Speed = 0.0f;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
