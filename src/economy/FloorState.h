#pragma once

namespace economy {

// Whether a floor can be bought. Never stored: worked out again from the levels at start-up.
enum class FloorState : int {
    Lock = 0,       // not yet available
    CanUnlock = 1,  // may be bought now
    Unlock = 2,     // bought
};

}  // namespace economy
