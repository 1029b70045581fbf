#include "framework/data/RefTask.h"

namespace framework {

void RefTask::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    TaskId = GetInt("TaskId");
    TaskType = GetEnum<framework::TaskType>("TaskType");
    Condition = GetInt("Condition");
}

}  // namespace framework
