#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace city {

// A decoration spinning at `speed` degrees per second per axis, sped up with the world's boost.
class ItemRotatoProxy : public engine::Component {
public:
    void Start() override;
    void OnEnable() override;
    void Update(float dt) override;

    engine::Vec3 speed;
    engine::Vec3 angle;

private:
    bool started_ = false;
};

}  // namespace city
