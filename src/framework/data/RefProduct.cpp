/*
 * Fills the speed record of one level from a table row, with Speed read as a float.
 */
#include "framework/data/RefProduct.h"

namespace framework {

void RefProduct::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"Lv", &RefProduct::Lv},
        Column{"Speed", &RefProduct::Speed},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
