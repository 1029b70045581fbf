#pragma once

#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace city {

enum class RotatoType : int { Red = 0, Green = 1, Blue = 2, Y = 3 };

// A display model turning on a stand; `Name` is the text key of its display name.
class NameProxy : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;

    std::string Name;
    engine::Vec3 angle;
    float speed = -15;
    RotatoType rotatoType = RotatoType::Y;
};

}  // namespace city
