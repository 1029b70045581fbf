#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace city {

// Spins at `speed` degrees per second per axis, sped up with the world's boost.
class RotateProxy : public engine::Component {
public:
    void Update(float dt) override;

    engine::Vec3 speed;
};

}  // namespace city
