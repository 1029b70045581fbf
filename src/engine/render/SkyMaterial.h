#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// The sky gradient, the fog and the ambient light of the scene. The first enabled one counts; a
// scene without one gets these defaults.
class SkyMaterial : public Component {
public:
    Color topColor{0.33f, 0.62f, 0.93f, 1};
    Color horizonColor{0.78f, 0.90f, 0.98f, 1};
    Color bottomColor{0.60f, 0.70f, 0.78f, 1};
    bool fog = true;
    Color fogColor{0.78f, 0.90f, 0.98f, 1};
    float fogStart = 40;  // distances from the camera, scene units
    float fogEnd = 160;
    Color ambient{0.45f, 0.47f, 0.55f, 1};
};

}  // namespace engine
