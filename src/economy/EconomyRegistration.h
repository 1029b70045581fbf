#pragma once

namespace economy {

// Makes the windows the economy opens by name (the offline offer, the no-ads offer) known to the
// component registry before their templates load.
void RegisterEconomyWindows();

}  // namespace economy
