/*
 * Renders a small fixed scene with its interface into an offscreen framebuffer and compares the
 * pixels with a PNG stored among the test assets. The fixture shares one GL window between its
 * tests, while framebuffer, renderers and scene are made anew for each. BuildWorld and BuildUi
 * fill the scene, Render draws world then interface and reads the pixels back, and Compare judges
 * them by two limits. Fixed time steps and a seeded generator keep the picture repeatable. With
 * TORNADO_UPDATE_REFERENCE set to 1 the stored image is written instead of compared.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/FreshEngineTest.h"

#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/GlScreenshot.h"
#include "platform/sdl/UiRenderer.h"

namespace platform {
namespace {

using engine::Color;
using engine::Node;
using engine::Rect;
using engine::Vec3;

// These two sizes serve the window, the framebuffer, the canvas and the stored PNG alike, so
// changing one means writing the reference again.
constexpr int kWidth = 360;
constexpr int kHeight = 640;
// Particles and trail advance by this fixed step instead of a clock, so the frame does not depend
// on the machine's speed.
constexpr float kStep = 1.0f / 30;

// Small driver differences (rounding, glyph edges) stay under these; a moved mesh, a lost text or
// a wrong colour does not.
constexpr double kMaxMeanDifference = 2.0;
// A pixel counts as far off when its worst channel differs by 33 or more; exactly 32 does not
// count.
constexpr int kBigDifference = 32;
constexpr double kMaxBigDifferenceShare = 0.01;

using Pixels = std::vector<uint8_t>;

std::string ReferencePath() { return std::string(TORNADO_TEST_ASSET_DIR) + "/reference/scene.png"; }

// RGBA, top row first; empty when the file cannot be read or has another size.
Pixels LoadPng(const std::string& path, int width, int height) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    // This format has the bytes in R, G, B, A order on machines of either endianness, which is the
    // order Compare indexes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    Pixels pixels;
    // With another size the pixels stay empty and the surface is still freed below, so the caller
    // sees one kind of failure.
    if (rgba->w == width && rgba->h == height) {
        const size_t row = static_cast<size_t>(width) * 4;
        pixels.resize(row * static_cast<size_t>(height));
        SDL_LockSurface(rgba);
        for (int y = 0; y < height; ++y) {
            // Copied row by row because a surface's pitch may be larger than four bytes times its
            // width.
            std::memcpy(pixels.data() + row * static_cast<size_t>(y),
                        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                        row);
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

// The outcome of Compare. The two figures catch different changes: the mean notices a slight shift
// over the whole picture, the share a strong change in a small area. At 360 x 640 there are
// 230,400 pixels, so up to 2,304 may be far off.
struct Comparison {
    double meanDifference = 0;  // per colour channel, 0..255
    double bigDifferenceShare = 0;
    Pixels diff;  // the largest channel difference per pixel, as grey, amplified

    bool Passes() const {
        return meanDifference <= kMaxMeanDifference && bigDifferenceShare <= kMaxBigDifferenceShare;
    }
};

// Walks the pixels by the length of the actual frame, so the expected one must be at least as
// long. Alpha takes no part in the figures.
Comparison Compare(const Pixels& actual, const Pixels& expected) {
    Comparison result;
    // Filling with 255 sets the alpha of the difference picture to opaque; the loop overwrites
    // just the three colour bytes.
    result.diff.assign(actual.size(), 255);
    const size_t pixelCount = actual.size() / 4;
    double total = 0;
    size_t big = 0;
    for (size_t i = 0; i < pixelCount; ++i) {
        int largest = 0;
        for (size_t c = 0; c < 3; ++c) {
            // Both bytes are promoted to int before subtracting, so 10 - 20 gives -10 and not a
            // wrapped byte.
            const int d = std::abs(actual[i * 4 + c] - expected[i * 4 + c]);
            total += d;
            largest = std::max(largest, d);
        }
        if (largest > kBigDifference) ++big;
        // A difference of 10 shows as grey 40, and from 64 upwards the pixel is white.
        const auto grey = static_cast<uint8_t>(std::min(255, largest * 4));
        std::fill_n(result.diff.begin() + static_cast<std::ptrdiff_t>(i * 4), 3, grey);
    }
    // The test for zero pixels avoids dividing by zero.
    result.meanDifference = pixelCount ? total / static_cast<double>(pixelCount * 3) : 0;
    result.bigDifferenceShare = pixelCount ? static_cast<double>(big) / static_cast<double>(pixelCount) : 0;
    return result;
}

// A toy corner of the city seen from a little above: ground, a few buildings of distinct
// colours, a dust burst, a ribbon, a cloud and two coins as world sprites, and a panel with a
// title in three scripts.
class ReferenceImageTest : public engine::test::FreshEngineTest {
protected:
    // One window for the whole run, kept to the end of the process: the GL driver frees its own
    // state only when it stays loaded until exit.
    static GlContext& Context() {
        // A local static is initialised once, on the first call, and later tests get the same
        // window back.
        static GlContext* shared = [] {
            // Must be set before the window opens, because SDL reads the driver name when its
            // video part starts.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            auto* context = new GlContext();
            context->Open("reference image test", kWidth, kHeight, SDL_WINDOW_HIDDEN);
            return context;
        }();
        return *shared;
    }

    void SetUp() override {
        FreshEngineTest::SetUp();
        // The skip leaves SetUp at once. TearDown still runs, and hasGl_, still false, keeps it
        // away from GL calls.
        if (!Context().IsOpen()) GTEST_SKIP() << "no offscreen GL window here";
        ASSERT_TRUE(Context().MakeCurrent());
        hasGl_ = true;

        // Drawing goes to a framebuffer of the test's own, so size, colour format and depth bits
        // are set here and not taken from the window.
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

        auto& system = engine::Services::Instance().QuietSystemService();
        system.screenWidth = kWidth;
        system.screenHeight = kHeight;
        // Seeded before a test builds its scene, so random draws from this generator start from
        // the same point in each test.
        engine::Random::Instance().Seed(20261223);
        ASSERT_TRUE(renderer_.Init());
        ASSERT_TRUE(ui_.Init());
    }

    // Also runs when an assertion in SetUp failed. Names still 0 are no problem then, since the GL
    // delete calls ignore them.
    void TearDown() override {
        if (hasGl_) {
            ui_.Shutdown();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &colour_);
            glDeleteRenderbuffers(1, &depth_);
        }
        FreshEngineTest::TearDown();
    }

    void Mesh(engine::PrimitiveMesh mesh, Vec3 at, Vec3 scale, Color color) {
        // Each mesh node gets the same name, so a lookup by name cannot tell them apart; the
        // comparison test below depends on which one was made first.
        Node* node = scene_.CreateNode("Mesh");
        node->SetPosition(at);
        node->SetLocalScale(scale);
        auto* renderer = node->AddComponent<engine::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->color = color;
    }

    void WorldSprite(const std::string& name, Vec3 at, engine::Vec2 size, Color color) {
        Node* node = scene_.CreateNode("Sprite");
        node->SetPosition(at);
        auto* sprite = node->AddComponent<engine::SpriteRenderer>();
        sprite->atlas = "Atlas/Common";
        sprite->sprite = name;
        sprite->size = size;
        sprite->color = color;
    }

    void BuildWorld() {
        Node* camera = scene_.CreateNode("Camera");
        camera->SetPosition({0, 6, -16});
        camera->SetEulerAngles({16, 0, 0});
        camera->AddComponent<engine::Camera>()->fieldOfView = 60;
        Node* sun = scene_.CreateNode("Sun");
        sun->SetEulerAngles({50, -30, 0});
        sun->AddComponent<engine::Light>();
        scene_.CreateNode("Sky")->AddComponent<engine::SkyMaterial>();

        // The ground has to stay the first mesh made, as a test finds it by the shared name and
        // moves it.
        Mesh(engine::PrimitiveMesh::Plane, {0, 0, 4}, {3, 1, 3}, {0.35f, 0.62f, 0.30f, 1});
        Mesh(engine::PrimitiveMesh::Box, {-5, 1.5f, 6}, {2, 3, 2}, {0.85f, 0.25f, 0.20f, 1});
        Mesh(engine::PrimitiveMesh::Box, {4.5f, 1, 9}, {3, 2, 2}, {0.95f, 0.80f, 0.25f, 1});
        Mesh(engine::PrimitiveMesh::Box, {0, 2.5f, 14}, {2.5f, 5, 2.5f}, {0.60f, 0.60f, 0.70f, 1});
        Mesh(engine::PrimitiveMesh::Sphere, {-1.5f, 1, 2}, {2, 2, 2}, {0.25f, 0.45f, 0.95f, 1});
        Mesh(engine::PrimitiveMesh::Sphere, {6, 0.75f, 2}, {1.5f, 1.5f, 1.5f}, {0.90f, 0.40f, 0.80f, 1});
        Mesh(engine::PrimitiveMesh::Cylinder, {-7, 2, 12}, {1.5f, 2, 1.5f}, {0.95f, 0.55f, 0.15f, 1});

        // The cloud partly behind the tall building, the coins in front of the yellow one.
        WorldSprite("cloud", {-1.5f, 7.5f, 20}, {7, 3.5f}, Color(1, 1, 1, 0.9f));
        WorldSprite("icon_coin", {3.6f, 2.8f, 7}, {1.2f, 1.2f}, Color::White());
        WorldSprite("icon_coin", {5.2f, 3.1f, 7.5f}, {1.2f, 1.2f}, Color(1, 1, 1, 0.6f));

        Node* dust = scene_.CreateNode("Dust");
        dust->SetPosition({2, 1, 4});
        auto* burst = dust->AddComponent<engine::ParticleSystem>();
        burst->Clear();
        burst->burstCount = 40;
        burst->lifetime = 2;
        burst->speed = 3;
        burst->size = 0.6f;
        burst->gravity = 1;
        burst->color = {0.95f, 0.90f, 0.75f, 1};
        burst->Play();
        // Twelve steps are 0.4 seconds of a lifetime of 2, so the burst is caught in flight, well
        // before its particles expire.
        for (int i = 0; i < 12; ++i) burst->Simulate(kStep);

        Node* gust = scene_.CreateNode("Gust");
        auto* trail = gust->AddComponent<engine::TrailRenderer>();
        trail->time = 2;
        trail->startWidth = 0.8f;
        trail->endWidth = 0.1f;
        trail->color = {0.20f, 0.95f, 0.95f, 1};
        trail->endColor = {0.20f, 0.95f, 0.95f, 0};
        // Moves the node along an arc of 31 points: x goes from -6 to 4, z from 0 to 8, and the
        // height rises from 1.5 to 2.5 at the half way point and back. The steps add up to about
        // 1.03 seconds, less than the trail's time of 2.
        for (int i = 0; i <= 30; ++i) {
            const float t = static_cast<float>(i) / 30;
            gust->SetPosition({-6 + 10 * t, 1.5f + 2 * t * (1 - t) * 2, 0 + 8 * t});
            // Comes after the move, so that the trail sees each new position in turn.
            trail->Advance(kStep);
        }
    }

    // Places a rectangle by its lower left corner. With both anchors and the pivot at (0, 0),
    // sizeDelta is the plain size and the anchored position is the offset from the parent's
    // corner.
    static Node* MakeRect(Node* parent, const std::string& name, Rect r) {
        Node* node = parent->CreateChild(name);
        auto* rect = node->AddComponent<engine::ui::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->pivot = {0, 0};
        rect->sizeDelta = r.Size();
        rect->SetAnchoredPosition(r.Min());
        return node;
    }

    // Canvas units are the framebuffer's pixels, y up from the bottom.
    void BuildUi() {
        Node* canvas = scene_.CreateNode("Canvas");
        // A reference resolution equal to the frame makes one canvas unit one pixel.
        canvas->AddComponent<engine::ui::Canvas>()->referenceResolution = {kWidth, kHeight};
        Node* panel = MakeRect(canvas, "Panel", {20, 24, 320, 180});
        panel->AddComponent<engine::ui::Image>()->color = {0.10f, 0.15f, 0.30f, 0.85f};
        const std::string titles[] = {"Tornado City", "龙卷风城市", "เมืองพายุทอร์นาโด"};
        for (int i = 0; i < 3; ++i) {
            // The lines start at heights 120, 68 and 16 and are 52 high, so they stack without
            // gaps, and the top one ends at 172 inside the panel's 180.
            Node* line = MakeRect(panel, "Title", {16, 120 - 52.0f * static_cast<float>(i), 288, 52});
            auto* text = line->AddComponent<engine::ui::Text>();
            text->text = titles[i];
            text->fontSize = 30;
            text->color = Color::White();
            text->alignment = engine::ui::TextAlignment::MiddleCenter;
        }
    }

    // Can be called repeatedly in a test: it draws the scene as it stands now, which is how a
    // moved node shows up in a second frame.
    Pixels Render() {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kWidth, kHeight);
        renderer_.Render(scene_, kWidth, kHeight);
        // Drawn second, into the same framebuffer, so the panel lies over the world.
        ui_.Draw(scene_, kWidth, kHeight);
        glFinish();
        return GlRenderer::ReadPixels(kWidth, kHeight);
    }

    static std::string TempPath(const std::string& name) {
        return (std::filesystem::temp_directory_path() / name).string();
    }

    // Goes with the fixture, after TearDown, while the shared context still exists.
    GlRenderer renderer_;
    UiRenderer ui_;
    engine::Scene scene_;
    bool hasGl_ = false;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
};

// On a mismatch the frame and the difference picture are left in the temporary directory for a
// look by eye.
TEST_F(ReferenceImageTest, TheToySceneLooksLikeItsCommittedScreenshot) {
    BuildWorld();
    BuildUi();
    const Pixels actual = Render();
    ASSERT_EQ(actual.size(), static_cast<size_t>(kWidth) * kHeight * 4);

    const char* update = std::getenv("TORNADO_UPDATE_REFERENCE");
    // Needs exactly "1"; another value, such as "true", leaves the comparison on.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(ReferencePath()).parent_path());
        ASSERT_TRUE(WritePng(ReferencePath(), actual, kWidth, kHeight)) << ReferencePath();
        // An update run ends here: it passes once the file is written and compares nothing.
        return;
    }

    // LoadPng returns either nothing or exactly this size, so after the next check Compare can
    // index both pictures alike.
    const Pixels expected = LoadPng(ReferencePath(), kWidth, kHeight);
    ASSERT_FALSE(expected.empty()) << "cannot read a " << kWidth << "x" << kHeight << " image from " << ReferencePath()
                                   << "; run with TORNADO_UPDATE_REFERENCE=1 to write it";
    const Comparison comparison = Compare(actual, expected);
    if (!comparison.Passes()) {
        const std::string actualPath = TempPath("tornado_scene_actual.png");
        const std::string diffPath = TempPath("tornado_scene_diff.png");
        WritePng(actualPath, actual, kWidth, kHeight);
        WritePng(diffPath, comparison.diff, kWidth, kHeight);
        ADD_FAILURE() << "the frame differs from " << ReferencePath() << ": mean difference "
                      << comparison.meanDifference << " per channel (at most " << kMaxMeanDifference << "), "
                      << comparison.bigDifferenceShare * 100 << "% of pixels off by more than " << kBigDifference
                      << " (at most " << kMaxBigDifferenceShare * 100 << "%); see " << actualPath << " and "
                      << diffPath;
    }
}

// The comparison itself must notice a real change, or the test above proves nothing.
TEST_F(ReferenceImageTest, TheComparisonCatchesAMovedBuildingButNotRounding) {
    BuildWorld();
    BuildUi();
    const Pixels frame = Render();

    Pixels rounded = frame;
    // Steps by four to touch red alone, and stops at 0 so black does not wrap to 255. The mean
    // then moves by at most a third of a step, far below the limit of 2.
    for (size_t i = 0; i < rounded.size(); i += 4) rounded[i] = static_cast<uint8_t>(std::max(0, rounded[i] - 1));
    EXPECT_TRUE(Compare(rounded, frame).Passes()) << "one step of rounding in red";

    // Relies on Find returning the first of the nodes named "Mesh", which is the ground.
    scene_.Find("Mesh")->SetPosition({0, 0, 40});  // the ground slides away
    EXPECT_FALSE(Compare(Render(), frame).Passes()) << "the ground moved";
}

}  // namespace
}  // namespace platform
