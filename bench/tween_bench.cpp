#include <benchmark/benchmark.h>

#include "engine/Singleton.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

// One frame of a busy screen: 1,000 nodes each gliding somewhere, none finishing.
void BM_TweenStep1000LocalMoves(benchmark::State& state) {
    engine::SingletonRegistry::ResetAll();
    {
        engine::Scene scene;
        for (int i = 0; i < 1000; ++i) {
            engine::Node* node = scene.CreateNode("n");
            engine::tween::LocalMove(node, {static_cast<float>(i), 1, 2}, 1e6f);
        }
        engine::TweenManager& manager = engine::TweenManager::Instance();
        manager.Step(0, 0);  // takes the new tweens in and starts them
        for (auto _ : state) manager.Step(1.0f / 60, 1.0f / 60);
        state.SetItemsProcessed(state.iterations() * 1000);
        benchmark::DoNotOptimize(scene.Root(0)->LocalPosition());
    }
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_TweenStep1000LocalMoves);

}  // namespace
