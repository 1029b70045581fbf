#include "framework/data/RefVedio.h"

namespace framework {

void RefVedio::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    ID = GetInt("ID");
    Icon = GetString("Icon");
    Desc = GetString("Desc");
    Prefab = GetString("Prefab");
}

}  // namespace framework
