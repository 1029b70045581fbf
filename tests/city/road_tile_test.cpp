#include <gtest/gtest.h>

#include "city/CityFixture.h"
#include "city/absorb/ItemMoveMgr.h"
#include "city/life/RoadMoveProxy.h"
#include "engine/Log.h"
#include "engine/render/MeshRenderer.h"

namespace city::test {
namespace {

using engine::Node;
using engine::Vec3;

using RoadTileTest = CityTest;

// The city's road surfaces are flat colours: a tile authored to scroll its texture has nothing
// to scroll, stays where it is and leaves nothing to put back when the game quits.
TEST_F(RoadTileTest, ATileThatWouldScrollItsTextureStandsStillAndQuitsQuietly) {
    ItemMoveMgr::Instance().MoveSpeed = 10;
    Node* strip = MakeNode("RoadStrip");
    strip->SetLocalPosition({-20, 0, 0});
    strip->AddComponent<engine::MeshRenderer>()->mesh = engine::PrimitiveMesh::Plane;
    strip->AddComponent<RoadMoveProxy>()->MoveMaterial = true;
    Node* tile = MakeNode("Road_0");
    tile->AddComponent<RoadMoveProxy>();
    auto log = engine::Log::Instance().Capture();
    Run(0.5f);
    EXPECT_EQ(strip->LocalPosition(), (Vec3{-20, 0, 0}));
    EXPECT_NEAR(tile->LocalPosition().x, -5, 0.01f) << "a plain tile scrolls by moving";
    SceneNow().SendApplicationQuit();
    EXPECT_EQ(log->Count("Main texture property not found in material!"), 0u);
    EXPECT_TRUE(log->Entries().empty()) << log->Entries().front().message;
}

}  // namespace
}  // namespace city::test
