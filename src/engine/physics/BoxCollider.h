#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An axis-aligned box (in the node's frame) of edge lengths `size` around `center`.
// Template field: "size".
class BoxCollider : public Collider {
public:
    static void Register();

    Vec3 Size() const { return size_; }
    // A negative or non-finite edge is logged and refused.
    void SetSize(Vec3 size);
    ColliderGeometry Geometry() const override;

private:
    Vec3 size_ = Vec3::One();
};

}  // namespace engine
