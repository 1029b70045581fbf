#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

// Factories of the game's tweens. Each starts a tween in the TweenManager and returns its handle
// for chaining settings; the tween takes its first step in the next TweenManager::Step and reads
// its start values then (after its delay), not here. Node tweens use the node as their target for
// KillTweensOf and are dropped quietly when the node is destroyed. A null node, a missing setter
// or an empty path is logged and answered with a default handle (no tween).
//
// New tweens ease with Ease::OutQuad, except shakes, punches and paths, which run linearly in time
// (even shakes, even speed along the path).
namespace engine::tween {

// Positions; the axis forms move one world (or local) axis and leave the others free for other
// tweens.
TweenHandle Move(Node* node, Vec3 to, float duration);
TweenHandle LocalMove(Node* node, Vec3 to, float duration);
TweenHandle MoveX(Node* node, float to, float duration);
TweenHandle MoveY(Node* node, float to, float duration);
TweenHandle MoveZ(Node* node, float to, float duration);
TweenHandle LocalMoveX(Node* node, float to, float duration);
TweenHandle LocalMoveY(Node* node, float to, float duration);
TweenHandle LocalMoveZ(Node* node, float to, float duration);

// Rotations by Euler degrees, interpolated as given from the node's Euler angles at the start,
// so a target of 360 turns all the way round. The By forms turn by `turn` from wherever the node
// is (the same as SetRelative()).
TweenHandle Rotate(Node* node, Vec3 eulerTo, float duration);
TweenHandle LocalRotate(Node* node, Vec3 eulerTo, float duration);
TweenHandle RotateBy(Node* node, Vec3 turn, float duration);
TweenHandle LocalRotateBy(Node* node, Vec3 turn, float duration);
// The shortest turn to `to` (spherical interpolation).
TweenHandle LocalRotateQuat(Node* node, Quat to, float duration);

// Local scale.
TweenHandle Scale(Node* node, Vec3 to, float duration);
TweenHandle Scale(Node* node, float uniform, float duration);

// A plain value handed to onValue after every step. With an empty onValue it is a ticker that
// only serves its OnUpdate and OnComplete.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue);

// Any value reachable through a getter (read once, at the start) and a setter.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

// Shakes around the start value and ends exactly on it. vibrato: shakes per second; randomness:
// how far (degrees, 0..180) each shake may turn from going straight back; a zero strength axis
// never moves. Directions come from engine::Random. Rotation strengths are Euler degrees.
TweenHandle ShakePosition(Node* node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool snapping = false, bool fadeOut = true);
TweenHandle ShakePosition(Node* node, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                          bool snapping = false, bool fadeOut = true);
TweenHandle ShakeRotation(Node* node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
TweenHandle ShakeRotation(Node* node, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
TweenHandle ShakeScale(Node* node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
TweenHandle ShakeScale(Node* node, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);

// Springs towards start + punch and swings back, dying away to exactly the start value.
// vibrato: swings per second; elasticity 0..1: how far it swings past the start on the way back.
TweenHandle PunchPosition(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchScale(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchRotation(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// From the node's position at the start through every waypoint, at even speed along the path,
// ending exactly on the last waypoint. Waypoints are local positions with `local`, world ones
// otherwise.
TweenHandle Path(Node* node, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
                 bool local = false);
// The same from a caller's buffer, which the tween copies: a caller that keeps its buffer makes
// paths without allocating.
TweenHandle PathFrom(Node* node, std::span<const Vec3> waypoints, float duration, PathType type = PathType::Linear,
                     bool local = false);

// Calls fn once `delay` seconds from the next Step on (a timer; Kill cancels it).
TweenHandle DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);

// Kills every tween keyed by target (a node, or what SetTarget gave); with complete, each
// jumps to its end and runs OnComplete.
void KillTweensOf(const void* target, bool complete = false);
void KillAll(bool complete = false);

}  // namespace engine::tween
