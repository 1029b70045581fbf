#include "framework/data/RefProduct.h"

namespace framework {

void RefProduct::LoadByLine(const TableRow& value, int rowLine) {
    RefBase::LoadByLine(value, rowLine);
    Lv = GetInt("Lv");
    Speed = GetFloat("Speed");
}

}  // namespace framework
