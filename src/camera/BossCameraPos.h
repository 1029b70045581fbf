#pragma once

#include <string_view>
#include <vector>

#include "camera/CameraPos.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace camera {

// One authored entry of the fight framings: a child of the "BossCameraPos" object carrying the
// fields of one CameraPos. Templates cannot hold a list of records, so each record is a node.
class CameraPosEntry : public engine::Component {
public:
    int Index = 0;
    engine::Vec3 BossCameraPosition;
    engine::Vec3 FightCameraPosition;
    engine::Vec3 BossCameraRotato;
    engine::Vec3 FightCameraRotato;
    float Scale = 0;
    engine::Vec3 TornadoPosition;

    CameraPos ToRecord() const;
};

// The fight framings by number of unlocked floors, on the scene object "BossCameraPos". Every
// lookup takes the first entry whose Index matches; a count without an entry answers the
// neutral pose (zero vectors, scale 0, rotations fightView).
class BossCameraPos : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "BossCameraPos";
    static constexpr engine::Vec3 fightView{0, 30, -30};

    // Filled at Awake from the CameraPosEntry components of the direct children, in order;
    // entries added by code later are kept as they are.
    std::vector<CameraPos> CameraPosList;

    engine::Vec3 GetCameraPos(int floors) const;
    engine::Vec3 GetFightCameraPos(int floors) const;
    engine::Vec3 GetBossCameraRotato(int floors) const;
    engine::Vec3 GetFightCameraRotato(int floors) const;
    engine::Vec3 GetTornadoPos(int floors) const;
    float GetTornadoScale(int floors) const;

    // The object named "BossCameraPos" in the active scene with this component, or nullptr.
    static BossCameraPos* FindInScene();

    void Awake() override;

private:
    const CameraPos* Find(int floors) const;
};

}  // namespace camera
