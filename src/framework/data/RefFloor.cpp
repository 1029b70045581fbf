#include "framework/data/RefFloor.h"

namespace framework {

void RefFloor::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    FloorID = GetInt("FloorID");
    WorldID = GetInt("WorldID");
    GrindRate = GetInt("GrindRate");
    Desc = GetString("Desc");
    Index = GetInt("Index");
}

}  // namespace framework
