/*
 * Exercises the physics world through scene nodes: motion, forces, trigger events, queries, and
 * refusal of bad settings. Helpers create nodes with bodies and colliders, and most tests then
 * advance the world directly in fixed steps, so distances follow from step count and speed. Bodies
 * write their results back to their nodes, where the tests read them. Trigger tests let journals
 * on both nodes record the events. Work on the world can wait: objects set up on nodes are built
 * at a later step or query.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/BuiltInComponents.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"

using namespace engine;

namespace {

constexpr float kDt = Time::kFixedDeltaTime;

// Writes "Enter other", "Stay other", "Exit other" for every trigger event of its node.
class TriggerJournal : public Component {
public:
    std::vector<std::string> lines;
    void OnTriggerEnter(Node& other) override { lines.push_back("Enter " + other.Name()); }
    void OnTriggerStay(Node& other) override { lines.push_back("Stay " + other.Name()); }
    void OnTriggerExit(Node& other) override { lines.push_back("Exit " + other.Name()); }
};

class PhysicsTest : public test::FreshEngineTest {
protected:
    PhysicsWorld& World() { return PhysicsWorld::Instance(); }
    // Steps the world without a frame loop: 50 steps of 0.02 s make one second.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) World().Step(kDt);
    }
    Node* Make(const std::string& name, Vec3 position) {
        Node* node = scene.CreateNode(name);
        node->SetPosition(position);
        return node;
    }
    // Gravity is off unless asked for, so a body keeps the velocity a test gives it.
    Rigidbody* Dynamic(Node* node, bool gravity = false) {
        auto* body = node->AddComponent<Rigidbody>();
        body->SetUseGravity(gravity);
        return body;
    }
    SphereCollider* Sphere(Node* node, float radius, bool trigger = false) {
        auto* collider = node->AddComponent<SphereCollider>();
        collider->SetRadius(radius);
        collider->SetTrigger(trigger);
        return collider;
    }
    BoxCollider* Box(Node* node, Vec3 size, bool trigger = false) {
        auto* collider = node->AddComponent<BoxCollider>();
        collider->SetSize(size);
        collider->SetTrigger(trigger);
        return collider;
    }
    Scene scene;
};

// ---- motion ----

TEST_F(PhysicsTest, TheFrameLoopStepsABodyThatFallsByTheIntegratedDistance) {
    Node* ball = Make("ball", {0, 10, 0});
    Dynamic(ball, true);
    Sphere(ball, 0.5f);
    FrameLoop loop(scene);
    // Ties the physics world to this loop; without it the frames below would not be what moves the
    // ball.
    PhysicsWorld::DriveFrom(loop);
    for (int frame = 0; frame < 10; ++frame) loop.Step(0.1f);  // 50 fixed steps

    // Semi-implicit Euler: after n steps the drop is g·dt²·n(n+1)/2 (5.003 for one second).
    const int n = 50;
    // The exact formula g·t²/2 would give 4.905, almost 0.1 less than the stepped sum, so the
    // tolerance of 0.01 tells the two apart.
    const float expected = 9.81f * kDt * kDt * n * (n + 1) / 2;
    EXPECT_NEAR(10 - ball->Position().y, expected, 0.01f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().y, -9.81f * n * kDt, 0.01f);
}

TEST_F(PhysicsTest, ABodyMovesAtItsVelocityAndFollowsItsNodeWhenCodeMovesIt) {
    Node* node = Make("body", {0, 0, 0});
    Rigidbody* body = Dynamic(node);
    Box(node, {1, 1, 1});
    body->SetVelocity({2, 0, -1});
    Steps(50);
    EXPECT_NEAR(node->Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(node->Position().z, -1.0f, 1e-3f);

    node->SetPosition({10, 5, 0});  // moved by game code: the body jumps, its velocity stays
    // Half a second at 2 units per second: 10 + 1 = 11.
    Steps(25);
    EXPECT_NEAR(node->Position().x, 11.0f, 1e-3f);
    EXPECT_NEAR(node->Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);

    body->SetDrag(5);  // a step divides the velocity by 1 + dt × drag
    Steps(1);
    // 1 + 0.02 × 5 = 1.1, so the speed drops from 2 to about 1.82.
    EXPECT_NEAR(body->Velocity().x, 2.0f / (1 + kDt * 5), 1e-4f);
}

// Fragments leave and join the world every frame, and a node that joins takes the place a node
// that left gave up: nothing of the one that left may carry over.
TEST_F(PhysicsTest, ANodeThatJoinsAfterAnotherLeftMovesOnItsOwn) {
    Node* leaving = Make("leaving", {0, 0, 0});
    Dynamic(leaving)->SetVelocity({5, 0, 0});
    Box(leaving, {1, 1, 1});
    // A tenth of a second at speed 5 parks the node at x = 0.5.
    Steps(5);
    // Leaves before the next node is made, so that its place is free to be taken over.
    leaving->SetActive(false);
    Node* joining = Make("joining", {0, 10, 0});
    Rigidbody* body = Dynamic(joining);
    Sphere(joining, 0.5f);
    body->SetVelocity({0, 0, 3});
    Steps(50);
    // Any leftover of the old velocity would show here as movement along x.
    EXPECT_NEAR(joining->Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(joining->Position().z, 3.0f, 1e-3f);
    const Vec3 parked = leaving->Position();
    EXPECT_NEAR(parked.x, 0.5f, 1e-3f);
    leaving->SetActive(true);  // comes back with the velocity it left with
    Steps(50);
    EXPECT_NEAR(leaving->Position().x, parked.x + 5.0f, 1e-3f);
    EXPECT_NEAR(joining->Position().z, 6.0f, 1e-3f);
}

TEST_F(PhysicsTest, AColliderOnAChildMovesWithTheBodyWithoutPushingIt) {
    Node* node = Make("body", {0, 0, 0});
    Rigidbody* body = Dynamic(node);
    Box(node, {1, 1, 1});
    Node* arm = scene.CreateNode("arm", node);
    // The child's box overlaps its parent's by half. As separate bodies the two would push each
    // other apart.
    arm->SetLocalPosition({0.5f, 0, 0});
    Box(arm, {1, 1, 1});
    body->SetVelocity({1, 0, 0});
    Steps(50);
    EXPECT_NEAR(node->Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(node->Position().y, 0.0f, 1e-4f);
    // The body is now at x = 1 and the arm at 1.5. The sphere covers 1.8 to 2.0, past the body's
    // own box, which ends at 1.5. The query names the node that holds the collider, not the one
    // with the body.
    EXPECT_EQ(World().OverlapSphere({1.9f, 0, 0}, 0.1f), std::vector<Node*>{arm});
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of 10 units on a body of mass 2
    };
    // With a step of 0.02 the expected speeds are 0.1, 0.2, 5 and 10. Force and Impulse divide by
    // the mass, the other two ignore it; Force and Acceleration are scaled by the step.
    const Case cases[] = {
        {ForceMode::Force, 10 / 2.0f * kDt},
        {ForceMode::Acceleration, 10 * kDt},
        {ForceMode::Impulse, 10 / 2.0f},
        {ForceMode::VelocityChange, 10},
    };
    // A force added before the first step must not get lost while the body has yet to be built.
    for (const bool beforeFirstStep : {true, false}) {
        for (const Case& c : cases) {
            Node* node = Make("body", {0, 0, 0});
            Rigidbody* body = Dynamic(node);
            body->SetMass(2);
            Box(node, {1, 1, 1});
            if (!beforeFirstStep) Steps(1);
            body->AddForce({10, 0, 0}, c.mode);
            Steps(1);
            EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f)
                << "mode " << static_cast<int>(c.mode) << (beforeFirstStep ? " before" : " after") << " the first step";
            // The next body starts at the same spot and would otherwise collide with this one.
            scene.DestroyImmediate(node);
        }
    }
}

TEST_F(PhysicsTest, TorqueAsAnAccelerationIgnoresMassAndFrozenRotationStaysStill) {
    Node* node = Make("spinner", {0, 0, 0});
    Rigidbody* body = Dynamic(node);
    // Drag would shave a little off the speed and spoil the exact 3 × 0.02 = 0.06.
    body->SetAngularDrag(0);
    body->SetMass(5);
    Box(node, {1, 1, 1});
    body->AddTorque({0, 3, 0}, ForceMode::Acceleration);
    Steps(1);
    EXPECT_NEAR(body->AngularVelocity().y, 3 * kDt, 1e-4f);

    // Has to stop the spin already present as well as ignore the new torque.
    body->SetFreezeRotation(true);
    body->AddTorque({0, 100, 0}, ForceMode::Impulse);
    Steps(5);
    EXPECT_FLOAT_EQ(body->AngularVelocity().y, 0);
}

TEST_F(PhysicsTest, AKinematicBodyIgnoresGravityAndForcesAndPushesDynamicBodies) {
    Node* pusher = Make("pusher", {0, 0, 0});
    // Gravity is switched on to show that being kinematic overrides it.
    Rigidbody* kinematic = Dynamic(pusher, true);
    kinematic->SetKinematic(true);
    Box(pusher, {1, 1, 1});
    kinematic->AddForce({0, 1000, 0}, ForceMode::Impulse);

    Node* crate = Make("crate", {1.5f, 0, 0});
    Rigidbody* crateBody = Dynamic(crate);
    Box(crate, {1, 1, 1});

    // The boxes start 0.5 apart, so at 0.05 a step they meet after about 10 moves. The other 30
    // push the crate, at 2.5 units per second.
    for (int i = 0; i < 40; ++i) {
        kinematic->MovePosition(pusher->Position() + Vec3{0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_FLOAT_EQ(pusher->Position().y, 0);
    EXPECT_NEAR(pusher->Position().x, 2.0f, 1e-4f);
    // The crate was pushed ahead of the pusher, never through it.
    EXPECT_GT(crate->Position().x, pusher->Position().x + 0.9f);
    EXPECT_GT(crateBody->Velocity().x, 0.5f);
}

TEST_F(PhysicsTest, ASphereBouncesOffAStaticBoxAsItsBouncinessSays) {
    struct Case {
        float bounciness;
        float minRebound, maxRebound;  // highest centre after the first contact
    };
    // The ball falls with its centre going from 3 to 0.5. Full bounciness should bring it back
    // close to 3, and none should leave it near 0.5.
    for (const Case c : {Case{1, 2.6f, 3.2f}, Case{0, 0, 0.6f}}) {
        // The box is 1 high, so its top lies at y = 0.
        Node* ground = Make("ground", {0, -0.5f, 0});
        // Both sides get the same value, so taking the smaller, the larger or the average makes no
        // difference.
        Box(ground, {10, 1, 10})->SetMaterial({c.bounciness, 0.5f});
        Node* ball = Make("ball", {0, 3, 0});
        Dynamic(ball, true)->SetAngularDrag(0);
        Sphere(ball, 0.5f)->SetMaterial({c.bounciness, 0.5f});

        float lowest = 3, rebound = 0;
        // Three seconds: the fall takes about 0.7 s, which leaves time for the full rise.
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            const float y = ball->Position().y;
            // Each new low restarts the search, so the starting height of 3 is not mistaken for a
            // rebound. What remains is the highest point after the deepest one.
            if (y < lowest) {
                lowest = y;
                rebound = y;
            }
            rebound = std::max(rebound, y);
        }
        // A resting ball has its centre at 0.5, so this allows it to sink in by up to 0.2.
        EXPECT_GT(lowest, 0.3f) << "the ball went through the ground";
        EXPECT_GE(rebound, c.minRebound) << "bounciness " << c.bounciness;
        EXPECT_LE(rebound, c.maxRebound) << "bounciness " << c.bounciness;
        // Both go, because the next case builds its own pair in the same places.
        scene.DestroyImmediate(ground);
        scene.DestroyImmediate(ball);
    }
}

// ---- triggers ----

class PhysicsTriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        MakePair();
    }
    // Sets all four pointers anew, so it can be called again once the earlier pair is gone. The
    // volume is a trigger without a body, reaching from -1 to 1; the mover is kinematic, so it
    // stays where a test puts it, and starts well outside.
    void MakePair() {
        volume = Make("volume", {0, 0, 0});
        Box(volume, {2, 2, 2}, true);
        volumeJournal = volume->AddComponent<TriggerJournal>();
        mover = Make("mover", {10, 0, 0});
        Rigidbody* body = Dynamic(mover);
        body->SetKinematic(true);
        Sphere(mover, 0.5f);
        moverJournal = mover->AddComponent<TriggerJournal>();
    }
    using Lines = std::vector<std::string>;
    Node* volume = nullptr;
    Node* mover = nullptr;
    TriggerJournal* volumeJournal = nullptr;
    TriggerJournal* moverJournal = nullptr;
};

TEST_F(PhysicsTriggerTest, EnterOnceStayEveryLaterStepExitOnceOnBothNodes) {
    // Two steps apart must leave no line in either journal.
    Steps(2);
    mover->SetPosition({0.5f, 0, 0});
    // The first of these steps gives the Enter and the other three a Stay each.
    Steps(4);
    mover->SetPosition({10, 0, 0});
    Steps(3);
    EXPECT_EQ(volumeJournal->lines, (Lines{"Enter mover", "Stay mover", "Stay mover", "Stay mover", "Exit mover"}));
    EXPECT_EQ(moverJournal->lines, (Lines{"Enter volume", "Stay volume", "Stay volume", "Stay volume", "Exit volume"}));
}

// Wall and volume overlap from x = 0 to 1, but neither has a Rigidbody.
TEST_F(PhysicsTriggerTest, TwoStaticCollidersNeverReportEachOther) {
    Node* wall = Make("wall", {0.5f, 0, 0});
    Box(wall, {1, 1, 1});
    Steps(3);
    EXPECT_TRUE(volumeJournal->lines.empty());
}

TEST_F(PhysicsTriggerTest, LeavingTheWorldEndsThePairWithAnExitAndComingBackEntersAgain) {
    mover->SetPosition({0.5f, 0, 0});
    // One Enter and one Stay.
    Steps(2);
    mover->GetComponent<SphereCollider>()->SetEnabled(false);
    const std::vector<Node*> found = World().OverlapSphere({0.5f, 0, 0}, 0.1f);
    // The query must miss the collider at once, before another step has run.
    EXPECT_EQ(std::count(found.begin(), found.end(), mover), 0);
    // Two steps, but one Exit: the pair is already over in the second.
    Steps(2);
    EXPECT_EQ(World().ObjectCount(), 2u) << "the body stays, with nothing to touch";
    mover->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(1);
    // The count drops straight away, while the mover still gets its Exit.
    volume->SetActive(false);
    EXPECT_EQ(World().ObjectCount(), 1u);
    Steps(1);
    EXPECT_EQ(moverJournal->lines,
              (Lines{"Enter volume", "Stay volume", "Exit volume", "Enter volume", "Exit volume"}));
    EXPECT_EQ(volumeJournal->lines, (Lines{"Enter mover", "Stay mover", "Exit mover", "Enter mover"}))
        << "an inactive node hears nothing";
}

// Destroys a node when its own node first meets another.
class DestroyOnEnter : public Component {
public:
    bool immediate = true;
    bool other = true;
    void OnTriggerEnter(Node& met) override {
        // Either side of the pair can be the victim, including the node whose callback is running.
        Node* victim = other ? &met : &node();
        // The immediate way removes the node in the middle of event delivery; the other leaves it
        // until destroyed nodes are flushed.
        if (immediate) {
            node().GetScene()->DestroyImmediate(victim);
        } else {
            node().GetScene()->Destroy(victim);
        }
    }
};

TEST_F(PhysicsTriggerTest, ANodeDestroyedInsideOnTriggerEnterIsSafe) {
    struct Case {
        bool immediate, other;
        size_t survivorEvents;  // an immediate destruction ends the pair before the other side hears it
    };
    // In the first case the volume has had its Enter when the mover goes, so 1 line. In the second
    // the volume removes itself and the mover hears nothing. In both deferred cases the survivor
    // records 2 lines.
    for (const Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 2}, Case{false, false, 2}}) {
        auto* killer = volume->AddComponent<DestroyOnEnter>();
        killer->immediate = c.immediate;
        killer->other = c.other;
        mover->SetPosition({0.5f, 0, 0});
        Steps(2);
        // Finishes the deferred cases. The steps after it run the world without the victim, where
        // a pair still pointing at it would show up.
        scene.FlushDestroyed();
        Steps(2);
        Node* survivor = c.other ? volume : mover;
        // Must stop the test on failure, because the survivor is used below.
        ASSERT_EQ(scene.Find(survivor->Name()), survivor);
        EXPECT_EQ(scene.Find(c.other ? "mover" : "volume"), nullptr);
        EXPECT_EQ(survivor->GetComponent<TriggerJournal>()->lines.size(), c.survivorEvents)
            << "immediate " << c.immediate << ", other " << c.other;
        // The victim is already gone, so removing the survivor clears the way for a new pair with
        // the same names.
        scene.DestroyImmediate(survivor);
        MakePair();
    }
}

TEST_F(PhysicsTest, ABodyWithOnlyATriggerPassesThroughAndMeetsStaticTriggersAndSolids) {
    Node* player = Make("player", {-5, 0, 0});
    Rigidbody* body = Dynamic(player);
    Sphere(player, 0.5f, true);
    auto* journal = player->AddComponent<TriggerJournal>();
    // One static trigger and one static solid, both in the path: the player must pass through and
    // report each of them.
    Box(Make("building", {0, 0, 0}), {1, 1, 1}, true);
    Box(Make("wall", {3, 0, 0}), {1, 1, 1});
    body->SetVelocity({5, 0, 0});
    // Two seconds at speed 5 cover 10 units, from -5 to 5, ending clear of the wall.
    Steps(100);
    EXPECT_NEAR(player->Position().x, 5, 1e-3f) << "a trigger is stopped by nothing";
    auto count = [&](const std::string& line) {
        return std::count(journal->lines.begin(), journal->lines.end(), line);
    };
    for (const std::string other : {"building", "wall"}) {
        EXPECT_EQ(count("Enter " + other), 1) << other;
        // The touch lasts while the centres are within 0.5 + 0.5 along x. That is 2 units at 0.1 a
        // step, so about 20 steps.
        EXPECT_GT(count("Stay " + other), 5) << other;
        EXPECT_EQ(count("Exit " + other), 1) << other;
    }
}

// ---- queries ----

TEST_F(PhysicsTest, OverlapSphereAndRaycastFindTheRightNodes) {
    // Seen from the origin, near starts at 0.5, the trigger at 0.7 and layered at 0.5, all within
    // a radius of 1. Far starts at 5.5, and disabled would be in reach if its collider were on.
    Node* near = Make("near", {1, 0, 0});
    Box(near, {1, 1, 1});
    Node* far = Make("far", {6, 0, 0});
    Box(far, {1, 1, 1});
    Node* trigger = Make("trigger", {0, 1.2f, 0});
    Sphere(trigger, 0.5f, true);
    Node* layered = Make("layered", {-1, 0, 0});
    layered->SetLayer(13);
    Sphere(layered, 0.5f);
    Node* disabled = Make("disabled", {0, 0, 1});
    Box(disabled, {1, 1, 1})->SetEnabled(false);

    auto names = [](std::vector<Node*> nodes) {
        std::vector<std::string> out;
        for (Node* n : nodes) out.push_back(n->Name());
        // Sorting keeps the test independent of the order in which the query returns its nodes.
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 1)), (Names{"layered", "near", "trigger"}));
    EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 1, kAllLayers, QueryTriggers::Ignore)),
              (Names{"layered", "near"}));
    // A mask has one bit per layer, so this asks for layer 13 alone.
    EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 1, 1 << 13)), (Names{"layered"}));
    EXPECT_EQ(names(World().OverlapSphere({6, 0, 0}, 0.1f)), (Names{"far"}));

    RaycastHit hit;
    // Layered stands in the ray's way at x = -1, so the mask leaves out its layer. The ray then
    // meets the face of near at 0.5, which is 5.5 from the start, and the normal points back
    // against the ray.
    ASSERT_TRUE(World().Raycast({-5, 0, 0}, {1, 0, 0}, 100, hit, ~(1 << 13)));
    EXPECT_EQ(hit.node, near);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    // A length of 5 ends at x = 0, short of that face.
    EXPECT_FALSE(World().Raycast({-5, 0, 0}, {1, 0, 0}, 5, hit, ~(1 << 13)));

    // Capturing starts after the valid queries, so the two entries belong to the negative radius
    // and the zero direction.
    auto log = Log::Instance().Capture();
    EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, -1).empty());
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 0}, 10, hit));
    EXPECT_EQ(log->Entries().size(), 2u);
}

// ---- content and bad input ----

TEST_F(PhysicsTest, TemplatesNameThePhysicsComponentsAndTheirFields) {
    // The template names its components by class, so they are registered before it is used.
    RegisterBuiltInComponents();
    auto source = Template::FromJson(R"({ "name": "Crate", "components": [
        { "class": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true, "interpolation": "Interpolate" },
        { "class": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0], "bounciness": 0.5 },
        { "class": "SphereCollider", "radius": 4, "isTrigger": true } ] })",
                                     "Prefab/Crate");
    ASSERT_NE(source, nullptr);
    Node* crate = Instantiate(*source, nullptr, &scene);
    const Rigidbody* body = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(body->Mass(), 3);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->Size(), (Vec3{2, 1, 1}));
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->Center(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->Material().bounciness, 0.5f);
    EXPECT_TRUE(crate->GetComponent<SphereCollider>()->IsTrigger());
    EXPECT_EQ(World().ObjectCount(), 0u) << "built at the next step";
    // The box reaches x = 1 and the sphere 4, so just the trigger can be found here. The query
    // also builds the objects that were still pending.
    EXPECT_EQ(World().OverlapSphere({3.5f, 0, 0}, 0.1f), std::vector<Node*>{crate}) << "the trigger sphere";
    // One node counts twice when it has both a solid and a trigger collider; the mover in the
    // trigger tests, with a solid one alone, counts once.
    EXPECT_EQ(World().ObjectCount(), 2u);
}

TEST_F(PhysicsTest, BadSettingsAreLoggedAndRefused) {
    // Seven calls below are refused, the negative step among them, and each logs one entry.
    auto log = Log::Instance().Capture();
    Node* node = Make("n", {0, 0, 0});
    Rigidbody* body = Dynamic(node);
    SphereCollider* sphere = Sphere(node, 1);
    BoxCollider* box = Box(node, {1, 1, 1});
    body->SetMass(-1);
    body->SetMass(0);
    sphere->SetRadius(-2);
    box->SetSize({1, -1, 1});
    // Bounciness above 1 is refused and the old value of 0 stays; it is not cut down to 1.
    box->SetMaterial({2, 0.5f});
    // A NaN let through would spread to the position in the next step.
    body->SetVelocity({std::nanf(""), 0, 0});
    World().Step(-kDt);
    EXPECT_EQ(body->Mass(), 1);
    EXPECT_EQ(sphere->Radius(), 1);
    EXPECT_EQ(box->Size(), Vec3::One());
    EXPECT_EQ(box->Material().bounciness, 0);
    EXPECT_EQ(body->Velocity(), Vec3{});
    EXPECT_EQ(log->Entries().size(), 7u);
}

TEST_F(PhysicsTest, ASecondRigidbodyOnANodeIsLoggedAndIgnored) {
    auto log = Log::Instance().Capture();
    Node* node = Make("twice", {0, 0, 0});
    Dynamic(node);
    // The second body is the one refused; the node still gets a single object in the world.
    Dynamic(node);
    Box(node, {1, 1, 1});
    Steps(1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "twice already has a Rigidbody"));
    EXPECT_EQ(World().ObjectCount(), 1u);
}

}  // namespace
