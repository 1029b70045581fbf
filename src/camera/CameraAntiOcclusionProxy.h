#pragma once

#include "engine/scene/Component.h"

namespace camera {

// On a trigger volume of the camera rig: whatever enters it stops being drawn until it leaves,
// so nothing stands between the camera and the tornado.
class CameraAntiOcclusionProxy : public engine::Component {
public:
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
};

}  // namespace camera
