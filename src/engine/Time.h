#pragma once

#include <cstdint>

#include "engine/Singleton.h"

namespace engine {

// The game's clocks, advanced once per frame by the frame loop.
//
// Frame loop:
//     time.BeginFrame(measuredSeconds);
//     while (time.FixedStepsDue() > 0) {
//         time.BeginFixedStep();
//         ... physics ...
//         time.EndFixedStep();
//     }
//     ... scene updates, then RoutineRunner::Step() ...
class Time : public Singleton<Time> {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A hitch (loading, the app in the background) must not make timers and physics jump.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // A slow frame gets at most this many fixed steps; the rest of the backlog is dropped so the
    // physics cost of one slow frame cannot make the next frame slower still.
    static constexpr int kMaximumFixedStepsPerFrame = 8;

    // Starts a frame that took unscaledDelta seconds of real time. A negative or non-finite
    // delta is logged and counts as 0. Fixed steps not taken in the previous frame are dropped.
    void BeginFrame(float unscaledDelta);

    // Scaled seconds of this frame (the real delta clamped to MaximumDeltaTime, times TimeScale);
    // inside a fixed step it is FixedDeltaTime.
    float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    // Real seconds of this frame, not clamped.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Sum of the scaled frame deltas.
    double TimeSinceStart() const { return timeSinceStart_; }
    // Sum of the real frame deltas.
    double UnscaledTime() const { return unscaledTime_; }
    uint64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    // Takes effect from the next BeginFrame. Negative clamps to 0; a non-finite scale is
    // logged and ignored.
    void SetTimeScale(float scale);

    float FixedDeltaTime() const { return kFixedDeltaTime; }
    float MaximumDeltaTime() const { return kMaximumDeltaTime; }

    // Fixed steps of scaled time still to run in this frame.
    int FixedStepsDue() const { return fixedStepsDue_; }
    // Takes one due step; logged and refused when none is due or a step is already open.
    void BeginFixedStep();
    void EndFixedStep();
    bool InFixedStep() const { return inFixedStep_; }

private:
    void AccumulateFixedSteps();

    float unscaledDeltaTime_ = 0.0f;
    float deltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    double timeSinceStart_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    int fixedStepsDue_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
