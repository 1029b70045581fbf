/*
 * Gathers the joints under each child when it wakes and switches their projection mode; a joint on
 * this node itself is left alone.
 */
#include "city/absorb/ConfigurableJointChange.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/Node.h"

namespace city {

void ConfigurableJointChange::Awake() {
    // Emptied first so that waking again does not list a joint twice.
    joints.clear();
    for (size_t i = 0; i < node().ChildCount(); ++i) {
        for (auto* joint : node().Child(i)->GetComponentsInChildren<engine::ConfigurableJoint>(true)) joints.push_back(joint);
    }
    for (engine::ConfigurableJoint* joint : joints) joint->projectionMode = engine::JointProjectionMode::PositionAndRotation;
}

}  // namespace city
