/*
 * Declares the typed form of one row of the upgrade table, with numbers, texts and two enum values
 * that LoadByLine fills.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/data/RefRecord.h"
#include "framework/data/TableEnums.h"

namespace framework {

// One research upgrade. Read from "refdata/upgrade".
class RefUpgrade : public RefRecord<RefUpgrade, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefUpgrade";
    static constexpr std::string_view kKeyName = "Index";

    int32_t Index = 0;
    int32_t WorldID = 0;
    // The member has the same name as its enum type, so the type must be written with framework::
    // inside this class.
    framework::UpgradeType UpgradeType = framework::UpgradeType::Common;
    std::string Name;
    std::string Icon;
    std::string Desc;
    int32_t BaseCost = 0;
    float Profit = 0.0f;
    framework::ProfitType ProfitType = framework::ProfitType::ConveyorSpeed;
    int32_t Max = 0;
    float GrindRate = 0.0f;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
