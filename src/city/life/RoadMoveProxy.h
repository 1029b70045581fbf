#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "framework/bus/MsgArgs.h"

namespace engine {
class Node;
}

namespace city {

// A road tile that scrolls with the city and jumps forward by a whole strip once it has left
// the far end, so a few tiles make an endless road.
//
// A tile may be authored to scroll its surface's texture instead (`MoveMaterial`). The city's
// road surfaces are flat colours with no texture, so such a tile has nothing to scroll: it stays
// where it is and leaves nothing to put back when the game quits.
class RoadMoveProxy : public engine::Component {
public:
    ~RoadMoveProxy() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate(float dt) override;

    engine::Vec3 orinalLocalPos;
    engine::Vec3 dir{-1, 0, 0};
    float borderX = -506.7f;
    float OffestX = 1520.1f;
    float moveSpeed = 0;
    bool MoveMaterial = false;
    // Read from templates that still name the texture's scale; nothing scrolls by it.
    float textureScaleX = 0;
    engine::Node* firstRoadGo = nullptr;

private:
    void OnWorldChangeOver(const framework::MsgArgs& args);
    void OnMoveSpeedChange(const framework::MsgArgs& args);
    bool registered_ = false;
};

}  // namespace city
