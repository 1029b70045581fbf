/*
 * Binds the world table's columns to the record's members; column and member names agree except
 * for "GrindRate", which is stored in Rate.
 */
#include "framework/data/RefWorld.h"

namespace framework {

void RefWorld::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"WorldID", &RefWorld::WorldID},
        Column{"WorldName", &RefWorld::WorldName},
        Column{"Desc", &RefWorld::Desc},
        Column{"GrindRate", &RefWorld::Rate},
        Column{"Prefab", &RefWorld::Prefab},
        Column{"CameraHeight", &RefWorld::CameraHeight},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
