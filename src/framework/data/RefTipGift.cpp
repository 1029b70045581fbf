#include "framework/data/RefTipGift.h"

namespace framework {

void RefTipGift::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    Index = GetInt("Index");
    TipGiftType = GetEnum<framework::TipGiftType>("TipGiftType");
    Desc = GetString("Desc");
}

}  // namespace framework
