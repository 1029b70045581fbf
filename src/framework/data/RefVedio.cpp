/*
 * Lists which column of the video table goes into which record member and hands the list to
 * ReadColumns.
 */
#include "framework/data/RefVedio.h"

namespace framework {

void RefVedio::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"ID", &RefVedio::ID},
        Column{"Icon", &RefVedio::Icon},
        Column{"Desc", &RefVedio::Desc},
        Column{"Prefab", &RefVedio::Prefab},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
