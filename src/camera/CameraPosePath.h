#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace camera {

// The city camera's animation "Carmea_1": a path of local poses of the main camera, evenly
// spaced over the animation's normalised time (the first at 0 = no floor, the last at 1 = ten
// floors). The engine's animator keeps the state and the time; this turns the time into the pose.
class CameraPosePath : public engine::Component {
public:
    static constexpr std::string_view kStateName = "Carmea_1";

    std::vector<engine::Vec3> positions;  // local positions, one per key
    std::vector<engine::Vec3> rotations;  // local Euler angles, one per key

    // Plays "Carmea_1" at normalisedTime on the animator, holds it (speed 0) and places the node.
    void PlayAt(engine::Animator& animator, float normalisedTime);
    // Places the node at the pose of normalisedTime (clamped to 0..1), linear between keys.
    void ApplyAt(float normalisedTime);
    // The pose at normalisedTime without placing anything; zero without keys.
    engine::Vec3 PositionAt(float normalisedTime) const;
    engine::Vec3 RotationAt(float normalisedTime) const;
};

}  // namespace camera
