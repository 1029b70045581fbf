#pragma once

#include "engine/scene/Component.h"

namespace engine {

// How a joint corrects drift when its bodies separate too far.
enum class JointProjectionMode { None = 0, PositionAndRotation = 1 };

// A joint linking its node's body to another body with per-axis limits. The engine's physics is
// minimal and does not solve joints yet; the settings are kept so content can state them.
class ConfigurableJoint : public Component {
public:
    Node* connectedBody = nullptr;
    JointProjectionMode projectionMode = JointProjectionMode::None;
    float projectionDistance = 0.1f;
    float projectionAngle = 180;
};

}  // namespace engine
