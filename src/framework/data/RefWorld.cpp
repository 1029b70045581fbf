#include "framework/data/RefWorld.h"

namespace framework {

void RefWorld::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    WorldID = GetInt("WorldID");
    WorldName = GetString("WorldName");
    Desc = GetString("Desc");
    Rate = GetInt("GrindRate");
    Prefab = GetString("Prefab");
    CameraHeight = GetFloat("CameraHeight");
}

}  // namespace framework
