/*
 * Clamps a saved number to its allowed range and logs a warning when that changes it.
 */
#include "economy/StoredCount.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace economy {

int StoredCountInRange(int stored, int max, std::string_view owner, std::string_view what, std::string_view key) {
    // A negative max becomes 0, because std::clamp needs ordered bounds. Stored 30 with max 25
    // gives 25.
    const int used = std::clamp(stored, 0, std::max(0, max));
    if (used != stored) {
        engine::Log::Warning(std::string(owner) + ": the stored " + std::string(what) + " " + std::to_string(stored) +
                             " under " + std::string(key) + " is out of range; " + std::to_string(used) + " is used");
    }
    return used;
}

}  // namespace economy
