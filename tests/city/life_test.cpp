/*
 * Checks the street life around the tornado: people who walk, flee or freeze, and road tiles that
 * scroll and wrap. A person's flee distance follows the number of floors bought and is refreshed
 * by the floor unlock message, while a tile takes its speed from the shared ItemMoveMgr and
 * returns to its start on the world change message.
 */
#include <gtest/gtest.h>

#include "city/CityFixture.h"
#include "city/absorb/ItemMoveMgr.h"
#include "city/life/PeopleProxy.h"
#include "city/life/RoadMoveProxy.h"

namespace city::test {
namespace {

using engine::Node;
using engine::Vec3;

class LifeTest : public CityTest {
protected:
    // A person with one look, at `at`, walking along +z.
    PeopleProxy* MakePerson(Vec3 at, Vec3 tornado) {
        Node* root = MakeNode("People");
        // Kept inactive until the children and the tornado position are in place, so the person
        // wakes up with all of them set.
        root->SetActive(false);
        MakeNode("Look", root);
        MakeNode("BloodPos", root);
        root->SetPosition(at);
        auto* people = root->AddComponent<PeopleProxy>();
        people->tornadoPos = tornado;
        root->SetActive(true);
        return people;
    }
};

TEST_F(LifeTest, PeopleFleeFartherTheMoreFloorsAreBought) {
    // Two units per floor from 1 to 5. Outside that range the second argument, the current
    // distance, comes back unchanged, as with 6 and 0 below.
    const float table[][2] = {{1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 10}};
    for (const auto& [floors, distance] : table) EXPECT_EQ(PeopleProxy::FleeDistanceFor(static_cast<int>(floors), 0), distance);
    EXPECT_EQ(PeopleProxy::FleeDistanceFor(6, 10), 10) << "six and more keep the last value";
    EXPECT_EQ(PeopleProxy::FleeDistanceFor(0, 4), 4);

    BuyFloors(1);
    PeopleProxy* person = MakePerson({0, 0, 0}, {0, 0, 3});
    EXPECT_EQ(person->fleeDis, 2);
    EXPECT_TRUE(person->node().Find("BloodPos")->ActiveSelf()) << "the blood anchor is never a look";
    Run(0.1f);
    EXPECT_FALSE(person->isFlee) << "3 away is safe with one floor";
    BuyFloors(2);
    // Buying floors only changes the data; this message makes the existing person look it up
    // again. The tornado 3 away is now inside the new distance of 4.
    framework::Send::SendMsg(framework::SendType::OnFloorUnlock, 2);
    EXPECT_EQ(person->fleeDis, 4);
    Run(kFrame);
    EXPECT_TRUE(person->isFlee);
    const float z = person->node().Position().z;
    Run(0.5f);
    EXPECT_NEAR(person->node().Position().z - z, 0.5f * 3, 0.05f) << "runs at three times the walking speed";
}

TEST_F(LifeTest, APersonCaughtByTheTornadoStopsAtOnce) {
    PeopleProxy* person = MakePerson({0, 0, 0}, {100, 0, 0});
    Run(0.5f);
    const Vec3 before = person->node().Position();
    EXPECT_GT(before.z, 0.4f) << "walks";
    person->SetCrazy();
    Run(0.5f);
    // Exact equality, since not even one more step is allowed after SetCrazy.
    EXPECT_EQ(person->node().Position(), before);
    EXPECT_TRUE(person->IsCrazy());
    EXPECT_FALSE(person->isFlee);
}

TEST_F(LifeTest, ARoadTileLeavingTheFarEndJumpsForwardByTheWholeStrip) {
    ItemMoveMgr::Instance().MoveSpeed = 10;
    Node* road = MakeNode("Road_0");
    road->SetLocalPosition({-506.6f, 0, 0});
    Node* first = MakeNode("First", road);
    auto* tile = road->AddComponent<RoadMoveProxy>();
    tile->firstRoadGo = first;
    Run(kFrame);
    // One frame at speed 10 moves the tile 0.2, to -506.8, which does not wrap it yet.
    EXPECT_NEAR(road->LocalPosition().x, -506.8f, 0.01f);
    EXPECT_TRUE(first->ActiveSelf());
    Run(kFrame);
    // The second frame adds the strip length on top of the normal step, giving about 1013.1, so
    // the overshoot is kept and no gap opens between tiles.
    EXPECT_NEAR(road->LocalPosition().x, -506.8f + 1520.1f - 0.2f, 0.01f);
    EXPECT_FALSE(first->ActiveSelf()) << "the first tile's start piece is gone once it wraps";
    framework::Send::SendMsg(framework::SendType::WorldChangeOver);
    EXPECT_EQ(road->LocalPosition(), (Vec3{-506.6f, 0, 0}));
}

}  // namespace
}  // namespace city::test
