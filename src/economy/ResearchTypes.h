#pragma once

#include "framework/data/TableEnums.h"

namespace economy {

// How a research row is paid for (Common: gold, listed per world; Epic: diamonds, always
// listed) and what its levels add to. The tables name them, so the enumerations live with the
// table readers; the economy uses them under these names.
using UpgradeType = framework::UpgradeType;
using ProfitType = framework::ProfitType;

}  // namespace economy
