#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// The sky gradient, its clouds, the fog and the ambient light of the scene. The first enabled one
// counts; a scene without one gets these defaults.
class SkyMaterial : public Component {
public:
    Color topColor{0.33f, 0.62f, 0.93f, 1};
    Color horizonColor{0.78f, 0.90f, 0.98f, 1};
    Color bottomColor{0.60f, 0.70f, 0.78f, 1};
    // Soft clouds above the horizon: cover is the share of the upper sky they hide (0 is a clear
    // sky, which looks the same however it is turned); the colour's alpha is their opacity.
    float cloudCover = 0;
    Color cloudColor{1, 1, 1, 0.85f};
    // Degrees the sky is turned about the world's up axis, clouds and all.
    float rotation = 0;
    bool fog = true;
    Color fogColor{0.78f, 0.90f, 0.98f, 1};
    float fogStart = 40;  // distances from the camera, scene units
    float fogEnd = 160;
    Color ambient{0.45f, 0.47f, 0.55f, 1};
    // The name of the material shown, so whoever turns a material finds the skies that show it;
    // empty for a look set up by hand.
    std::string material;
};

}  // namespace engine
