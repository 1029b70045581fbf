/*
 * Declares the shop record, whose class name also yields its table name, "shop", and whose rows
 * are stored and looked up by ItemId.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/data/RefRecord.h"
#include "framework/data/TableEnums.h"

namespace framework {

// A shop offer (time warps and boosts). Read from "refdata/shop".
class RefShop : public RefRecord<RefShop, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefShop";
    static constexpr std::string_view kKeyName = "ItemId";

    int32_t ItemId = 0;
    // The type is qualified because the field has the same name, which hides the enum inside the
    // class.
    framework::UnLockType UnLockType = framework::UnLockType::None;
    framework::ItemType ItemType = framework::ItemType::TimeWarp;
    int32_t Param = 0;
    int32_t Value = 0;
    std::string Desc;
    std::string Icon;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
