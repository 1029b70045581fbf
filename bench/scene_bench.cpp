#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"

namespace {

// A node tree as wide as a busy window: each level has several siblings before the one looked up.
engine::Node* BuildWideChain(engine::Scene& scene, int depth, int siblings) {
    engine::Node* root = scene.CreateNode("Root");
    engine::Node* current = root;
    for (int level = 0; level < depth; ++level) {
        for (int s = 0; s < siblings; ++s) current->CreateChild("Sibling_" + std::to_string(s));
        current = current->CreateChild("Level" + std::to_string(level));
    }
    return root;
}

void BM_FindFourDeepPath(benchmark::State& state) {
    engine::Scene scene;
    engine::Node* root = BuildWideChain(scene, 4, 8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(root->Find("Level0/Level1/Level2/Level3"));
    }
}
BENCHMARK(BM_FindFourDeepPath);

}  // namespace
