#pragma once

#include <cstdint>
#include <string_view>

#include "framework/data/RefRecord.h"

namespace framework {

// A boss by the number of floors bought. Read from "refdata/boss".
class RefBoss : public RefRecord<RefBoss, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefBoss";
    static constexpr std::string_view kKeyName = "Index";

    int32_t Index = 0;
    int32_t HP = 0;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
