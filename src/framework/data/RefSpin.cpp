#include "framework/data/RefSpin.h"

namespace framework {

void RefSpin::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    Index = GetInt("Index");
    RewardType = GetEnum<framework::RewardType>("RewardType");
    Value = GetInt("Value");
    Probability = GetInt("Probability");
}

}  // namespace framework
