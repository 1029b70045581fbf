/*
 * Drives props from capture to pooling and checks each stage on the live nodes. A part's
 * SetRigidbody reaches the absorber through the message route, the absorber lists the prop in
 * caughtObject and works on it through its DT_Caught, and the finished prop ends up in the object
 * pool or is just hidden. The second fixture adds a leveled tornado view, so that scrolling props
 * are captured by level and distance rather than by a direct call. The message hub and the pool
 * are shared singletons, and movement only advances when a test calls Run.
 */
#include <gtest/gtest.h>

#include "city/CityFixture.h"
#include "city/absorb/DT_Caught.h"
#include "city/absorb/ItemMoveProxy.h"
#include "city/absorb/ItemResetProxy.h"

namespace city::test {
namespace {

using engine::Node;
using engine::Vec3;

class AbsorbTest : public CityTest {
protected:
    // The base SetUp goes first because it registers the components and initialises the pool. The
    // absorber must exist before the route, which keeps a raw pointer to it.
    void SetUp() override {
        CityTest::SetUp();
        absorber = MakeAbsorber({0, 0, 0});
        route = std::make_unique<AbsorberRoute>(absorber);
        street = MakeNode("Street");
    }

    // A pooled-looking prop ("(Clone)" in its name) whose root is one part of `type`, with
    // `slices` slices on layer 8. Built inactive so every field is set before it wakes up.
    Node* MakeProp(Vec3 at, SceneItemType type = SceneItemType::Common, int slices = 0, int layer = 0) {
        Node* root = MakeNode("Crate(Clone)", street);
        root->SetActive(false);
        root->SetLayer(layer);
        root->SetPosition(at);
        auto* controller = root->AddComponent<ItemProxy>();
        auto* part = root->AddComponent<ItemEffectProxy>();
        part->type = type;
        part->createItemProxy = controller;
        // Each slice gets its own x (0, 1, 2 and so on), so a test can tell whether every slice
        // came back to its own place and not merely to the right parent.
        for (int i = 0; i < slices; ++i) {
            Node* slice = MakeNode("Slice_" + std::to_string(i), root);
            slice->SetLayer(kSliceLayer);
            slice->SetLocalPosition({static_cast<float>(i), 0.5f, 0});
            auto* slicePart = slice->AddComponent<ItemEffectProxy>();
            slicePart->type = SceneItemType::BoxSlice;
            slicePart->parentItemProxy = part;
        }
        root->SetActive(true);
        return root;
    }
    static ItemEffectProxy* Part(Node* n) { return n->GetComponent<ItemEffectProxy>(); }
    static DT_Caught* Caught(Node* n) { return n->GetComponent<DT_Caught>(); }
    // Both halves matter: hidden debris is inactive but has another parent, and a prop put back
    // under its old parent after pooling fails this check too.
    bool InPool(Node* n) const { return !n->ActiveSelf() && n->Parent() == framework::ObjectPool::Instance().GetTrans(); }

