/*
 * Fills a sign-in reward from one table row, reading RewardType as an enum and the rest as whole
 * numbers.
 */
#include "framework/data/RefSign.h"

namespace framework {

void RefSign::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"Day", &RefSign::Day},
        Column{"RewardType", &RefSign::RewardType},
        Column{"RewardNum", &RefSign::RewardNum},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
