#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`. Template field: "radius".
class SphereCollider : public Collider {
public:
    static void Register();

    float Radius() const { return radius_; }
    // A negative or non-finite radius is logged and refused.
    void SetRadius(float radius);
    ColliderGeometry Geometry() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
