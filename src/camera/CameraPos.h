#pragma once

#include "engine/math/Vec3.h"

namespace camera {

// The fight framing for one number of unlocked floors: where the camera root stands and how it
// is turned while a boss (Boss*) or an obstacle (Fight*) is fought, and where the fight tornado
// stands and how large it is.
struct CameraPos {
    int Index = 0;  // unlocked floors of the current world
    engine::Vec3 BossCameraPosition;
    engine::Vec3 FightCameraPosition;
    engine::Vec3 BossCameraRotato;
    engine::Vec3 FightCameraRotato;
    float Scale = 0;
    engine::Vec3 TornadoPosition;
};

}  // namespace camera
