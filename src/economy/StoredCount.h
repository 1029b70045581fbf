#pragma once

#include <string_view>

namespace economy {

// A level or count read from the save, kept to [0, max]: a damaged or edited save must not
// price or pay absurd amounts (a research level past its row makes research pay the buyer, a
// prestige count of 600 makes income infinite). The repair is logged under the owner's name; the
// store keeps what it holds until the value next changes.
int StoredCountInRange(int stored, int max, std::string_view owner, std::string_view what, std::string_view key);

}  // namespace economy
