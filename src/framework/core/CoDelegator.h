#pragma once

#include <string_view>

#include "engine/Routine.h"
#include "framework/core/SingletonMonoBehavior.h"

namespace framework {

// Runs routines on behalf of plain objects, which have no node to own them. The routines belong
// to this component: they stop with it, so none outlives the scene.
//
//     auto handle = CoDelegator::Instance().Coroutine(RefDataMgr::Instance().Init());
//     co_await engine::WaitRoutine{handle};
class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
public:
    static constexpr std::string_view kName = "CoDelegator";

    // Starts the routine (it runs at once up to its first wait) and returns the handle to wait
    // on or stop it by. A null routine logs "routine is null" and gives an invalid handle.
    engine::RoutineHandle Coroutine(engine::Routine routine);
    // Stops a routine started here; an invalid handle logs "routine is null". Stopping one that
    // has already ended does nothing.
    void StopCoroutineEx(engine::RoutineHandle handle);
    bool IsRunning(engine::RoutineHandle handle) const;
};

}  // namespace framework
