/*
 * Supplies the sphere's radius to the collider system: it is read from templates or set by code,
 * and handed over through Geometry.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/template/ComponentRegistry.h"

namespace engine {

void SphereCollider::Register() {
    auto builder = ComponentRegistry::Instance().Register<SphereCollider>("SphereCollider");
    RegisterCommonFields(builder);
    builder.Field("radius", &SphereCollider::radius_);
}

// The negated test also refuses NaN; zero is accepted. ShapeChanged must follow the assignment, so
// that whatever reads Geometry sees the new radius.
void SphereCollider::SetRadius(float radius) {
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Error("SphereCollider: a radius of " + std::to_string(radius) + " is refused");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Sphere;
    geometry.radius = radius_;
    return geometry;
}

}  // namespace engine
