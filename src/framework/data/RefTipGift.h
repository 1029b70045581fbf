/*
 * Declares the tip gift record, found by its Index through the lookup it inherits from RefRecord.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/data/RefRecord.h"
#include "framework/data/TableEnums.h"

namespace framework {

// A tip gift. Read from "refdata/tipgift".
class RefTipGift : public RefRecord<RefTipGift, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefTipGift";
    static constexpr std::string_view kKeyName = "Index";

    int32_t Index = 0;
    // Qualified because the field hides the enum of the same name within the class.
    framework::TipGiftType TipGiftType = framework::TipGiftType::None;
    std::string Desc;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
