/*
 * Ties the upgrade table's columns to the record's members and passes that list, with the row, to
 * ReadColumns.
 */
#include "framework/data/RefUpgrade.h"

namespace framework {

void RefUpgrade::LoadByLine(const TableRow& value, int rowLine) {
    // UpgradeType and ProfitType are bound like the plain members although their cells hold member
    // names, such as "Epic" rather than 1.
    static constexpr std::tuple kColumns{
        Column{"Index", &RefUpgrade::Index},
        Column{"WorldID", &RefUpgrade::WorldID},
        Column{"UpgradeType", &RefUpgrade::UpgradeType},
        Column{"Name", &RefUpgrade::Name},
        Column{"Icon", &RefUpgrade::Icon},
        Column{"Desc", &RefUpgrade::Desc},
        Column{"BaseCost", &RefUpgrade::BaseCost},
        Column{"Profit", &RefUpgrade::Profit},
        Column{"ProfitType", &RefUpgrade::ProfitType},
        Column{"Max", &RefUpgrade::Max},
        Column{"GrindRate", &RefUpgrade::GrindRate},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
