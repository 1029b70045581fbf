// Pose animation cost: body-part animators of the fight's bosses sampling and writing their
// curves every frame, half of them in the frenzy. Counter: heap allocations per frame (0 wanted).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/Singleton.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

void BM_AnimatorPoseStep100Parts(benchmark::State& state) {
    engine::SingletonRegistry::ResetAll();
    {
        engine::Scene scene;
        for (int i = 0; i < 100; ++i) {
            engine::Node* part = scene.CreateNode("Part");
            part->CreateChild("Pose");
            auto* animator = part->AddComponent<engine::Animator>();
            animator->SetController("Anim/BossPart");
            if (i % 2) animator->SetBool("isCrazy", true);
        }
        constexpr float kDt = 1.0f / 60;
        // Past the fades into the frenzy: the steady state.
        for (int i = 0; i < 60; ++i) {
            engine::Time::Instance().BeginFrame(kDt);
            scene.Update(kDt);
        }
        size_t allocations = 0;
        size_t frames = 0;
        for (auto _ : state) {
            engine::Time::Instance().BeginFrame(kDt);
            const size_t before = AllocationCount();
            scene.Update(kDt);
            allocations += AllocationCount() - before;
            ++frames;
        }
        state.SetItemsProcessed(state.iterations() * 100);
        state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    }
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_AnimatorPoseStep100Parts);

}  // namespace
