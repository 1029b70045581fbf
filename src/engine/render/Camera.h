#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// How the scene is seen from its node: the renderer looks along the node's forward (+z) from the
// first enabled camera with the lowest depth.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    // Shown where nothing is drawn when the sky is off.
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    bool drawSky = true;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in scene units
    float depth = 0;
};

}  // namespace engine
