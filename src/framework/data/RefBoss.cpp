#include "framework/data/RefBoss.h"

namespace framework {

void RefBoss::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    Index = GetInt("Index");
    HP = GetInt("HP");
}

}  // namespace framework
