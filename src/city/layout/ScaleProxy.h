#pragma once

#include "engine/scene/Component.h"

namespace city {

// Pops its node in when enabled: from 0 up to `scale` and back to 1 after `delayTime`.
class ScaleProxy : public engine::Component {
public:
    void OnEnable() override;
    void Update(float dt) override;

    float scale = 1.2f;
    float delayTime = 1.2f;
    float Time = 1;

private:
    float clock_ = -1;  // seconds since enabled; < 0 when done
};

}  // namespace city
