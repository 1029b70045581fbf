#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {
// Frame deltas arrive as floats, so a run of frames that adds up to a whole number of fixed
// steps on paper can fall short by a rounding error; that must not cost a step.
constexpr double kFixedStepTolerance = 1e-6;
}  // namespace

void Time::BeginFrame(float unscaledDelta) {
    if (inFixedStep_) {
        Log::Error("Time::BeginFrame: the previous frame left a fixed step open");
        inFixedStep_ = false;
    }
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) {
        Log::Warning("Time::BeginFrame: invalid frame delta " + std::to_string(unscaledDelta) +
                     ", using 0");
        unscaledDelta = 0.0f;
    }
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    deltaTime_ = std::min(unscaledDelta, kMaximumDeltaTime) * timeScale_;
    timeSinceStart_ += deltaTime_;
    ++frameCount_;
    AccumulateFixedSteps();
}

void Time::AccumulateFixedSteps() {
    const double step = kFixedDeltaTime;
    fixedAccumulator_ += deltaTime_;
    const double due = std::floor((fixedAccumulator_ + kFixedStepTolerance) / step);
    // Every due step leaves the accumulator, also those past the cap: that backlog is dropped.
    fixedAccumulator_ = std::max(fixedAccumulator_ - due * step, 0.0);
    fixedStepsDue_ = static_cast<int>(std::min(due, double{kMaximumFixedStepsPerFrame}));
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Warning("Time::SetTimeScale: ignoring non-finite time scale");
        return;
    }
    timeScale_ = std::max(scale, 0.0f);
}

void Time::BeginFixedStep() {
    if (inFixedStep_) {
        Log::Error("Time::BeginFixedStep: a fixed step is already open");
        return;
    }
    if (fixedStepsDue_ <= 0) {
        Log::Error("Time::BeginFixedStep: no fixed step is due");
        return;
    }
    --fixedStepsDue_;
    inFixedStep_ = true;
}

void Time::EndFixedStep() {
    if (!inFixedStep_) {
        Log::Error("Time::EndFixedStep: no fixed step is open");
        return;
    }
    inFixedStep_ = false;
}

}  // namespace engine
