#include "framework/data/RefUnits.h"

namespace framework {

void RefUnits::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

}  // namespace framework
