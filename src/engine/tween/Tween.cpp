/*
 * Runs one animation through its delay and loops and writes the value to a node or a setter. Step
 * advances the clock and writes only while the tween is running; on Finished the end value is left
 * to ApplyEnd. Begin reads the start value when the delay runs out, so changes to the target
 * during the wait are taken into account. ApplyAt eases the progress within a loop, then ValueAt
 * or a plain lerp gives the value for Write.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Beyond this many loops in one frame the count stops being exact anyway; it also keeps the
// conversion to an integer defined.
constexpr double kMaximumLoopsPerStep = 1e15;

// The rotation `from` to `to` taken `t` times; t outside [0, 1] keeps turning (Back, Elastic).
Quat SlerpUnclamped(Quat from, Quat to, float t) {
    if (t == 0.0f) return from;
    if (t == 1.0f) return to;
    Quat step = from.Inverse() * to;
    // A quaternion and its negation are the same rotation, so this picks the shorter way: a 270
    // degree step has w of about -0.71 and becomes 90 degrees the other way.
    if (step.w < 0) step = {-step.x, -step.y, -step.z, -step.w};
    const float sinHalf = std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
    // With almost no turn the axis has no usable direction.
    if (sinHalf < 1e-6f) return from;
    const float angle = 2.0f * std::atan2(sinHalf, step.w) * math::kRad2Deg;
    return (from * Quat::AngleAxis(angle * t, Vec3{step.x, step.y, step.z})).Normalized();
}

Quat Power(Quat q, float times) { return SlerpUnclamped(Quat::Identity(), q, times); }

// Bits 1, 2 and 4 select x, y and z. With axes 0b010 only y is replaced; x and z keep the node's
// current values.
Vec3 Masked(Vec3 current, const TweenValue& value, uint8_t axes) {
    if (axes == Tween::kAllAxes) return value.AsVec3();
    return {(axes & 1) ? value.x : current.x, (axes & 2) ? value.y : current.y, (axes & 4) ? value.z : current.z};
}

Vec3 Snapped(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

}  // namespace

bool Tween::TargetLost() const {
    if (!hasNode) return false;
    const Node* n = node.Get();
    return n == nullptr || n->IsDestroying();
}

Tween::Progress Tween::Step(float delta) {
    const Progress progress = Advance(delta);
    if (progress != Progress::Running) return progress;
    if (!alive) return Progress::Lost;  // killed by its own getter
    ApplyCurrent();
    return progress;
}

Tween::Progress Tween::Advance(float delta) {
    if (TargetLost()) return Progress::Lost;
    if (!started) {
        delayLeft -= delta;
        if (delayLeft > 0) return Progress::Waiting;
        // The time left over after the delay is played: a delay of 0.25 and a delta of 1 start the
        // tween at 0.75.
        delta = -delayLeft;
        delayLeft = 0;
        started = true;
        if (!Begin()) return Progress::Lost;
    }
    // Ends at once even when looping forever, and keeps the divisions below from dividing by zero.
    if (!(duration > 0)) return Progress::Finished;
    position += delta;
    if (position < duration) return Progress::Running;
    // A long frame may cross several loop ends; the time past the last one carries into the next.
    const double whole = std::min(std::floor(double{position} / duration), kMaximumLoopsPerStep);
    const auto crossed = static_cast<int64_t>(whole);
    // With duration 1 and 3 loops, position 2.5 crosses two ends and goes on at 0.5 in loop 2,
    // while 3.5 crosses three and finishes.
    if (loops > 0 && completedLoops + crossed >= loops) {
        completedLoops = loops - 1;
        position = duration;
        return Progress::Finished;
    }
    completedLoops += crossed;
    position = static_cast<float>(double{position} - whole * duration);
    // Rounding to float or the loop cap can leave the remainder outside the loop.
    if (!(position >= 0) || position >= duration) position = 0;
    return Progress::Running;
}

// Must run once per tween: a relative end value is turned into an absolute one in place, so a
// second run would add the change again.
bool Tween::Begin() {
    if (hasNode) {
        const Node* n = node.Get();
        if (n == nullptr || n->IsDestroying()) return false;
        from = Read(*n);
    } else if (get) {
        from = get();
    }
    switch (curve) {
        case TweenCurve::Lerp:
            if (relative) to = from + to;
            break;
        case TweenCurve::Slerp:
            if (relative) to = TweenValue::Of(from.AsQuat() * to.AsQuat());
            break;
        case TweenCurve::Shake:
            if (shape) BuildShake(*shape, duration);
            break;
        case TweenCurve::Punch:
            break;
        case TweenCurve::Path:
            if (shape) BuildPath(*shape, from.AsVec3());
            break;
    }
    return true;
}

bool Tween::Forward(int64_t loop) const { return loopType != LoopType::Yoyo || loop % 2 == 0; }

void Tween::ApplyCurrent() {
    const float t = duration > 0 ? position / duration : 1.0f;
    ApplyAt(completedLoops, Forward(completedLoops) ? t : 1.0f - t);
}

// A Yoyo tween with 2 loops ends on backward loop 1 and so writes its start value. Setting both
// counters makes Elapsed report the full time.
void Tween::ApplyEnd() {
    const int64_t last = loops > 0 ? loops - 1 : completedLoops;
    completedLoops = last;
    position = duration;
    ApplyAt(last, Forward(last) ? 1.0f : 0.0f);
}

float Tween::Elapsed() const { return static_cast<float>(completedLoops) * duration + position; }

void Tween::ApplyAt(int64_t loop, float legT) {
    const float eased = EvaluateEase(ease, legT, easeParams);
    // Most tweens are plain lines between two values; they skip the dispatch of ValueAt.
    const bool plain = curve == TweenCurve::Lerp && (loopType != LoopType::Incremental || loop == 0);
    Write(plain ? TweenValue::Lerp(from, to, eased) : ValueAt(loop, eased));
}

TweenValue Tween::ValueAt(int64_t loop, float eased) const {
    const bool incremental = loopType == LoopType::Incremental && loop > 0;
    switch (curve) {
        case TweenCurve::Lerp: {
            const TweenValue change = to - from;
            // From 10 to 15, loop 2 runs from 20 to 25.
            const TweenValue loopStart = from + change * static_cast<float>(loop);
            return TweenValue::Lerp(loopStart, loopStart + change, eased);
        }
        case TweenCurve::Slerp: {
            Quat a = from.AsQuat();
            Quat b = to.AsQuat();
            if (incremental) {
                const Quat step = a.Inverse() * b;
                // The turn of the finished loops comes first: with a 90 degree step, loop 2 starts
                // at 180 degrees and ends at 270.
                a = a * Power(step, static_cast<float>(loop));
                b = a * step;
            }
            return TweenValue::Of(SlerpUnclamped(a, b, eased));
        }
        case TweenCurve::Shake: return shape ? Offset(ShakeOffset(*shape, eased)) : from;
        case TweenCurve::Punch: return shape ? Offset(PunchOffset(*shape, eased, duration)) : from;
        case TweenCurve::Path: return shape ? TweenValue::Of(PathPoint(*shape, eased)) : from;
    }
    return to;
}

// Shakes and punches move around the start value; for rotations the offset is Euler degrees.
TweenValue Tween::Offset(Vec3 offset) const {
    // Multiplied on the right, so the offset turns about the start rotation's own axes.
    if (channel == TweenChannel::LocalRotation) return TweenValue::Of(from.AsQuat() * Quat::Euler(offset));
    return from + TweenValue::Of(offset);
}

TweenValue Tween::Read(const Node& n) const {
    switch (channel) {
        case TweenChannel::Position: return TweenValue::Of(n.Position());
        case TweenChannel::LocalPosition: return TweenValue::Of(n.LocalPosition());
        case TweenChannel::EulerAngles: return TweenValue::Of(n.EulerAngles());
        case TweenChannel::LocalEulerAngles: return TweenValue::Of(n.LocalEulerAngles());
        case TweenChannel::LocalRotation: return TweenValue::Of(n.LocalRotation());
        case TweenChannel::LocalScale: return TweenValue::Of(n.LocalScale());
        case TweenChannel::None:
        case TweenChannel::Custom: break;
    }
    return from;
}

void Tween::Write(const TweenValue& value) {
    if (channel == TweenChannel::Custom) {
        if (set) set(value);
        return;
    }
    Node* n = hasNode ? node.Get() : nullptr;
    if (n == nullptr) return;
    // Only the two position channels use snapping and the axis mask. Snapping rounds the whole
    // vector, including axes the mask leaves out.
    const bool snap = shape && shape->snapping;
    switch (channel) {
        case TweenChannel::Position: {
            const Vec3 p = axes == kAllAxes ? value.AsVec3() : Masked(n->Position(), value, axes);
            n->SetPosition(snap ? Snapped(p) : p);
            break;
        }
        case TweenChannel::LocalPosition: {
            const Vec3 p = axes == kAllAxes ? value.AsVec3() : Masked(n->LocalPosition(), value, axes);
            n->SetLocalPosition(snap ? Snapped(p) : p);
            break;
        }
        case TweenChannel::EulerAngles: n->SetEulerAngles(value.AsVec3()); break;
        case TweenChannel::LocalEulerAngles: n->SetLocalEulerAngles(value.AsVec3()); break;
        case TweenChannel::LocalRotation: n->SetLocalRotation(value.AsQuat()); break;
        case TweenChannel::LocalScale: n->SetLocalScale(value.AsVec3()); break;
        case TweenChannel::None:
        case TweenChannel::Custom: break;
    }
}

}  // namespace engine
