#include "framework/data/RefShop.h"

namespace framework {

void RefShop::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    ItemId = GetInt("ItemId");
    UnLockType = GetEnum<framework::UnLockType>("UnLockType");
    ItemType = GetEnum<framework::ItemType>("ItemType");
    Param = GetInt("Param");
    Value = GetInt("Value");
    Desc = GetString("Desc");
    Icon = GetString("Icon");
}

}  // namespace framework
