#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "framework/bus/MsgArgs.h"

namespace engine {
class MeshRenderer;
class Node;
}

namespace city {

// A road tile that scrolls with the city and jumps forward by a whole strip once it has left
// the far end, so a few tiles make an endless road.
class RoadMoveProxy : public engine::Component {
public:
    ~RoadMoveProxy() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate(float dt) override;
    void OnApplicationQuit() override;

    engine::Vec3 orinalLocalPos;
    engine::Vec3 dir{-1, 0, 0};
    float borderX = -506.7f;
    float OffestX = 1520.1f;
    float value = 0;
    float speedMul = 0;
    float moveSpeed = 0;
    bool MoveMaterial = false;
    // The material's main texture scale along x (the engine's flat materials have none: 0).
    float textureScaleX = 0;
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::Node* firstRoadGo = nullptr;

private:
    void OnWorldChangeOver(const framework::MsgArgs& args);
    void OnMoveSpeedChange(const framework::MsgArgs& args);
    bool registered_ = false;
};

}  // namespace city
