#pragma once

#include <cstdint>
#include <string_view>

#include "framework/data/RefRecord.h"
#include "framework/data/TableEnums.h"

namespace framework {

// A task (kept for the data files; nothing loads it). Read from "refdata/task".
class RefTask : public RefRecord<RefTask, int32_t> {
public:
    static constexpr std::string_view kClassName = "RefTask";
    static constexpr std::string_view kKeyName = "TaskId";

    int32_t TaskId = 0;
    framework::TaskType TaskType = framework::TaskType::None;
    int32_t Condition = 0;

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
