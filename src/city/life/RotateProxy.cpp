/*
 * Adds speed, scaled by frame time and current boost, to the node's local angles.
 */
#include "city/life/RotateProxy.h"

#include "city/layout/CityUtil.h"
#include "engine/scene/Node.h"

namespace city {

void RotateProxy::Update(float dt) {
    node().SetLocalEulerAngles(node().LocalEulerAngles() + speed * (dt * CurrentBoost()));
}

}  // namespace city
