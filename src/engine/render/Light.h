#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// The sun: a directional light shining along its node's forward (+z). The first enabled one lights
// the scene; without one the renderer uses a sun from above and behind the camera's left.
class Light : public Component {
public:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
};

}  // namespace engine
