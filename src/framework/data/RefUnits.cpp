/*
 * Pairs each column name of the units table with the record member it fills.
 */
#include "framework/data/RefUnits.h"

namespace framework {

void RefUnits::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"UnitsID", &RefUnits::UnitsID},
        Column{"Part", &RefUnits::Part},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
