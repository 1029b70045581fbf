/*
 * Fills a shop offer from one table row. UnLockType and ItemType are enum fields, so their cells
 * are read as those enums, the others as numbers or text.
 */
#include "framework/data/RefShop.h"

namespace framework {

void RefShop::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"ItemId", &RefShop::ItemId},
        Column{"UnLockType", &RefShop::UnLockType},
        Column{"ItemType", &RefShop::ItemType},
        Column{"Param", &RefShop::Param},
        Column{"Value", &RefShop::Value},
        Column{"Desc", &RefShop::Desc},
        Column{"Icon", &RefShop::Icon},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
