#include "engine/Singleton.h"

#include <vector>

namespace engine {
namespace {
std::vector<SingletonRegistry::ResetFn>& Resets() {
    static std::vector<SingletonRegistry::ResetFn> resets;
    return resets;
}
}  // namespace

void SingletonRegistry::Register(ResetFn reset) { Resets().push_back(reset); }

void SingletonRegistry::ResetAll() {
    auto& resets = Resets();
    // A reset may create or touch another singleton; work on a moved-out list so that
    // re-registrations during the teardown are not lost or double-run.
    std::vector<ResetFn> pending;
    pending.swap(resets);
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)();
}

}  // namespace engine
