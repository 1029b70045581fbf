#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class ConfigurableJoint;
}

namespace city {

// Makes every configurable joint below it correct both position and rotation drift.
class ConfigurableJointChange : public engine::Component {
public:
    void Awake() override;

    std::vector<engine::ConfigurableJoint*> joints;
};

}  // namespace city
