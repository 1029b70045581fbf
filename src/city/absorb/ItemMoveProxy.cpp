/*
 * Runs a prop's trip as three steps per frame, capture, scroll and reveal, which share a few
 * flags. SetData arms the prop, and RefreshState supplies the tornado's level, reach and position;
 * until then preOn is false and nothing is captured. Once rigidOn is set, an ordinary prop stops
 * scrolling, while one with "BigHouse" in its name moves on. ClearData ends the trip.
 */
#include "city/absorb/ItemMoveProxy.h"

#include <cmath>

#include "city/absorb/ItemEffectProxy.h"
#include "city/absorb/ItemMoveMgr.h"
#include "city/layout/CityUtil.h"
#include "city/layout/ItemProxy.h"
#include "city/view/TornadoView.h"
#include "economy/FloorInfo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"

namespace city {

ItemMoveProxy::~ItemMoveProxy() = default;

void ItemMoveProxy::Awake() {
    itemProxy = node().GetComponentInChildren<ItemProxy>(true);
    m_itemEffects = node().GetComponentsInChildren<ItemEffectProxy>(false);
    meshRenderers.clear();
    for (engine::MeshRenderer* renderer : node().GetComponentsInChildren<engine::MeshRenderer>(false)) {
        // Renderers that are off at this point are left out, so Reveal never turns them on.
        if (renderer->Enabled()) meshRenderers.push_back(renderer);
    }
    const float far = ItemMoveMgr::Instance().CameraFar;
    engine::Vec3 camera;
    // Stored as a world x, not a distance: a camera at x = -10 with a far value of 60 gives 50. It
    // is fixed here and does not follow the camera.
    CameraFar = MainCameraPosition(camera) ? camera.x + far : far;
}

void ItemMoveProxy::SetData(int level, bool houseMove) {
    rigidOn = false;
    preOn = false;
    showMesh = false;
    isMoveHouseZ = false;
    isMove = true;
    itemLevel = level;
    // This is a copy, so a later change in the manager does not reach moveSpeed by itself.
    moveSpeed = ItemMoveMgr::Instance().MoveSpeed;
    keepMove = NameHas(node().Name(), "BigHouse");
    if (itemProxy) itemProxy->SetData();
    tween.Kill();
    if (houseMove && keepMove) {
        engine::Vec3 local = node().LocalPosition();
        PosZ = local.z;
        const bool positive = local.z > 0;
        // Starts the house farther out on its own side and sends it back: z = 12 with an offset of
        // 20 starts at 32 and moves towards negative z. A z of 0 counts as the negative side.
        local.z += positive ? houseOffest : -houseOffest;
        node().SetLocalPosition(local);
        moveHouseDir = {0, 0, positive ? -1.0f : 1.0f};
        isMoveHouseZ = true;
    }
}

// Takes a snapshot, so reach is measured to where the tornado was at the last refresh. A null view
// keeps the previous snapshot.
void ItemMoveProxy::RefreshState(const TornadoView* tornadoView) {
    if (!tornadoView) return;
    preOn = tornadoView->level >= itemLevel;
    effectDistance = static_cast<float>(tornadoView->effectDistance);
    tornadoPos = tornadoView->node().Position();
}

bool ItemMoveProxy::InReach() const { return engine::Vec3::Distance(node().Position(), tornadoPos) < effectDistance; }

bool ItemMoveProxy::CanRigidOn() const { return !rigidOn && preOn && InReach(); }

void ItemMoveProxy::Update(float dt) {
    Capture();
    Scroll(dt);
    Reveal();
}

void ItemMoveProxy::Capture() {
    if (!preOn || rigidOn || !InReach()) return;
    rigidOn = true;
    float mul = 1;
    if (const economy::FloorInfo* floor = CurrentWorldFloor(itemLevel)) {
        // A floor at level 5 gives 1.5; without a floor the factor stays 1.
        mul = 1 + SPEED_MUL_PER_LEVEL * static_cast<float>(floor->Level());
    }
    for (ItemEffectProxy* effect : m_itemEffects) {
        // Set before SetRigidbody, which may hand the part to the tornado at once.
        effect->absorbSpeedMul = mul;
        effect->SetRigidbody(true);
    }
}

void ItemMoveProxy::Scroll(float dt) {
    if (!isMove || (rigidOn && !keepMove)) return;
    engine::Vec3 position = node().Position();
    position.x -= moveSpeed * dt;
    node().SetPosition(position);
    if (position.x < RECYCLE_X) {
        ClearData();
        framework::Send::SendMsg(framework::SendType::RemoveItem, this);
        // The prop may already be back in the pool, so it must not be moved further.
        return;
    }
    if (isMoveHouseZ) {
        // The sideways slide runs at half the scroll speed and ends less than one unit from PosZ,
        // without snapping to it.
        node().SetLocalPosition(node().LocalPosition() + moveHouseDir * (moveSpeed * dt * 0.5f));
        if (std::fabs(PosZ - node().LocalPosition().z) < 1) isMoveHouseZ = false;
    }
}

void ItemMoveProxy::Reveal() {
    if (rigidOn || showMesh || node().Position().x >= CameraFar) return;
    for (engine::MeshRenderer* renderer : meshRenderers) renderer->SetEnabled(true);
    showMesh = true;
}

void ItemMoveProxy::ClearData() {
    rigidOn = false;
    preOn = false;
    isMove = false;
    isMoveHouseZ = false;
    tween.Kill();
    // An inactive prop is not recycled, so a repeated call does not return it twice.
    if (node().ActiveInHierarchy()) framework::ObjectPool::Instance().Recycle(&node());
}

}  // namespace city
