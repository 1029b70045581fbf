/*
 * Fills a boss record from one table row by giving ReadColumns its column names and fields.
 */
#include "framework/data/RefBoss.h"

namespace framework {

void RefBoss::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"Index", &RefBoss::Index},
        Column{"HP", &RefBoss::HP},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
