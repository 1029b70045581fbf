/*
 * Times one physics step over a crowded scene and reports allocations and trigger events per step,
 * plus the object count. Setup fills the scene and keeps raw pointers to two groups of boxes; a
 * lambda then steers the player, moves both groups and steps the world. The untimed warm-up and
 * the timed loop share that lambda and its step counter, which acts as the simulation clock. The
 * scene lives in an inner block, so it is destroyed before the final singleton reset.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Singleton.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace {

// Counts what the arena's densest moment asks of the trigger relays.
class TriggerTally : public engine::Component {
public:
    // Enter, stay and exit add to one total, so an overlap that lasts goes on counting with each
    // stay reported.
    long events = 0;
    void OnTriggerEnter(engine::Node&) override { ++events; }
    void OnTriggerStay(engine::Node&) override { ++events; }
    void OnTriggerExit(engine::Node&) override { ++events; }
};

// The arena at its busiest: 500 fragment boxes in a 20 × 25 block (the first half still
// kinematic and bobbing with their building, the second half loose and pulled towards the
// tornado), 20 building triggers, and the player's body with its trigger sphere circling through
// them at speed.
void BM_PhysicsStepArenaPeak(benchmark::State& state) {
    engine::SingletonRegistry::ResetAll();
    {
        engine::Scene scene;
        std::vector<engine::Rigidbody*> loose;
        std::vector<engine::Node*> held;
        for (int i = 0; i < 500; ++i) {
            engine::Node* fragment = scene.CreateNode("Cell");
            // Five layers of 20 by 5 boxes, spaced 1.1 across and 1 upwards: i = 347 gives x = 7 *
            // 1.1 - 11 = -3.3, y = 3.5 and z = 2 * 1.1 - 3 = -0.8.
            fragment->SetPosition({static_cast<float>(i % 20) * 1.1f - 11, 0.5f + static_cast<float>(i / 100),
                                   static_cast<float>(i / 20 % 5) * 1.1f - 3});
            fragment->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
            auto* body = fragment->AddComponent<engine::Rigidbody>();
            // The scene has no floor, so gravity would carry the loose boxes out of the block.
            body->SetUseGravity(false);
            fragment->AddComponent<TriggerTally>();
            if (i < 250) {
                body->SetKinematic(true);
                held.push_back(fragment);
            } else {
                loose.push_back(body);
            }
        }
        for (int i = 0; i < 20; ++i) {
            engine::Node* building = scene.CreateNode("Building");
            building->SetPosition({static_cast<float>(i % 10) * 4 - 18, 2, static_cast<float>(i / 10) * 12 - 6});
            auto* volume = building->AddComponent<engine::BoxCollider>();
            volume->SetSize({3, 4, 3});
            volume->SetTrigger(true);
        }
        engine::Node* player = scene.CreateNode("Tornado_Player");
        auto* playerBody = player->AddComponent<engine::Rigidbody>();
        playerBody->SetUseGravity(false);
        auto* reach = player->AddComponent<engine::SphereCollider>();
        reach->SetRadius(2.5f);
        reach->SetTrigger(true);
        auto* tally = player->AddComponent<TriggerTally>();

        engine::PhysicsWorld& world = engine::PhysicsWorld::Instance();
        const float dt = engine::Time::kFixedDeltaTime;
        // Counts warm-up calls too, so the timed loop starts at t = 200 * dt and not at zero.
        long step = 0;
        auto one = [&] {
            const float t = static_cast<float>(step++) * dt;
            // The speed stays 8 while the heading turns one radian per simulated second, which
            // traces a circle of radius 8.
            playerBody->SetVelocity({-std::sin(t) * 8, 0, std::cos(t) * 8});
            const engine::Vec3 centre = player->Position();
            for (engine::Rigidbody* body : loose) {
                const engine::Vec3 d = centre - body->node().Position();
                // Height is dropped before normalising, so the pull is level and does not grow or
                // fade with distance.
                body->AddForce(engine::Vec3{d.x, 0, d.z}.Normalized() * 4, engine::ForceMode::Force);
                body->AddTorque({0, 1, 0}, engine::ForceMode::Acceleration);
            }
            for (engine::Node* fragment : held) fragment->Translate({0, std::sin(t * 3) * 0.01f, 0}, true);
            world.Step(dt);
        };
        for (int i = 0; i < 200; ++i) one();  // warm-up: builds, pairs, pools

        size_t allocations = 0;
        long steps = 0;
        for (auto _ : state) {
            const size_t before = AllocationCount();
            one();
            allocations += AllocationCount() - before;
            ++steps;
        }
        state.counters["allocs/step"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
        // Divided by step and not steps, because the tally has been counting since the first
        // warm-up call: 200 + 1000 = 1200 calls.
        state.counters["player events/step"] =
            benchmark::Counter(static_cast<double>(tally->events) / static_cast<double>(step));
    }
    engine::SingletonRegistry::ResetAll();
}
// A fixed run: the fragments keep moving, so the same steps are timed every time.
BENCHMARK(BM_PhysicsStepArenaPeak)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
