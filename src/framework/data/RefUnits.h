#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/data/RefRecord.h"

namespace framework {

// A number suffix: the row keyed n - 1 holds the suffix of 1000^n. Read from "refdata/units".
class RefUnits : public RefRecord<RefUnits, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefUnits";
    static constexpr std::string_view kKeyName = "UnitsID";

    int32_t UnitsID = 0;
    std::string Part;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
