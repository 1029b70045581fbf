#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

// A sprite from an atlas shown in the world at its node, facing the camera.
class SpriteRenderer : public Component {
public:
    std::string atlas;   // asset path of the atlas, "Atlas/Common"
    std::string sprite;  // the sprite's name inside it
    Color color = Color::White();
    Vec2 size{1, 1};     // scene units
};

}  // namespace engine
