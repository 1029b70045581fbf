/*
 * Fills a tip gift from one table row, its three cells read as a number, an enum and text.
 */
#include "framework/data/RefTipGift.h"

namespace framework {

void RefTipGift::LoadByLine(const TableRow& value, int rowLine) {
    static constexpr std::tuple kColumns{
        Column{"Index", &RefTipGift::Index},
        Column{"TipGiftType", &RefTipGift::TipGiftType},
        Column{"Desc", &RefTipGift::Desc},
    };
    ReadColumns(value, rowLine, kColumns);
}

}  // namespace framework
