#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "engine/Routine.h"
#include "engine/scene/Component.h"
#include "framework/core/SingletonMonoBehavior.h"
#include "framework/flow/GamePlan.h"

namespace framework {

// Owns the life of the game. Created once in the scene, it prepares the process, loads the
// tables behind the loading screen, initialises every manager in a fixed order and then drives
// the managers' frame steps in a fixed order. The managers and their order are the game's plan
// (GamePlan), installed by the top of the game before Launch is created.
//
//     Awake   start-up lines, culture, screen kept on, the plan's registrations, CoDelegator
//     Start   the plan's services (purchases), then the routine InitClient:
//             basic tables -> Loading -> the other tables (one per frame) -> InitLogic -> isInit
//     Update  the plan's every-frame steps (the camera); then, while BattleMgr's state is Game,
//             its battle steps (the city's managers)
//     LateUpdate  the plan's late steps (the camera's)
class Launch : public SingletonMonoBehavior<Launch> {
public:
    static constexpr std::string_view kName = "Launch";
    static constexpr std::string_view kStartLine = "Launch: Tornado City starting";

    // Set once every manager has been initialised.
    bool isInit = false;

    // Called with the name of every frame step as it runs ("CameraMgr.Update", "TimeMgr.Update",
    // "CameraMgr.LateUpdate", ...), for profiling and tests. Empty: no cost beyond a check.
    std::function<void(std::string_view step)> frameStepObserver;

    // Initialises the managers in their dependency order, then sets isInit.
    void InitLogic();

    // Whether a Launch exists and has finished initialising; never creates one.
    static bool IsInit();
    // The one place where the player leaving (true) and coming back (false) reaches the offline
    // income.
    static void OfflinePause(bool pause);

    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

protected:
    void AwakeSingleton() override;

private:
    static engine::Routine InitClient(engine::ComponentRef<Launch> self);
    void RunSteps(std::span<const FrameStep> steps, float dt) const;
};

}  // namespace framework
