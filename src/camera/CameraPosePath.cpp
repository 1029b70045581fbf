/*
 * Turns a normalised animation time into a local pose by blending linearly between evenly spaced
 * keys. Positions and rotations are sampled separately, so their key counts may differ, and an
 * empty list leaves that part of the node's pose untouched.
 */
#include "camera/CameraPosePath.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Node.h"

namespace camera {

namespace {

engine::Vec3 Sample(const std::vector<engine::Vec3>& keys, float normalisedTime) {
    if (keys.empty()) return {};
    if (keys.size() == 1) return keys.front();
    const float at = engine::math::Clamp01(normalisedTime) * static_cast<float>(keys.size() - 1);
    // With five keys, time 0.6 gives at = 2.4, so keys 2 and 3 are blended with t = 0.4. At time 1
    // the cap picks index 3 with t = 1, which yields the last key without reading past it.
    const size_t index = std::min(static_cast<size_t>(std::floor(at)), keys.size() - 2);
    const float t = at - static_cast<float>(index);
    const engine::Vec3 a = keys[index];
    const engine::Vec3 b = keys[index + 1];
    return a + (b - a) * t;
}

}  // namespace

void CameraPosePath::PlayAt(engine::Animator& animator, float normalisedTime) {
    animator.speed = 0;
    animator.Play(kStateName, normalisedTime);
    ApplyAt(normalisedTime);
}

void CameraPosePath::ApplyAt(float normalisedTime) {
    if (positions.empty() && rotations.empty()) return;
    if (!positions.empty()) node().SetLocalPosition(PositionAt(normalisedTime));
    if (!rotations.empty()) node().SetLocalEulerAngles(RotationAt(normalisedTime));
}

engine::Vec3 CameraPosePath::PositionAt(float normalisedTime) const { return Sample(positions, normalisedTime); }

engine::Vec3 CameraPosePath::RotationAt(float normalisedTime) const { return Sample(rotations, normalisedTime); }

}  // namespace camera
