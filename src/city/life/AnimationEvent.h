#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace city {

// Receives the events authored animations fire at their marked frames.
class AnimationEvent : public engine::Component {
public:
    void Awake() override;

    void OnAnimFinish();
    void SuperRandomAnim() {}
    void PirateRandomAnim() {}
    void NinjaRandomAnim() {}

    int Times = 0;
    float offset = 0;
    engine::Vec3 sitPos;
    engine::Vec3 dancePos;

private:
    int listener_ = 0;
};

}  // namespace city
