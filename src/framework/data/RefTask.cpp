/*
 * Fills a task from one table row, reading TaskType as an enum and the other cells as whole
 * numbers.
 */
#include "framework/data/RefTask.h"

namespace framework {

void RefTask::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"TaskId", &RefTask::TaskId},
        Column{"TaskType", &RefTask::TaskType},
        Column{"Condition", &RefTask::Condition},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
