#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"

namespace {

constexpr int kWidth = 750, kHeight = 1334;

// One offscreen window for the whole run, left open: the GL driver keeps its state to the end.
platform::GlContext* SharedContext() {
    static platform::GlContext* context = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto* c = new platform::GlContext();
        c->Open("render bench", kWidth, kHeight, SDL_WINDOW_HIDDEN);
        return c;
    }();
    return context;
}

// A city block grid: 2,000 nodes in 20 looks (5 meshes x 4 materials), each with its own colour.
void BuildCity(engine::Scene& scene) {
    const engine::PrimitiveMesh meshes[] = {engine::PrimitiveMesh::Box, engine::PrimitiveMesh::Cylinder,
                                            engine::PrimitiveMesh::Sphere, engine::PrimitiveMesh::Cone,
                                            engine::PrimitiveMesh::Capsule};
    const std::string materials[] = {"Wall", "Roof", "Glass", "Tree"};
    engine::Node* city = scene.CreateNode("City");
    for (int i = 0; i < 2000; ++i) {
        engine::Node* n = city->CreateChild("Block");
        const float x = static_cast<float>(i % 40) * 2.5f - 50, z = static_cast<float>(i / 40) * 2.5f;
        n->SetLocalPosition({x, 0.5f, z});
        n->SetLocalScale({1.5f, 1 + static_cast<float>(i % 7) * 0.4f, 1.5f});
        auto* mesh = n->AddComponent<engine::MeshRenderer>();
        mesh->mesh = meshes[i % 5];
        mesh->material = materials[(i / 5) % 4];
        mesh->color = {0.3f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.8f - 0.1f * static_cast<float>(i % 5), 1};
    }
    engine::Node* camera = scene.CreateNode("Camera");
    camera->SetPosition({0, 30, -25});
    camera->SetEulerAngles({40, 0, 0});
    camera->AddComponent<engine::Camera>();
    scene.CreateNode("Sun")->SetEulerAngles({50, -30, 0});
    scene.Find("Sun")->AddComponent<engine::Light>();
}

void BM_RenderCityFrame(benchmark::State& state) {
    platform::GlContext* context = SharedContext();
    if (!context->IsOpen()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    engine::Scene scene;
    BuildCity(scene);
    platform::GlRenderer renderer;
    if (!renderer.Init()) {
        state.SkipWithError("the renderer's programs do not build");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.Render(scene, kWidth, kHeight);
        glFinish();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["instances"] = renderer.Stats().meshInstances;
    state.counters["ms_per_frame"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderCityFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
