#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Lifetime.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenShape.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Node;

enum class LoopType : uint8_t {
    Restart,      // every loop plays from the start value again
    Yoyo,         // every second loop plays backwards
    Incremental,  // every loop goes on from where the last ended, by the same change
};

// Where a tween writes its value.
enum class TweenChannel : uint8_t {
    None,              // timers, and value tweens without a setter
    Position,          // world, Vec3
    LocalPosition,     // Vec3
    EulerAngles,       // world, Euler degrees interpolated as given (360 is a full turn)
    LocalEulerAngles,  // Euler degrees interpolated as given
    LocalRotation,     // Quat
    LocalScale,        // Vec3
    Custom,            // through the tween's setter
};

// How the value follows the eased progress.
enum class TweenCurve : uint8_t { Lerp, Slerp, Shake, Punch, Path };

// One running animation, stepped by TweenManager. Game code holds a TweenHandle, never this.
struct Tween {
    enum class Progress : uint8_t { Waiting, Running, Finished, Lost };
    static constexpr uint8_t kAllAxes = 0b111;

    // Moves time on by `delta` seconds, the delay first, starting the tween when the delay is
    // over, and writes the value of the new time. Finished: the last loop has ended (the end value
    // is not written yet). Lost: the target node is gone.
    Progress Step(float delta);
    // Reads the start values and lays out shakes and paths; false when the target node is gone.
    bool Begin();
    bool TargetLost() const;
    // Writes the value at the end of the last loop (of the current loop when looping forever).
    void ApplyEnd();
    // Seconds played, loops included, delay not.
    float Elapsed() const;

    // Hot while stepping: kept together at the front.
    bool alive = true;
    bool started = false;
    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    TweenChannel channel = TweenChannel::None;
    TweenCurve curve = TweenCurve::Lerp;
    uint8_t axes = kAllAxes;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: forever
    int64_t completedLoops = 0;
    float duration = 0;
    float position = 0;  // seconds into the current loop
    float delayLeft = 0;
    EaseParams easeParams;
    TweenValue from;
    TweenValue to;  // the end of the first loop
    WeakRef<Node> node;
    bool hasNode = false;
    std::function<void()> onUpdate;

    uint64_t id = 0;
    const void* target = nullptr;
    std::unique_ptr<TweenShape> shape;
    std::function<TweenValue()> get;
    std::function<void(const TweenValue&)> set;
    std::function<void()> onComplete;

private:
    Progress Advance(float delta);
    void ApplyCurrent();
    void ApplyAt(int64_t loop, float legT);
    bool Forward(int64_t loop) const;
    TweenValue ValueAt(int64_t loop, float eased) const;
    TweenValue Offset(Vec3 offset) const;
    TweenValue Read(const Node& target) const;
    void Write(const TweenValue& value);
};

}  // namespace engine
