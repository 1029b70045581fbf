#pragma once

#include <functional>

namespace engine {

class Scene;

// One frame of the engine, in the order game code expects:
//   fixed steps (physics hook, then the scene's FixedUpdate), the UI's pointer events,
//   Update (Start first),
//   routines that wait, tweens, LateUpdate, end-of-frame destruction, the store's commit of
//   the frame's changes, and the end of the frame's input edges.
class FrameLoop {
public:
    explicit FrameLoop(Scene& scene) : scene_(scene) {}

    // Runs before the scene's FixedUpdate in every fixed step (the physics world steps here).
    void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }

    void Step(float unscaledDelta);

private:
    Scene& scene_;
    std::function<void(float)> physicsStep_;
};

}  // namespace engine
