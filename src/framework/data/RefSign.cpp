#include "framework/data/RefSign.h"

namespace framework {

void RefSign::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    Day = GetInt("Day");
    RewardType = GetEnum<framework::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
}

}  // namespace framework
