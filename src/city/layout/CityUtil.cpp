/*
 * Answers questions about the current world's floors and boost, and finds the camera the scene is
 * seen through. The camera search walks the active scene's roots depth first and keeps the best
 * candidate so far in one pointer passed down the recursion.
 */
#include "city/layout/CityUtil.h"

#include "economy/FloorInfo.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace city {

int FloorKeyOffsetOf(int worldID) {
    // The second mod keeps the theme within 0..2 for IDs below FIRST_WORLD_ID as well: one below
    // gives -1, then 2, so the offset is 20.
    const int theme = ((worldID - economy::WorldInfo::FIRST_WORLD_ID) % 3 + 3) % 3;
    return 10 * theme;
}

economy::FloorInfo* CurrentWorldFloor(int floorNumber) {
    economy::WorldInfo* world = economy::CurrentWorld();
    if (!world) return nullptr;
    return world->GetFloor(floorNumber + FloorKeyOffsetOf(world->worldID));
}

float CurrentBoost() { return economy::WorldMgr::Exists() ? economy::WorldMgr::Instance().CachedBoost() : 1.0f; }

namespace {

void FindCamera(engine::Node& node, engine::Camera*& best) {
    if (!node.ActiveInHierarchy()) return;
    if (auto* camera = node.GetComponent<engine::Camera>(); camera && camera->Enabled()) {
        // The comparison is strict, so among cameras of equal depth the first one met in the walk
        // wins.
        if (!best || camera->depth < best->depth) best = camera;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) FindCamera(*node.Child(i), best);
}

}  // namespace

engine::Camera* MainCamera() {
    if (!engine::SceneManager::Exists()) return nullptr;
    const engine::Scene& scene = engine::SceneManager::Instance().Active();
    engine::Camera* best = nullptr;
    for (size_t i = 0; i < scene.RootCount(); ++i) FindCamera(*scene.Root(i), best);
    return best;
}

bool MainCameraPosition(engine::Vec3& out) {
    engine::Camera* camera = MainCamera();
    if (!camera) return false;
    out = camera->node().Position();
    return true;
}

}  // namespace city
