#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

enum class PathType : uint8_t { Linear, CatmullRom };

// What shakes, punches and paths need beyond two end values. Shakes and paths are laid out when
// their tween starts, from the start value and (shakes) draws of engine::Random, so a seeded game
// shakes the same way every run.
struct TweenShape {
    Vec3 amount;             // shake strength or punch size, per axis
    int vibrato = 10;        // shakes or punch swings per second
    float randomness = 90;   // shake: how far each shake may turn from straight back, degrees
    float elasticity = 1;    // punch: how far it swings past the start on the way back, 0..1
    bool snapping = false;   // shake: whole units only
    bool fadeOut = true;     // shake: weaker towards the end
    PathType pathType = PathType::Linear;
    std::vector<Vec3> points;    // shake: offset at each shake; path: the start, then the waypoints
    std::vector<float> lengths;  // path: arc length from the start at each sample
};

// Draws the offsets of a shake lasting `duration` seconds; the first and last are zero.
void BuildShake(TweenShape& shape, float duration);
Vec3 ShakeOffset(const TweenShape& shape, float t);

// Offset of a punch at t; zero at both ends.
Vec3 PunchOffset(const TweenShape& shape, float t, float duration);

// Puts `start` before the waypoints and measures the path, so it can be walked at even speed.
void BuildPath(TweenShape& shape, Vec3 start);
// The point at fraction t of the path's length; exactly the last waypoint at 1.
Vec3 PathPoint(const TweenShape& shape, float t);

}  // namespace engine
