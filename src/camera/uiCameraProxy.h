#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace camera {

// Keeps a user-interface camera's field of view equal to the main camera's.
class uiCameraProxy : public engine::Component {
public:
    engine::Camera* uiCamera = nullptr;

    void Awake() override;
    void Update(float dt) override;
};

}  // namespace camera
