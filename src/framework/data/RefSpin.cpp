/*
 * Fills a wheel segment from one table row; ReadColumns reads RewardType as an enum and the other
 * three cells as whole numbers.
 */
#include "framework/data/RefSpin.h"

namespace framework {

void RefSpin::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"Index", &RefSpin::Index},
        Column{"RewardType", &RefSpin::RewardType},
        Column{"Value", &RefSpin::Value},
        Column{"Probability", &RefSpin::Probability},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
