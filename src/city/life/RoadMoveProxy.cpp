/*
 * Scrolls a road tile along dir and wraps it by OffestX once it passes borderX. Start records the
 * home position and subscribes to the bus; a finished world change puts the tile back home, and a
 * speed change copies the new speed from ItemMoveMgr.
 */
#include "city/life/RoadMoveProxy.h"

#include "city/absorb/ItemMoveMgr.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"

namespace city {

using framework::Handler;
using framework::Send;
using framework::SendType;

RoadMoveProxy::~RoadMoveProxy() {
    if (registered_ && Send::Exists()) {
        Send::UnregisterMsg(SendType::WorldChangeOver, Handler(this, &RoadMoveProxy::OnWorldChangeOver));
        Send::UnregisterMsg(SendType::MoveSpeedChange, Handler(this, &RoadMoveProxy::OnMoveSpeedChange));
    }
}

void RoadMoveProxy::Start() {
    orinalLocalPos = node().LocalPosition();
    Send::RegisterMsg(SendType::WorldChangeOver, Handler(this, &RoadMoveProxy::OnWorldChangeOver));
    Send::RegisterMsg(SendType::MoveSpeedChange, Handler(this, &RoadMoveProxy::OnMoveSpeedChange));
    registered_ = true;
    // Read once here because MoveSpeedChange reports only later changes.
    moveSpeed = ItemMoveMgr::Instance().MoveSpeed;
}

void RoadMoveProxy::OnEnable() {
    if (firstRoadGo) firstRoadGo->SetActive(true);
}

void RoadMoveProxy::LateUpdate(float dt) {
    if (MoveMaterial) return;
    engine::Vec3 local = node().LocalPosition();
    if (local.x < borderX) {
        // Adding the offset keeps the overshoot, so gaps between tiles don't drift: x = -507
        // becomes 1013.1 before this frame's step.
        local.x += OffestX;
        if (firstRoadGo) firstRoadGo->SetActive(false);
    }
    node().SetLocalPosition(local + dir * (moveSpeed * dt));
}

void RoadMoveProxy::OnWorldChangeOver(const framework::MsgArgs&) { node().SetLocalPosition(orinalLocalPos); }

void RoadMoveProxy::OnMoveSpeedChange(const framework::MsgArgs&) { moveSpeed = ItemMoveMgr::Instance().MoveSpeed; }

}  // namespace city
