/*
 * Starts and stops routines under this component's ownership, logging null ones instead of passing
 * them on.
 */
#include "framework/core/CoDelegator.h"

#include <utility>

#include "engine/Log.h"

namespace framework {

engine::RoutineHandle CoDelegator::Coroutine(engine::Routine routine) {
    if (!routine) {
        engine::Log::Error("routine is null");
        return {};
    }
    return StartRoutine(std::move(routine));
}

void CoDelegator::StopCoroutineEx(engine::RoutineHandle handle) {
    if (!handle) {
        engine::Log::Error("routine is null");
        return;
    }
    StopRoutine(handle);
}

bool CoDelegator::IsRunning(engine::RoutineHandle handle) const {
    // Exists is tested first, so asking never reaches for an absent runner; without one, nothing
    // is running.
    return engine::RoutineRunner::Exists() && engine::RoutineRunner::Instance().IsRunning(handle);
}

}  // namespace framework
