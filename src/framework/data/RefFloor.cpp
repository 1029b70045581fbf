/*
 * Fills a floor record from one table row; each field's type, number or text, decides how
 * ReadColumns has the cell read.
 */
#include "framework/data/RefFloor.h"

namespace framework {

void RefFloor::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"FloorID", &RefFloor::FloorID},
        Column{"WorldID", &RefFloor::WorldID},
        Column{"GrindRate", &RefFloor::GrindRate},
        Column{"Desc", &RefFloor::Desc},
        Column{"Index", &RefFloor::Index},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
