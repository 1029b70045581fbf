/*
 * Drives one frame: Time takes in the raw delta first, and the later stages get their scaled,
 * unscaled or fixed deltas from it.
 */
#include "engine/FrameLoop.h"

#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void FrameLoop::Step(float unscaledDelta) {
    Time& time = Time::Instance();
    time.BeginFrame(unscaledDelta);
    // Runs zero, one or several times per frame, as Time decides.
    while (time.FixedStepsDue() > 0) {
        time.BeginFixedStep();
        // The hook is optional, and calling an empty std::function would throw.
        if (physicsStep_) physicsStep_(time.FixedDeltaTime());
        scene_.FixedUpdate(time.FixedDeltaTime());
        time.EndFixedStep();
    }
    ui::UiEventSystem::Instance().Process(scene_);
    scene_.Update(time.DeltaTime());
    RoutineRunner::Instance().Step();
    TweenManager::Instance().Step(time.DeltaTime(), time.UnscaledDeltaTime());
    scene_.LateUpdate(time.DeltaTime());
    scene_.FlushDestroyed();
    KeyValueStore::Instance().CommitFrame();
    Input::Instance().EndFrame();
}

}  // namespace engine
