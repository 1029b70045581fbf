/*
 * Supplies the box shape to the shared collider code: the size is bound to a template field,
 * checked when set, and copied into a geometry description on request.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/template/ComponentRegistry.h"

namespace engine {

void BoxCollider::Register() {
    auto builder = ComponentRegistry::Instance().Register<BoxCollider>("BoxCollider");
    RegisterCommonFields(builder);
    builder.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(Vec3 size) {
    // Zero edges are allowed. NaN already fails the >= tests; the isfinite calls are there for
    // infinity.
    const bool valid = size.x >= 0 && size.y >= 0 && size.z >= 0 && std::isfinite(size.x) && std::isfinite(size.y) &&
                       std::isfinite(size.z);
    if (!valid) {
        Log::Error("BoxCollider: a size with a negative or non-finite edge is refused");
        return;
    }
    size_ = size;
    ShapeChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Box;
    geometry.size = size_;
    return geometry;
}

}  // namespace engine
