#pragma once

#include <cstdint>
#include <string_view>

#include "framework/data/RefRecord.h"
#include "framework/data/TableEnums.h"

namespace framework {

// A daily sign-in reward (kept for the data files; nothing loads it). Read from "refdata/sign".
class RefSign : public RefRecord<RefSign, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefSign";
    static constexpr std::string_view kKeyName = "Day";

    int32_t Day = 0;
    framework::RewardType RewardType = framework::RewardType::Coin;
    int32_t RewardNum = 0;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