    DT_Tornado* absorber = nullptr;
    std::unique_ptr<AbsorberRoute> route;
    Node* street = nullptr;
};

TEST_F(AbsorbTest, APartSpiralsInThenSpinsWithTheFunnelShrinksAndGoesBackToThePool) {
    Node* prop = MakeProp({20, 0, 0});
    // The message is delivered within this call, so the absorber already lists the part before any
    // frame has run.
    Part(prop)->SetRigidbody(true);
    ASSERT_EQ(absorber->caughtObject.size(), 1u);
    DT_Caught* caught = Caught(prop);
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(prop->Parent(), &absorber->node()) << "caught parts move with the tornado";
    EXPECT_EQ(prop->GetComponent<ItemResetProxy>()->oriParent, street);

    // These 20 frames are meant to end in the outer phase: the part has come closer than 19 but is
    // still beyond maxDistance (4), so indraft must not be set yet.
    Run(0.4f);
    const float d = Vec3::Distance(prop->Position(), caught->m_absorbPoint);
    EXPECT_LT(d, 19.0f) << "pulled in along the spiral";
    EXPECT_GT(d, absorber->maxDistance);
    EXPECT_FALSE(caught->indraft);

    // Stepping one frame at a time stops on the frame where the flag flips, before a later phase
    // can change the parent again. The cap of 200 frames (4 seconds) turns a stuck part into a
    // failure instead of an endless loop.
    for (int i = 0; i < 200 && !caught->indraft; ++i) Run(kFrame);
    ASSERT_TRUE(caught->indraft);
    EXPECT_EQ(prop->Parent(), absorber->rotatoTran) << "in the final pull it spins with the funnel";

    for (int i = 0; i < 300 && !caught->isScale; ++i) Run(kFrame);
    ASSERT_TRUE(caught->isScale);
    EXPECT_FALSE(caught->PullEnabled());
    EXPECT_LT(prop->LocalScale().x, 1.01f);

    for (int i = 0; i < 300 && !InPool(prop); ++i) Run(kFrame);
    EXPECT_TRUE(InPool(prop)) << "a shrunk common prop returns to the pool";
    EXPECT_TRUE(absorber->caughtObject.empty());
    EXPECT_FALSE(caught->isScale);
    EXPECT_FALSE(caught->indraft);
    EXPECT_EQ(prop->LocalScale(), (Vec3{1, 1, 1})) << "restored to its authored pose";
}

TEST_F(AbsorbTest, ABoxReturnsToThePoolOnceWhenItsSlicesAreCountedBack) {
    Node* prop = MakeProp({6, 0, 0}, SceneItemType::Box, 3);
    ItemEffectProxy* box = Part(prop);
    EXPECT_EQ(box->sliceCount, 3);
    box->SetRigidbody(true);
    // The peak is sampled after every frame because the list is empty again by the end. With three
    // slices it must reach 1 + 3 = 4.
    int seenMaxCaught = 0;
    for (int i = 0; i < 600 && !InPool(prop); ++i) {
        Run(kFrame);
        seenMaxCaught = std::max(seenMaxCaught, static_cast<int>(absorber->caughtObject.size()));
    }
    ASSERT_TRUE(InPool(prop));
    EXPECT_EQ(seenMaxCaught, 4) << "the box and, once it breaks up, each of its slices";
    EXPECT_TRUE(absorber->caughtObject.empty());
    // The pooled count and the log together show that the box was returned once, not once per
    // slice.
    EXPECT_EQ(framework::ObjectPool::Instance().PooledCount("Crate(Clone)"), 1u);
    EXPECT_FALSE(log->Contains("already in the pool"));
    for (size_t i = 0; i < 3; ++i) {
        Node* slice = box->boxSlices[i];
        EXPECT_EQ(slice->Parent(), prop) << "slices go back into their prop";
        EXPECT_EQ(slice->LocalPosition(), (Vec3{static_cast<float>(i), 0.5f, 0}));
    }

    // Handed out again, the box is whole and can be taken in again.
    prop->SetActive(true);
    prop->SetParent(street);
    // The two calls above only undo the pooling by hand; after SetData the slices must be visible
    // and the count of returned slices back at 0, ready for another round of three.
    prop->GetComponent<ItemProxy>()->SetData();
    for (Node* slice : box->boxSlices) EXPECT_TRUE(slice->ActiveSelf()) << "a box without a renderer shows its slices";
    EXPECT_EQ(box->sliceResetCount, 0);
}

TEST_F(AbsorbTest, HouseDebrisIsOnlyHiddenAfterShrinking) {
    Node* debris = MakeProp({3, 0, 0}, SceneItemType::Common, 0, kHouseDebrisLayer);
    // With its link to the controller cleared, the part ends up merely inactive, under a parent
    // other than the pool's node.
    Part(debris)->createItemProxy = nullptr;
    Part(debris)->SetRigidbody(true);
    for (int i = 0; i < 600 && debris->ActiveSelf(); ++i) Run(kFrame);
    EXPECT_FALSE(debris->ActiveSelf());
    EXPECT_NE(debris->Parent(), framework::ObjectPool::Instance().GetTrans()) << "not put back, not pooled";
}

TEST_F(AbsorbTest, APartThatIsNotActiveIsNotHandedToTheAbsorber) {
    Node* prop = MakeProp({3, 0, 0});
    // Switching off the parent leaves the prop's own active flag set, so this covers activity in
    // the hierarchy. The part still records RigidbodyOn although the absorber never hears of it.
    street->SetActive(false);
    Part(prop)->SetRigidbody(true);
    EXPECT_TRUE(absorber->caughtObject.empty());
    EXPECT_TRUE(Part(prop)->RigidbodyOn);
}

TEST_F(AbsorbTest, ResetAllItemEmptiesTheAbsorberAndPoolsEveryProp) {
    Node* a = MakeProp({10, 0, 0});
    Node* b = MakeProp({12, 0, 4}, SceneItemType::Box, 2);
    Run(kFrame);  // the absorber starts and listens
    Part(a)->SetRigidbody(true);
    Part(b)->SetRigidbody(true);
    Run(0.1f);
    // Two entries, not four: after 0.1 seconds the box is still whole, so its two slices are not
    // listed separately.
    ASSERT_EQ(absorber->caughtObject.size(), 2u);
    framework::Send::SendMsg(framework::SendType::ResetAllItem);
    EXPECT_TRUE(absorber->caughtObject.empty());
    // Pooled (their reset memory then puts them back under their old parent, still inactive).
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    // Counted through the pool because InPool would fail here, the props no longer being children
    // of the pool's node.
    EXPECT_EQ(framework::ObjectPool::Instance().PooledCount("Crate(Clone)"), 2u);
    Run(1.0f);
    EXPECT_TRUE(absorber->caughtObject.empty()) << "nothing comes back by itself";
}

TEST_F(AbsorbTest, AScenePlacedPropIsNeverPooledByItsController) {
    Node* prop = MakeProp({10, 0, 0});
    // Dropping "(Clone)" from the name is the only difference from the pooled props of the other
    // tests.
    prop->SetName("Kiosk");
    prop->GetComponent<ItemProxy>()->ClearData();
    EXPECT_TRUE(prop->ActiveSelf());
    EXPECT_EQ(prop->Parent(), street);
}

TEST_F(AbsorbTest, BossClearingTakesPropsBehindTheTornadoAndThoseWithinItsRadius) {
    struct Case {
        Vec3 at;
        int layer;
        bool cleared;
    };
    const Vec3 boss{30, 0, 0};
    // Worked distances from the boss at x 30: the second prop is 4 away and the third 10, against
    // a radius of 5. The debris at z 20 and z -20 are both about 63 away, so only the sign of z
    // separates them, while the last one is about 110 away and fails on distance.
    const Case cases[] = {
        {{-1, 0, 50}, 0, true},                  // left of the tornado: always
        {{34, 0, 0}, 0, true},                   // within the radius 5
        {{40, 0, 0}, 0, false},                  // outside it
        {{90, 0, 20}, kHouseDebrisLayer, true},  // debris: within 100, z above 0
        {{90, 0, -20}, kHouseDebrisLayer, false},
        {{140, 0, 5}, kHouseDebrisLayer, false},
    };
    for (const Case& c : cases) {
        Node* prop = MakeProp(c.at, SceneItemType::Common, 0, c.layer);
        // The final 0 is the tornado's x. It clears the first prop at x -1 although that is almost
        // 59 from the boss.
        EXPECT_EQ(prop->GetComponent<ItemProxy>()->IsBossCleared(boss, 5, 0), c.cleared)
            << c.at.x << "," << c.at.z << " layer " << c.layer;
    }
    // About 3.2 and 30 from the boss, on either side of the radius of 5 sent with the message.
    Node* near = MakeProp({33, 0, 1});
    Node* far = MakeProp({60, 0, 1});
    framework::Send::SendMsg(framework::SendType::BossClearItem, boss, 5.0f);
    EXPECT_TRUE(InPool(near));
    EXPECT_FALSE(InPool(far));
}

class CaptureTest : public AbsorbTest {
protected:
    // A layout prop of `level` at x, scrolling at 10 units per second towards a level-3
    // tornado at the origin (reach 15).
    ItemMoveProxy* MakeLayoutProp(const std::string& name, float x, int level) {
        Node* prop = MakeProp({x, 0, 0});
        prop->SetName(name);
        auto* move = prop->AddComponent<ItemMoveProxy>();
        move->SetData(level, false);
        move->moveSpeed = 10;
        move->RefreshState(view);
        return move;
    }
    // The view sits on the absorber's parent group and must be set up before MakeLayoutProp hands
    // it to a prop.
    void SetUp() override {
        AbsorbTest::SetUp();
        Node* group = absorber->node().Parent();
        view = group->AddComponent<TornadoView>();
        view->SetData(3);
    }
    TornadoView* view = nullptr;
};

TEST_F(CaptureTest, TheTornadoTakesOnlyPropsOfItsLevelOrBelowWithinItsReach) {
    EXPECT_EQ(view->effectDistance, 15);
    ItemMoveProxy* tooBig = MakeLayoutProp("Big(Clone)", 0, 4);
    ItemMoveProxy* farAway = MakeLayoutProp("Far(Clone)", 30, 3);
    ItemMoveProxy* close = MakeLayoutProp("Close(Clone)", 10, 2);
    EXPECT_FALSE(tooBig->CanRigidOn()) << "level 4 is too big for a level-3 tornado, even at distance 0";
    EXPECT_FALSE(farAway->CanRigidOn());
    EXPECT_TRUE(close->CanRigidOn());

    Run(kFrame);
    EXPECT_FALSE(tooBig->rigidOn);
    EXPECT_FALSE(farAway->rigidOn);
    EXPECT_TRUE(close->rigidOn);
    const float farX = farAway->node().Position().x;
    EXPECT_LT(farX, 30.0f) << "scrolls towards the tornado";

    // After one frame the far prop is at 29.8. Another 1.6 seconds at 10 units per second bring it
    // to about 13.8, inside the reach of 15.
    Run(1.6f);
    EXPECT_TRUE(farAway->rigidOn) << "taken once it scrolled into reach";
    EXPECT_FALSE(tooBig->rigidOn);
}

TEST_F(CaptureTest, ATakenBigHouseKeepsScrollingAndPropsPastTheEndAreRecycled) {
    ItemMoveProxy* house = MakeLayoutProp("BigHouse_1(Clone)", 5, 3);
    ItemMoveProxy* small = MakeLayoutProp("Crate(Clone)", 5, 1);
    // Level 9 keeps the tornado from taking this one, so only scrolling past the end can remove
    // it.
    ItemMoveProxy* gone = MakeLayoutProp("Gone(Clone)", -79.9f, 9);
    int removed = 0;
    struct Counter {
        int* n;
        void On(const framework::MsgArgs&) { ++*n; }
    } counter{&removed};
    framework::Send::RegisterMsg(framework::SendType::RemoveItem, framework::Handler(&counter, &Counter::On));
    Run(0.5f);
    EXPECT_TRUE(house->rigidOn);
    EXPECT_TRUE(house->keepMove);
    // Half a second at speed 10 covers the 5 units to the origin, so a house that stopped when
    // taken would still be near 5.
    EXPECT_LT(house->node().Position().x, 0.5f);
    EXPECT_TRUE(small->rigidOn);
    EXPECT_TRUE(InPool(&gone->node()));
    EXPECT_EQ(removed, 1);
    // The counter lives on this stack frame, so its handler has to go before the test returns. The
    // checks above are EXPECTs, which do not return early and skip this.
    framework::Send::UnregisterAllOf(&counter);
}

}  // namespace
}  // namespace city::test
