#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "framework/bus/MsgArgs.h"

namespace engine {
class Node;
}

namespace city {

// Remembers where a part belongs (parent and local pose) so it can be put back after capture.
class ItemResetProxy : public engine::Component {
public:
    ~ItemResetProxy() override;
    void Awake() override;

    void Remember();
    void Reset(bool changePos);
    void ClearData();

    engine::Node* oriParent = nullptr;
    engine::Vec3 oriLocalPos;
    engine::Vec3 oriLocalEuler;
    engine::Vec3 oriScale{1, 1, 1};

private:
    void OnResetAllItem(const framework::MsgArgs& args);
    bool registered_ = false;
};

}  // namespace city
