#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/UiRenderer.h"

namespace {

constexpr int kWidth = 750, kHeight = 1334;

// Besides the frame's wall and CPU time, `wait_ms` is the wait in glFinish after the frame was
// submitted: on a software rasteriser, its threads filling what had not been filled yet; and
// `ui_ms` the time the interface takes to submit.
//
// CPU time of the whole process, the GL driver's own threads included: on a software rasteriser
// that is the work a frame costs, which a loaded machine does not blur the way it blurs wall time.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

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
    double totalMs = 0, cpuMs = 0, waitMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuMs();
        renderer.Render(scene, kWidth, kHeight);
        const auto submitted = std::chrono::steady_clock::now();
        glFinish();
        waitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - submitted).count();
        cpuMs += ProcessCpuMs() - cpuStart;
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["instances"] = renderer.Stats().meshInstances;
    state.counters["wait_ms"] = benchmark::Counter(waitMs, benchmark::Counter::kAvgIterations);
    state.counters["meshes_drawn"] = renderer.Stats().meshesDrawn;
    state.counters["ms_per_frame"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms_per_frame"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderCityFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A busy screen over the city: 200 elements on a 750x1334 canvas, a grid of 100 tiles each with
// a label, the way a shop or upgrade list looks. Nested, every label sits on its own tile, so
// images and texts alternate in drawing order; flat, all tiles come first and all labels after,
// the order that lets a batcher merge neighbours; the two show what the order is worth.
// With `panelSprite` the tiles are nine-sliced panels of the Common atlas instead of plain colour.
void BuildHud(engine::Scene& scene, bool nested, const std::string& panelSprite = {}) {
    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::ui::Canvas>()->referenceResolution = {kWidth, kHeight};
    const std::string labels[] = {"Shop 12", "龙卷风 3", "x2 Boost", "เมือง 7", "Level 40"};
    auto place = [](engine::Node* node, float x, float y, float w, float h) {
        auto* rect = node->AddComponent<engine::ui::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->pivot = {0, 0};
        rect->sizeDelta = {w, h};
        rect->SetAnchoredPosition({x, y});
    };
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(i % 5) * 150, y = static_cast<float>(i / 5) * 66;
        engine::Node* tile = canvas->CreateChild("Tile");
        place(tile, x + 4, y + 4, 142, 58);
        auto* image = tile->AddComponent<engine::ui::Image>();
        image->color = {0.1f, 0.15f + 0.01f * static_cast<float>(i % 20), 0.3f, 0.8f};
        if (!panelSprite.empty()) {
            image->SetSprite("Common", panelSprite);
            image->type = engine::ui::ImageType::Sliced;
        }
        engine::Node* label = nested ? tile->CreateChild("Label") : canvas->CreateChild("Label");
        place(label, nested ? 4 : x + 8, nested ? 4 : y + 8, 134, 50);
        auto* text = label->AddComponent<engine::ui::Text>();
        text->text = labels[i % 5];
        text->fontSize = 24;
    }
}

void BM_RenderCityWithUiFrame(benchmark::State& state) {
    platform::GlContext* context = SharedContext();
    if (!context->IsOpen()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    auto& system = engine::Services::Instance().QuietSystemService();
    system.screenWidth = kWidth;
    system.screenHeight = kHeight;
    engine::Scene scene;
    BuildCity(scene);
    BuildHud(scene, state.range(0) >= 1, state.range(0) == 2 ? "panel_inner" : "");
    platform::GlRenderer renderer;
    platform::UiRenderer ui;
    if (!renderer.Init() || !ui.Init()) {
        state.SkipWithError("the renderers' programs do not build");
        return;
    }
    double totalMs = 0, cpuMs = 0, waitMs = 0, uiMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuMs();
        renderer.Render(scene, kWidth, kHeight);
        const auto sceneSubmitted = std::chrono::steady_clock::now();
        ui.Draw(scene, kWidth, kHeight);
        const auto submitted = std::chrono::steady_clock::now();
        glFinish();
        waitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - submitted).count();
        uiMs += std::chrono::duration<double, std::milli>(submitted - sceneSubmitted).count();
        cpuMs += ProcessCpuMs() - cpuStart;
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["draw_calls"] = renderer.DrawCalls() + ui.LastDrawCalls();
    state.counters["draw_calls_3d"] = renderer.DrawCalls();
    state.counters["draw_calls_ui"] = ui.LastDrawCalls();
    state.counters["meshes_drawn"] = renderer.Stats().meshesDrawn;
    state.counters["ms_per_frame"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["wait_ms"] = benchmark::Counter(waitMs, benchmark::Counter::kAvgIterations);
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms_per_frame"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
// nested: 0 flat, 1 nested, 2 nested on atlas panels (atlas and glyph page in turn).
BENCHMARK(BM_RenderCityWithUiFrame)->ArgName("nested")->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
