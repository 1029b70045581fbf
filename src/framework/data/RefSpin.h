/*
 * Declares the wheel segment record, cached under its Index and iterated in table order through
 * cacheMap.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/data/RefRecord.h"
#include "framework/data/TableEnums.h"

namespace framework {

// One segment of the prize wheel. Read from "refdata/spin".
class RefSpin : public RefRecord<RefSpin, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefSpin";
    static constexpr std::string_view kKeyName = "Index";

    int32_t Index = 0;
    // Qualified because the field takes the enum's own name; Coin is the value before a row is
    // read.
    framework::RewardType RewardType = framework::RewardType::Coin;
    int32_t Value = 0;
    int32_t Probability = 0;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
