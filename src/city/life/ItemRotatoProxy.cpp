/*
 * Spins a node through its local Euler angles and, on each enable after Start, puts back the pose
 * Start recorded.
 */
#include "city/life/ItemRotatoProxy.h"

#include "city/layout/CityUtil.h"
#include "engine/scene/Node.h"

namespace city {

void ItemRotatoProxy::Start() {
    angle = node().LocalEulerAngles();
    started_ = true;
}

void ItemRotatoProxy::OnEnable() {
    // Before Start, angle does not hold the authored pose yet.
    if (started_) node().SetLocalEulerAngles(angle);
}

void ItemRotatoProxy::Update(float dt) {
    node().SetLocalEulerAngles(node().LocalEulerAngles() + speed * (dt * CurrentBoost()));
}

}  // namespace city
