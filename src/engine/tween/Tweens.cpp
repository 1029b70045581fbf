/*
 * Builds a Tween record for each kind of animation and passes it to the manager through Launch,
 * which returns the handle for further settings. Plain node animations go through LerpNode,
 * shakes, punches and paths through ShapedNode, and getter and setter pairs through Custom. A
 * missing node, getter, setter or waypoint list is logged and gives an empty handle, whose setters
 * do nothing; a bad duration is logged and becomes 0. No value is animated here: that begins with
 * a later Step, or when the tween is completed by hand.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {
namespace {

// One bit per axis, so that axes can be combined in a single mask.
constexpr uint8_t kX = 0b001;
constexpr uint8_t kY = 0b010;
constexpr uint8_t kZ = 0b100;

float CheckedDuration(float duration, const char* what) {
    // NaN fails the comparison and infinity fails isfinite, so both become 0 like a negative
    // duration.
    if (duration >= 0 && std::isfinite(duration)) return duration;
    Log::Warning(std::string(what) + ": duration " + std::to_string(duration) + " taken as 0");
    return 0;
}

// After a false the callers return an empty handle. Its id is 0, which ForSetter passes over
// without a second message.
bool CheckNode(const Node* node, const char* what) {
    if (node != nullptr) return true;
    Log::Error(std::string(what) + ": no node given");
    return false;
}

Tween NodeTween(Node& node, TweenChannel channel, TweenCurve curve, float duration) {
    Tween t;
    t.node = node.Weak();
    t.hasNode = true;
    // Only a key: KillTweensOf compares this address. Access to the node goes through the weak
    // reference above, and the manager retires the tween once TargetLost reports the node gone.
    t.target = &node;
    t.channel = channel;
    t.curve = curve;
    t.duration = duration;
    return t;
}

// The tween waits in the manager's side list until the next Step, which leaves room to chain
// SetDelay and SetRelative, both ignored after the start.
TweenHandle Launch(Tween tween) { return TweenManager::Instance().Add(std::move(tween)); }

// `from` is not filled in: the start value is read when the tween starts, after any delay, so
// moves made in the meantime count. `what` is the public function's name, for the log.
TweenHandle LerpNode(Node* node, const char* what, TweenChannel channel, TweenValue to, float duration,
                     uint8_t axes = Tween::kAllAxes) {
    if (!CheckNode(node, what)) return {};
    Tween t = NodeTween(*node, channel, TweenCurve::Lerp, CheckedDuration(duration, what));
    t.to = to;
    t.axes = axes;
    return Launch(std::move(t));
}

// The shape comes from the manager's spares; copying into it keeps the spare's buffers.
TweenHandle ShapedNode(Node* node, const char* what, TweenChannel channel, TweenCurve curve, float duration,
                       const TweenShape& settings, std::span<const Vec3> points = {}) {
    // Comes before TakeShape, so a call without a node takes no spare from the manager.
    if (!CheckNode(node, what)) return {};
    Tween t = NodeTween(*node, channel, curve, CheckedDuration(duration, what));
    // Shakes, punches and paths progress evenly unless the caller picks another ease with SetEase;
    // the fading and the even speed along a path come from the shape functions.
    t.ease = Ease::Linear;
    t.shape = TweenManager::Instance().TakeShape();
    *t.shape = settings;
    // Has to follow the copy, which overwrites the whole shape. A negative vibrato counts as 0,
    // which still gives a shake of two segments or a punch of one swing.
    t.shape->vibrato = std::max(0, settings.vibrato);
    // The points are copied, so the span need only last for this call. Shakes and punches pass
    // none; BuildPath later puts the start in front of a path's waypoints.
    t.shape->points.assign(points.begin(), points.end());
    t.shape->lengths.clear();
    return Launch(std::move(t));
}

TweenShape ShakeShape(Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    TweenShape shape;
    shape.amount = strength;
    shape.vibrato = vibrato;
    shape.randomness = randomness;
    shape.snapping = snapping;
    shape.fadeOut = fadeOut;
    return shape;
}

// randomness and fadeOut keep their defaults, as PunchOffset reads neither: it always fades by 1 -
// t.
TweenShape PunchShape(Vec3 punch, int vibrato, float elasticity) {
    TweenShape shape;
    shape.amount = punch;
    shape.vibrato = vibrato;
    shape.elasticity = elasticity;
    return shape;
}

Vec3 Uniform(float v) { return {v, v, v}; }

// The way back from TweenValue::Of. Whatever is not a float or a Vec3 is read as a Color, so
// another type, such as Quat, would need its own branch here.
template <class T>
T ValueAs(const TweenValue& v) {
    if constexpr (std::is_same_v<T, float>) {
        return v.AsFloat();
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return v.AsVec3();
    } else {
        return v.AsColor();
    }
}

template <class T>
TweenHandle Custom(const char* what, std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    // Both are required: the getter supplies the start value and the setter receives each new one.
    // Float serves the case where the start is already known.
    if (!getter || !setter) {
        Log::Error(std::string(what) + ": needs both a getter and a setter");
        return {};
    }
    Tween t;
    t.channel = TweenChannel::Custom;
    t.duration = CheckedDuration(duration, what);
    t.to = TweenValue::Of(to);
    // The wrappers own the two functions for as long as the tween keeps them, so anything captured
    // by reference must live that long. A float of 0.25 travels as {0.25, 0, 0, 0} and is unpacked
    // again by ValueAs.
    t.get = [getter = std::move(getter)] { return TweenValue::Of(getter()); };
    t.set = [setter = std::move(setter)](const TweenValue& v) { setter(ValueAs<T>(v)); };
    // No target is set, so KillTweensOf can find this tween only after SetTarget.
    return Launch(std::move(t));
}

}  // namespace

TweenHandle Move(Node* node, Vec3 to, float duration) {
    return LerpNode(node, "tween::Move", TweenChannel::Position, TweenValue::Of(to), duration);
}
TweenHandle LocalMove(Node* node, Vec3 to, float duration) {
    return LerpNode(node, "tween::LocalMove", TweenChannel::LocalPosition, TweenValue::Of(to), duration);
}
TweenHandle MoveX(Node* node, float to, float duration) {
    // Only x carries a goal and kX says so; the zeros are filler. MoveX(node, 5, 1) passes {5, 0,
    // 0} with mask 0b001.
    return LerpNode(node, "tween::MoveX", TweenChannel::Position, TweenValue::Of(Vec3{to, 0, 0}), duration, kX);
}
TweenHandle MoveY(Node* node, float to, float duration) {
    return LerpNode(node, "tween::MoveY", TweenChannel::Position, TweenValue::Of(Vec3{0, to, 0}), duration, kY);
}
TweenHandle MoveZ(Node* node, float to, float duration) {
    return LerpNode(node, "tween::MoveZ", TweenChannel::Position, TweenValue::Of(Vec3{0, 0, to}), duration, kZ);
}
TweenHandle LocalMoveX(Node* node, float to, float duration) {
    return LerpNode(node, "tween::LocalMoveX", TweenChannel::LocalPosition, TweenValue::Of(Vec3{to, 0, 0}), duration,
                    kX);
}
TweenHandle LocalMoveY(Node* node, float to, float duration) {
    return LerpNode(node, "tween::LocalMoveY", TweenChannel::LocalPosition, TweenValue::Of(Vec3{0, to, 0}), duration,
                    kY);
}
TweenHandle LocalMoveZ(Node* node, float to, float duration) {
    return LerpNode(node, "tween::LocalMoveZ", TweenChannel::LocalPosition, TweenValue::Of(Vec3{0, 0, to}), duration,
                    kZ);
}

TweenHandle Rotate(Node* node, Vec3 eulerTo, float duration) {
    return LerpNode(node, "tween::Rotate", TweenChannel::EulerAngles, TweenValue::Of(eulerTo), duration);
}
TweenHandle LocalRotate(Node* node, Vec3 eulerTo, float duration) {
    return LerpNode(node, "tween::LocalRotate", TweenChannel::LocalEulerAngles, TweenValue::Of(eulerTo), duration);
}
TweenHandle RotateBy(Node* node, Vec3 turn, float duration) {
    // SetRelative may follow the launch because the tween has not started yet. Without a node it
    // acts on an empty handle and changes nothing.
    return LerpNode(node, "tween::RotateBy", TweenChannel::EulerAngles, TweenValue::Of(turn), duration).SetRelative();
}
TweenHandle LocalRotateBy(Node* node, Vec3 turn, float duration) {
    return LerpNode(node, "tween::LocalRotateBy", TweenChannel::LocalEulerAngles, TweenValue::Of(turn), duration)
        .SetRelative();
}
TweenHandle LocalRotateQuat(Node* node, Quat to, float duration) {
    if (!CheckNode(node, "tween::LocalRotateQuat")) return {};
    // Uses the Slerp curve between quaternions, where LocalRotate uses Lerp on Euler angles.
    Tween t = NodeTween(*node, TweenChannel::LocalRotation, TweenCurve::Slerp,
                        CheckedDuration(duration, "tween::LocalRotateQuat"));
    // Slerp works on unit quaternions, so the goal is brought to length 1 first.
    t.to = TweenValue::Of(to.Normalized());
    return Launch(std::move(t));
}

TweenHandle Scale(Node* node, Vec3 to, float duration) {
    return LerpNode(node, "tween::Scale", TweenChannel::LocalScale, TweenValue::Of(to), duration);
}
TweenHandle Scale(Node* node, float uniform, float duration) {
    return LerpNode(node, "tween::Scale", TweenChannel::LocalScale, TweenValue::Of(Uniform(uniform)), duration);
}

TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue) {
    Tween t;
    t.channel = TweenChannel::Custom;
    t.duration = CheckedDuration(duration, "tween::Float");
    // Given by the caller, so unlike Custom there is no getter to call.
    t.from = TweenValue::Of(from);
    t.to = TweenValue::Of(to);
    if (onValue) t.set = [onValue = std::move(onValue)](const TweenValue& v) { onValue(v.x); };
    return Launch(std::move(t));
}

TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Custom<float>("tween::To", std::move(getter), std::move(setter), to, duration);
}
TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    return Custom<Vec3>("tween::To", std::move(getter), std::move(setter), to, duration);
}
TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return Custom<Color>("tween::To", std::move(getter), std::move(setter), to, duration);
}

TweenHandle ShakePosition(Node* node, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                          bool fadeOut) {
    return ShapedNode(node, "tween::ShakePosition", TweenChannel::LocalPosition, TweenCurve::Shake, duration,
                      ShakeShape(strength, vibrato, randomness, snapping, fadeOut));
}
TweenHandle ShakePosition(Node* node, float duration, float strength, int vibrato, float randomness, bool snapping,
                          bool fadeOut) {
    // Equal strength on all three axes makes the shake leave the xy plane; pass a Vec3 with z = 0
    // to keep it flat.
    return ShakePosition(node, duration, Uniform(strength), vibrato, randomness, snapping, fadeOut);
}
TweenHandle ShakeRotation(Node* node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    // Rotation and scale shakes do not offer snapping, hence the fixed false.
    return ShapedNode(node, "tween::ShakeRotation", TweenChannel::LocalRotation, TweenCurve::Shake, duration,
                      ShakeShape(strength, vibrato, randomness, false, fadeOut));
}
TweenHandle ShakeRotation(Node* node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeRotation(node, duration, Uniform(strength), vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Node* node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return ShapedNode(node, "tween::ShakeScale", TweenChannel::LocalScale, TweenCurve::Shake, duration,
                      ShakeShape(strength, vibrato, randomness, false, fadeOut));
}
TweenHandle ShakeScale(Node* node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(node, duration, Uniform(strength), vibrato, randomness, fadeOut);
}

// `punch` gives both direction and size: PunchOffset multiplies it by a fading wave that is zero
// at both ends, so the node is left with no offset.
TweenHandle PunchPosition(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
    return ShapedNode(node, "tween::PunchPosition", TweenChannel::LocalPosition, TweenCurve::Punch, duration,
                      PunchShape(punch, vibrato, elasticity));
}
TweenHandle PunchScale(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
    return ShapedNode(node, "tween::PunchScale", TweenChannel::LocalScale, TweenCurve::Punch, duration,
                      PunchShape(punch, vibrato, elasticity));
}
TweenHandle PunchRotation(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
    return ShapedNode(node, "tween::PunchRotation", TweenChannel::LocalRotation, TweenCurve::Punch, duration,
                      PunchShape(punch, vibrato, elasticity));
}

TweenHandle PathFrom(Node* node, std::span<const Vec3> waypoints, float duration, PathType type, bool local) {
    // Checked before the node, so a call lacking both reports only the waypoints.
    if (waypoints.empty()) {
        Log::Error("tween::Path: no waypoints given");
        return {};
    }
    TweenShape shape;
    shape.pathType = type;
    return ShapedNode(node, "tween::Path", local ? TweenChannel::LocalPosition : TweenChannel::Position,
                      TweenCurve::Path, duration, shape, waypoints);
}

TweenHandle Path(Node* node, std::vector<Vec3> waypoints, float duration, PathType type, bool local) {
    // The span views this function's own vector, which lives until ShapedNode has copied the
    // points.
    return PathFrom(node, waypoints, duration, type, local);
}

TweenHandle DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    Tween t;
    // The whole wait lies in the delay; the tween has no length of its own after it.
    t.duration = 0;
    t.delayLeft = CheckedDuration(delay, "tween::DelayedCall (delay)");
    t.unscaled = unscaled;
    // Stored as the completion callback, so Kill cancels the call, while Complete runs it at once.
    t.onComplete = std::move(fn);
    return Launch(std::move(t));
}

// Node tweens are found by their node's address, others by what SetTarget gave them. A null target
// is logged and kills nothing.
void KillTweensOf(const void* target, bool complete) { TweenManager::Instance().KillTweensOf(target, complete); }

void KillAll(bool complete) { TweenManager::Instance().KillAll(complete); }

}  // namespace engine::tween
