/*
 * Draws small scenes with GlRenderer and checks chosen pixels and the renderer's counters. The
 * fixture supplies a shared GL context, a new renderer and a scene with camera, sun and sky, so a
 * test adds its meshes, calls Draw and then reads colours with At. Expected colours are worked out
 * by hand from light, fog and blending, with a tolerance for rounding and facets. A derived
 * fixture adds a sprite atlas written to disk. The windowed loop, the screenshots and the pointer
 * conversion are tested here too.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/GlScreenshot.h"
#include "platform/sdl/SdlWindow.h"
#include "support/FreshEngineTest.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vec3;

// One pixel's colour on the 0 to 255 scale, held as int so that tests can subtract channels
// without wrapping.
struct Rgb {
    int r, g, b;
};

// A camera at the origin looking along +z, a sun shining the same way (front faces fully lit),
// ambient and sun adding up to 1 so a lit front face shows its colour exactly, no fog.
class RenderTest : public engine::test::FreshEngineTest {
protected:
    static constexpr int kSize = 128;

    // One window for the whole suite, kept to the end of the process: the GL driver frees its
    // own state only when it stays loaded until exit.
    static void SetUpTestSuite() {
        // Must come before the window opens, because SDL reads the driver name when its video part
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // This function runs once per suite and the derived sprite suite inherits it, so the
        // static pointer makes the second run reuse the first window.
        static GlContext* shared = nullptr;
        if (!shared) {
            shared = new GlContext();
            shared->Open("render test", kSize, kSize, SDL_WINDOW_HIDDEN);
        }
        context = shared;
    }

    void SetUp() override {
        FreshEngineTest::SetUp();
        // A skip leaves the renderer null; TearDown copes, since resetting an empty pointer does
        // nothing.
        if (!context->IsOpen()) GTEST_SKIP() << "no offscreen GL window here";
        ASSERT_TRUE(context->MakeCurrent());
        // Made after the context is current, as Init needs one for its GL calls. A renderer per
        // test also keeps counters and settings such as FlushInParts from carrying over.
        renderer = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer->Init());
        scene.CreateNode("Camera")->AddComponent<engine::Camera>()->fieldOfView = 60;
        auto* sun = scene.CreateNode("Sun")->AddComponent<engine::Light>();
        sun->color = Color::White();
        sun->intensity = 0.8f;
        sky = scene.CreateNode("Sky")->AddComponent<engine::SkyMaterial>();
        // Off by default here, so colours come out unchanged; the fog tests switch it on.
        sky->fog = false;
        sky->ambient = {0.2f, 0.2f, 0.2f, 1};
        sky->topColor = {0, 0, 1, 1};
        sky->horizonColor = {1, 1, 1, 1};
    }

    // Returns the component so that a test can go on to turn, scale or hide its node. Leaving the
    // material out gives an empty name, and such meshes share one look.
    engine::MeshRenderer* Mesh(engine::PrimitiveMesh mesh, Vec3 at, Color color, std::string material = {}) {
        auto* m = scene.CreateNode("Mesh")->AddComponent<engine::MeshRenderer>();
        m->node().SetPosition(at);
        m->mesh = mesh;
        m->color = color;
        m->material = std::move(material);
        return m;
    }

    // Replaces the stored pixels, so a test that compares two frames has to copy the first.
    void Draw() {
        renderer->Render(scene, kSize, kSize);
        // Reads from the framebuffer bound at that moment, which one test uses to draw into its
        // own.
        pixels = GlRenderer::ReadPixels(kSize, kSize);
    }

    // x from the left, y from the top.
    Rgb At(int x, int y) const {
        // Four bytes a pixel, rows of 128: (64, 64) starts at byte 33,024. There is no range
        // check, so x and y must lie in 0 to 127.
        const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // Colours run from 0 to 1 and are scaled to bytes: 0.9 becomes 229.5, and the tolerance is in
    // byte steps.
    static void ExpectNear(Rgb actual, Color expected, int tolerance, const char* what) {
        EXPECT_NEAR(actual.r, expected.r * 255, tolerance) << what;
        EXPECT_NEAR(actual.g, expected.g * 255, tolerance) << what;
        EXPECT_NEAR(actual.b, expected.b * 255, tolerance) << what;
    }

    void TearDown() override {
        // The renderer goes first, while the context is still there and before the engine's state
        // is taken down.
        renderer.reset();
        FreshEngineTest::TearDown();
    }

    static inline GlContext* context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    engine::Scene scene;
    engine::SkyMaterial* sky = nullptr;
    std::vector<uint8_t> pixels;
};

// x = 2 at 10 ahead with a 60 degree view: 0.346 of the half width off centre.
constexpr int kLeft = 42, kRight = 86, kMiddle = 64;

TEST_F(RenderTest, LitFrontFacesShowTheirColourOnTheRightSideOfTheScreen) {
    const Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.3f, 0.9f, 1};
    Mesh(engine::PrimitiveMesh::Box, {-2, 0, 10}, red);
    Mesh(engine::PrimitiveMesh::Sphere, {2, 0, 10}, blue);
    Draw();
    ExpectNear(At(kLeft, kMiddle), red, 3, "box at -x is on the left, front face lit");
    // A wider tolerance than for the box, as the sphere's facets are not all square to the sun.
    ExpectNear(At(kRight, kMiddle), blue, 10, "sphere at +x is on the right");
    const Rgb top = At(kMiddle, 0), centre = At(kMiddle, kMiddle);
    EXPECT_GT(centre.r, top.r) << "the sky turns from the white horizon to the blue top";
    EXPECT_GT(top.b, 200);
    ExpectNear(centre, Color::White(), 8, "the horizon straight ahead");
}

TEST_F(RenderTest, TheLowestDepthEnabledCameraOrADefaultOneIsUsed) {
    const Color red{1, 0, 0};
    Mesh(engine::PrimitiveMesh::Box, {2.5f, 0, 10}, red);
    auto* ortho = scene.CreateNode("Map")->AddComponent<engine::Camera>();
    ortho->orthographic = true;
    ortho->orthographicSize = 5;
    // Has to lie below the depth of the fixture's camera, since the lowest one wins.
    ortho->depth = -1;
    Draw();
    // Orthographic: the box spans x 2..3 of the view's half width 5, pixels 90 to 102.
    ExpectNear(At(92, kMiddle), red, 3, "orthographic, inside");
    ExpectNear(At(101, kMiddle), red, 3, "orthographic, inside");
    // Pixel 87 tells the two views apart: it is sky here but would lie inside the box in
    // perspective, which covers 86 to 97.
    EXPECT_GT(At(87, kMiddle).g, 200) << "orthographic, the sky beside it";

    // Disabling the component is enough to hand the view back to the fixture's camera.
    ortho->SetEnabled(false);
    Draw();
    // Perspective from 10 away: the box spans pixels 86 to 97.
    ExpectNear(At(92, kMiddle), red, 3, "perspective, inside");
    // The reverse check: pixel 101 was inside the box in the orthographic view.
    EXPECT_GT(At(101, kMiddle).g, 200) << "perspective, the sky beside it";

    // Now neither camera is usable, one being disabled and the other on an inactive node, so the
    // renderer has to supply a view.
    scene.Find("Camera")->SetActive(false);
    auto* centre = Mesh(engine::PrimitiveMesh::Box, {0, 0, 0}, Color(0, 0, 1));
    centre->node().SetLocalScale(2);
    Draw();
    // The tolerance of 60 leaves room for the shading of whichever face the default view meets.
    ExpectNear(At(kMiddle, kMiddle), Color(0, 0, 1), 60, "no camera: a default view looks down at the origin");
}

TEST_F(RenderTest, FacesAwayFromTheSunGetOnlyTheAmbientLight) {
    auto* box = Mesh(engine::PrimitiveMesh::Box, {0, 0, 10}, Color::White());
    // Turned by 45 degrees, the box shows an edge to the camera with one face on each side of the
    // middle, so pixels 60 and 68 fall on different faces.
    box->node().SetEulerAngles({0, 45, 0});
    scene.Find("Sun")->SetEulerAngles({0, 90, 0});  // shining along +x: lights the faces turned to -x
    Draw();
    ExpectNear(At(kMiddle - 4, kMiddle), Color(0.2f + 0.8f * 0.7071f, 0.2f + 0.8f * 0.7071f, 0.2f + 0.8f * 0.7071f), 4,
               "the left face, half turned to the sun");
    // Ambient alone: 0.2 of white is 51 on the byte scale.
    ExpectNear(At(kMiddle + 4, kMiddle), Color(0.2f, 0.2f, 0.2f), 3, "the right face, turned away");
}

// Seen from below: an open surface shows its underside lit as if turned round, a closed box its
// own bottom face; the sun shines up from below or down from above.
TEST_F(RenderTest, OpenSurfacesShowTheirUndersideLitAsIfTurnedRoundClosedMeshesTheirBottomFace) {
    // A light of 1.0 means the visible side faces the sun (0.2 ambient plus 0.8 sun), and 0.2
    // means it gets the ambient part alone.
    const struct {
        engine::PrimitiveMesh mesh;
        float sunPitch;  // -90 shines up, 90 shines down
        float light;
        const char* what;
    } cases[] = {
        {engine::PrimitiveMesh::Plane, -90, 1.0f, "plane, sun below"},
        {engine::PrimitiveMesh::Plane, 90, 0.2f, "plane, sun above"},
        {engine::PrimitiveMesh::Box, -90, 1.0f, "box, sun below"},
        {engine::PrimitiveMesh::Box, 90, 0.2f, "box, sun above"},
    };
    scene.Find("Camera")->SetEulerAngles({-90, 0, 0});  // looking up
    engine::MeshRenderer* shown = nullptr;
    for (const auto& c : cases) {
        // Hides the mesh of the previous case, which stands in the same place and would otherwise
        // mix with the new one.
        if (shown) shown->node().SetActive(false);
        shown = Mesh(c.mesh, {0, 5, 0}, Color(0.9f, 0.6f, 0.3f));
        shown->node().SetLocalScale({4, 1, 4});
        scene.Find("Sun")->SetEulerAngles({c.sunPitch, 0, 0});
        Draw();
        ExpectNear(At(kMiddle, kMiddle), Color(0.9f * c.light, 0.6f * c.light, 0.3f * c.light), 4, c.what);
    }
}

TEST_F(RenderTest, DrawCallsGrowWithDistinctLooksNotWithNodes) {
    // Six colours on one mesh and material; the count below allows a single call for them, so
    // colour must not split a batch.
    for (int i = 0; i < 6; ++i) Mesh(engine::PrimitiveMesh::Box, {-3.0f + i, -2, 12}, Color(0.1f * i, 0.5f, 0.2f));
    for (int i = 0; i < 4; ++i) Mesh(engine::PrimitiveMesh::Sphere, {-3.0f + i, 2, 12}, Color::Red());
    Draw();
    EXPECT_EQ(renderer->DrawCalls(), 3) << "sky, boxes, spheres";
    Mesh(engine::PrimitiveMesh::Box, {3, 2, 12}, Color::Red(), "Roof");
    Mesh(engine::PrimitiveMesh::Box, {3, -2, 12}, Color(1, 1, 1, 0.5f));
    Draw();
    EXPECT_EQ(renderer->DrawCalls(), 5) << "a new material and a see-through box";
    // Six boxes, four spheres and the two added ones make 12; the sky is not a mesh instance.
    EXPECT_EQ(renderer->Stats().meshInstances, 12);
}

TEST_F(RenderTest, MeshesUnderAScreenCanvasAreLeftToTheInterfaceThoseUnderAWorldCanvasAreNot) {
    const Color red{1, 0, 0};
    engine::Node* screen = scene.CreateNode("Screen");
    screen->AddComponent<engine::ui::Canvas>();
    engine::MeshRenderer* inUi = Mesh(engine::PrimitiveMesh::Box, {0, 0, 10}, red);
    // The mesh becomes a grandchild of the canvas through a node that has none itself, so the
    // canvas' effect must pass down.
    inUi->node().SetParent(screen->CreateChild("Slot"), true);
    Draw();
    EXPECT_EQ(renderer->Stats().meshInstances, 0);
    EXPECT_GT(At(kMiddle, kMiddle).g, 200) << "the white horizon, no red box, straight ahead";

    screen->GetComponent<engine::ui::Canvas>()->renderMode = engine::ui::CanvasRenderMode::WorldSpace;
    Draw();
    EXPECT_EQ(renderer->Stats().meshInstances, 1);
    ExpectNear(At(kMiddle, kMiddle), red, 3, "a world canvas' mesh is part of the scene");
}

TEST_F(RenderTest, SeeThroughMeshesBlendOverWhatIsBehindThem) {
    Mesh(engine::PrimitiveMesh::Box, {0, 0, 10}, Color(1, 0, 0));
    auto* glass = Mesh(engine::PrimitiveMesh::Box, {0, 0, 6}, Color(0, 0, 1, 0.5f));
    // At scale 0.8 the glass has its front face at 5.6, clear of the red box that starts at 9.5.
    // Half of each colour gives (0.5, 0, 0.5).
    glass->node().SetLocalScale(0.8f);
    Draw();
    ExpectNear(At(kMiddle, kMiddle), Color(0.5f, 0, 0.5f), 4, "half blue over red");
}

// A frame big enough to be flushed in parts: hundreds of round meshes of a few looks, turned,
// stretched, some see-through, in fog. The runs cut at the flushes must draw every instance once,
// from the right place of the instance buffer.
TEST_F(RenderTest, AFrameFlushedInPartsShowsTheSamePixels) {
    sky->fog = true;
    sky->fogStart = 5;
    sky->fogEnd = 40;
    const engine::PrimitiveMesh meshes[] = {engine::PrimitiveMesh::Sphere, engine::PrimitiveMesh::Capsule,
                                            engine::PrimitiveMesh::Box};
    // Twenty columns by five rows, in four layers at depths 8, 11, 14 and 17. Shape, material and
    // transparency repeat with periods 3, 2 and 7, so the looks are mixed throughout, and 58 of
    // the 400 meshes are see-through.
    for (int i = 0; i < 400; ++i) {
        const float x = static_cast<float>(i % 20) - 9.5f, y = static_cast<float>(i / 20 % 5) - 2, z = 8 + static_cast<float>(i / 100) * 3;
        auto* m = Mesh(meshes[i % 3], {x * 0.9f, y * 1.4f, z}, Color(0.2f + 0.04f * static_cast<float>(i % 20), 0.5f, 0.3f,
                                                                      i % 7 == 0 ? 0.5f : 1.0f),
                       i % 2 == 0 ? "Wall" : "Roof");
        m->node().SetEulerAngles({static_cast<float>(i * 37 % 360), static_cast<float>(i * 53 % 360), 0});
        m->node().SetLocalScale({0.8f, 0.5f + 0.1f * static_cast<float>(i % 5), 0.8f});
    }
    renderer->FlushInParts(false);
    Draw();
    // A copy, since the next Draw overwrites the pixels.
    const std::vector<uint8_t> whole = pixels;
    const int wholeCalls = renderer->DrawCalls();
    renderer->FlushInParts(true);
    Draw();
    // Shows that the second frame really was cut up; without this the equality below could hold
    // for two identical runs.
    EXPECT_GT(renderer->DrawCalls(), wholeCalls) << "the flushes cut runs of one look";
    EXPECT_GT(renderer->Stats().meshesDrawn, 300) << "most in view";
    // No tolerance: the same instances in the same order must give the same bytes, blended pixels
    // included.
    EXPECT_TRUE(pixels == whole) << "drawn in parts, the frame must not change";
}

TEST_F(RenderTest, FogFadesDistantMeshesToTheFogColour) {
    sky->fog = true;
    sky->fogColor = Color(0, 1, 0);
    sky->fogStart = 0;
    sky->fogEnd = 20;
    // Fog runs linearly from 0 to 20, so 9.5 is 0.475 of the way: that much green, and the
    // remaining 0.525 red.
    Mesh(engine::PrimitiveMesh::Box, {0, 0, 10}, Color(1, 0, 0));
    Draw();
    // The front face is 9.5 away: a little under half way into the fog.
    ExpectNear(At(kMiddle, kMiddle), Color(0.525f, 0.475f, 0), 6, "red fogged towards green");
}

TEST_F(RenderTest, FogIsMeasuredPerPixelSoTheNearGroundIsClearUnderFarCorners) {
    sky->fog = true;
    sky->fogColor = Color(1, 0, 0);
    sky->fogStart = 20;
    sky->fogEnd = 40;
    auto* ground = Mesh(engine::PrimitiveMesh::Plane, {0, -2, 0}, Color(0, 1, 0));
    // The corners lie far beyond the fog's end at 40. Fog worked out at the corners and spread
    // between them would paint the whole ground red.
    ground->node().SetLocalScale(50);  // corners 350 away
    Draw();
    // The bottom row sees the ground about 4 ahead; the sun grazes it, so only the ambient light.
    ExpectNear(At(kMiddle, kSize - 1), Color(0, 0.2f, 0), 4, "near ground, no fog");
}

TEST_F(RenderTest, ParticlesAndTrailsAreDrawnInOneCallEach) {
    auto* fx = scene.CreateNode("Fx");
    fx->SetPosition({0, 0, 10});
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    ps->color = Color(1, 1, 0);
    ps->size = 3;
    ps->Clear();
    // Without speed the particles stay at the point where they were emitted, the middle of the
    // view, even after the node moves down.
    ps->speed = 0;
    ps->Play();
    auto* trail = fx->AddComponent<engine::TrailRenderer>();
    trail->startWidth = trail->endWidth = 1;
    trail->color = trail->endColor = Color(0, 1, 1);
    // Records the ribbon's first point before the move; the second Advance adds the other end,
    // which makes the one segment counted below.
    trail->Advance(0);
    fx->SetPosition({0, -3, 10});
    trail->Advance(0.1f);
    Draw();
    EXPECT_EQ(renderer->DrawCalls(), 3) << "sky, trails, particles";
    EXPECT_EQ(renderer->Stats().particles, ps->ParticleCount());
    EXPECT_EQ(renderer->Stats().trailSegments, 1);
    const Rgb centre = At(kMiddle, kMiddle);
    EXPECT_GT(centre.r, 200) << "the yellow particles at the trail's start";
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.b, 60);
    // At distance 10 one unit is about 11 pixels, so 26 pixels down is about 2.3 units: past the
    // particles, which reach 1.5, and still on the ribbon, which ends at 3.
    ExpectNear(At(kMiddle, kMiddle + 26), Color(0, 1, 1), 4, "the cyan ribbon below");
}

TEST_F(RenderTest, ScreenshotsAreWrittenAsPngAndRefusedWithoutAWindow) {
    Mesh(engine::PrimitiveMesh::Box, {0, 0, 10}, Color(1, 0, 0));
    Draw();
    const std::string path = testing::TempDir() + "render_test_shot.png";
    // Removes a file left by an earlier run, which could otherwise pass for the new one.
    std::filesystem::remove(path);
    ASSERT_TRUE(WritePng(path, pixels, kSize, kSize));
    EXPECT_GT(std::filesystem::file_size(path), 100u);

    auto sink = engine::Log::Instance().Capture();
    // The fixture's context does not count as a window here: screenshots need the one opened by
    // RunWindowed.
    EXPECT_FALSE(SaveScreenshot(testing::TempDir() + "none.png"));
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "no window is open"));
    // An empty pixel buffer must be refused, whatever size is claimed for it.
    EXPECT_FALSE(WritePng(testing::TempDir() + "empty.png", {}, kSize, kSize));
}

TEST_F(RenderTest, TheWindowLoopDrawsTheActiveSceneThenTheOverlayAndSavesScreenshots) {
    renderer.reset();  // the window brings its own context and renderer
    // The window loop draws the SceneManager's active scene, so the fixture's own scene with its
    // sun and sky plays no part.
    auto* box = engine::SceneManager::Instance().Active().CreateNode("Box")->AddComponent<engine::MeshRenderer>();
    box->color = Color(0, 1, 0);
    box->node().SetPosition({0, 0, 3});
    engine::SceneManager::Instance().Active().CreateNode("Camera")->AddComponent<engine::Camera>();
    const std::string path = testing::TempDir() + "render_test_window.png";
    std::filesystem::remove(path);
    WindowOptions options;
    options.width = 60;
    options.height = 100;
    options.frames = 3;
    std::vector<std::pair<int, int>> overlays;
    // Records the size at each call. Capturing by reference works because the lists outlive
    // RunWindowed, which returns before they go.
    options.drawOverlay = [&](int w, int h) { overlays.emplace_back(w, h); };
    int frames = 0;
    bool saved = false;
    ASSERT_EQ(RunWindowed(options, [&](float) {
                  // The screenshot is taken from inside the update of the second frame, which
                  // forces a redraw of its own with the overlay; hence four overlay calls for
                  // three frames.
                  if (++frames == 2) saved = SaveScreenshot(path);
              }),
              0);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(saved);
    ASSERT_EQ(overlays.size(), 4u) << "three frames and the screenshot's redraw";
    EXPECT_EQ(overlays.front(), std::make_pair(60, 100));

    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 60);
    EXPECT_EQ(rgba->h, 100);
    // The middle pixel: row 50 times the pitch, which is in bytes, plus column 30 times four
    // bytes.
    const auto* px = static_cast<const uint8_t*>(rgba->pixels) + 50 * rgba->pitch + 30 * 4;
    EXPECT_LT(px[0], 40);
    // No light is set up in this scene, so the green has to pass a threshold instead of matching a
    // worked-out shade.
    EXPECT_GT(px[1], 100) << "the green box fills the middle";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    EXPECT_FALSE(SaveScreenshot(path)) << "the window is closed";
}


// The mean difference per colour channel (0..255) and the largest, of two frames of one size.
struct FrameDifference {
    double mean = 0;
    int largest = 0;
};

// Frames of unequal size, or empty ones, count as entirely different, so a check for likeness
// fails on them.
FrameDifference Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    FrameDifference d;
    if (a.size() != b.size() || a.empty()) return {255, 255};
    double total = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Leaves out alpha, the fourth byte, which is why the mean divides by three channels a
        // pixel.
        if (i % 4 == 3) continue;
        const int step = std::abs(a[i] - b[i]);
        total += step;
        d.largest = std::max(d.largest, step);
    }
    d.mean = total / static_cast<double>(a.size() / 4 * 3);
    return d;
}

// Looking up into a cloudy sky: turning the camera moves the clouds across the view, and turning
// the sky the same way with it puts them back where they were.
TEST_F(RenderTest, TheSkyTurnsAboutTheUpAxisCloudsAndAll) {
    sky->cloudCover = 0.5f;
    engine::Node* eye = scene.Find("Camera");
    // Returns a copy of the pixels, so the frames kept below stay as they were when the next one
    // is drawn.
    const auto frameAt = [&](float yaw, float turn) {
        // The negative pitch looks up, so the clouds fill more of the view.
        eye->SetEulerAngles({-25, yaw, 0});
        sky->rotation = turn;
        Draw();
        return pixels;
    };
    const std::vector<uint8_t> still = frameAt(0, 0);
    const std::vector<uint8_t> looked = frameAt(70, 0);
    EXPECT_GT(Difference(looked, still).mean, 4) << "clouds to either side differ";
    // Camera and sky are both turned by 70 degrees, so the view relative to the clouds is the
    // first one again, apart from rounding.
    const FrameDifference turned = Difference(frameAt(70, 70), still);
    EXPECT_LT(turned.mean, 0.2) << "the sky turned with the camera";
    EXPECT_LE(turned.largest, 3);
    EXPECT_LE(Difference(frameAt(0, 360), still).largest, 3) << "a whole turn";
    EXPECT_GT(Difference(frameAt(0, 30), still).mean, 2) << "a turn shows";

    sky->cloudCover = 0;
    const std::vector<uint8_t> clear = frameAt(0, 0);
    EXPECT_GT(Difference(clear, still).mean, 2) << "the clouds were drawn";
    // Without clouds the colour depends on height alone, so a quarter turn must leave nothing but
    // rounding.
    EXPECT_LE(Difference(frameAt(0, 90), clear).largest, 1) << "a clear sky looks the same turned";
}

// Along the middle row, left of kLeft, the pixels between the sky and the red box's left edge
// that are neither.
int BlendedPixelsAtTheBoxEdge(const std::vector<uint8_t>& pixels, int size) {
    int blended = 0;
    // kLeft is the middle of the box, whose left edge falls near pixel 35, so the scan crosses
    // exactly that one edge.
    for (int x = 0; x < kLeft; ++x) {
        const size_t i = (static_cast<size_t>(size / 2) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
        const int r = pixels[i], g = pixels[i + 1];
        // The sky by the horizon is nearly white, so its green is high; the box has 0.1 green
        // (about 25) and 0.9 red (about 229). A mix of the two meets neither test.
        const bool skyPixel = g > 235, boxPixel = g < 40 && r > 200;
        if (!skyPixel && !boxPixel) ++blended;
    }
    return blended;
}

TEST_F(RenderTest, TheSceneIsDrawnAtTheCamerasRenderScaleAndStretchedOverTheWholeFrame) {
    const Color red{0.9f, 0.1f, 0.1f, 1};
    Mesh(engine::PrimitiveMesh::Box, {-2, 0, 10}, red);
    Draw();
    // Establishes the full-size case first, both as a baseline for the sharp edge and for the
    // comparison of the two pictures.
    EXPECT_EQ(renderer->Stats().sceneWidth, kSize);
    EXPECT_EQ(renderer->Stats().sceneHeight, kSize);
    const std::vector<uint8_t> full = pixels;
    EXPECT_LE(BlendedPixelsAtTheBoxEdge(full, kSize), 1) << "a sharp edge at full size";

    auto* camera = scene.Find("Camera")->GetComponent<engine::Camera>();
    camera->renderScale = 0.5f;
    Draw();
    EXPECT_EQ(renderer->Stats().sceneWidth, kSize / 2);
    EXPECT_EQ(renderer->Stats().sceneHeight, kSize / 2);
    // The same pixel as in the full-size frame: the result is read at 128 x 128, not at the 64 x
    // 64 the scene was drawn in.
    ExpectNear(At(kLeft, kMiddle), red, 3, "the box where it was");
    EXPECT_GT(At(kSize - 1, 0).b, 200) << "the sky up to the far corner";
    EXPECT_GT(At(0, kSize - 1).g, 150) << "and down to the near one";
    EXPECT_GE(BlendedPixelsAtTheBoxEdge(pixels, kSize), 2) << "half as many pixels, stretched: a soft edge";
    // A low mean shows that the picture kept its place and differs just along softened edges.
    EXPECT_LT(Difference(pixels, full).mean, 2);

    // Into a framebuffer of the caller's, which stays bound for what draws over the scene.
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // The render scale is still one half, so the renderer has to bring its result back to the
    // framebuffer that was bound when it was called.
    Draw();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), fbo);
    ExpectNear(At(kLeft, kMiddle), red, 3, "drawn into the caller's framebuffer");
    // Goes back to the window's framebuffer, as the context is shared with the tests that follow.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
}

// A high-density display has more drawable pixels than window units: the pointer must land on
// the pixel the player sees under it.
TEST(WindowPointer, LandsOnTheDrawablesPixelsFromTheBottomLeft) {
    // The pointer in window units from the top left, the two sizes, and the pixel expected,
    // counted from the bottom left.
    struct Case {
        engine::Vec2 point, window, drawable, screen;
    };
    // In the second case the drawable is twice the window: x is 100 * 2 = 200 and y is 1600 - 50 *
    // 2 = 1500. The last two cases use a factor of 1.5 and check opposite corners.
    const std::vector<Case> cases = {
        {{100, 50}, {450, 800}, {450, 800}, {100, 750}},
        {{100, 50}, {450, 800}, {900, 1600}, {200, 1500}},
        {{0, 0}, {450, 800}, {675, 1200}, {0, 1200}},
        {{450, 800}, {450, 800}, {675, 1200}, {675, 0}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 at = WindowPointToScreen(c.point, c.window, c.drawable);
        EXPECT_FLOAT_EQ(at.x, c.screen.x) << c.drawable.x;
        EXPECT_FLOAT_EQ(at.y, c.screen.y) << c.drawable.x;
    }
}


// A 48 x 16 atlas: "Red", opaque red; "Half", blue on its left half and clear on its right;
// "White", for tints.
class WorldSpriteTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // again here. root_ then stays empty and TearDown deletes nothing.
        if (IsSkipped()) return;
        root_ = tornado::test::ScratchPath("render_test_sprites");
        std::filesystem::create_directories(root_ / "Atlas");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 48, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        for (int row = 0; row < 16; ++row) {
            for (int x = 0; x < 48; ++x) {
                // Columns 0 to 15 are red, 16 to 23 blue, 24 to 31 clear and 32 to 47 white, which
                // matches the rectangles in the JSON below.
                const Uint32 colour = x >= 32  ? SDL_MapRGBA(surface->format, 255, 255, 255, 255)
                                      : x < 16 ? SDL_MapRGBA(surface->format, 255, 0, 0, 255)
                                      : x < 24 ? SDL_MapRGBA(surface->format, 0, 0, 255, 255)
                                               : SDL_MapRGBA(surface->format, 0, 0, 0, 0);
                // The pitch is in bytes, so it is divided by 4 to step in whole pixels.
                static_cast<Uint32*>(surface->pixels)[row * surface->pitch / 4 + x] = colour;
            }
        }
        ASSERT_EQ(IMG_SavePNG(surface, (root_ / "Atlas" / "World.png").c_str()), 0);
        SDL_FreeSurface(surface);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the resources are pointed at it.
        std::ofstream(root_ / "Atlas" / "World.json") << R"({"texture": "World.png", "size": [48, 16], "sprites": [
            {"name": "Red", "rect": [0, 0, 16, 16]}, {"name": "Half", "rect": [16, 0, 16, 16]},
            {"name": "White", "rect": [32, 0, 16, 16]}]})";
        engine::Resources::Instance().SetRoot(root_);
    }

    void TearDown() override {
        // With an error code the removal reports trouble instead of throwing, so the base TearDown
        // still runs.
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
        RenderTest::TearDown();
    }

    // Leaves the size at its default; tests that need another set it, or scale the node, through
    // the returned component.
    engine::SpriteRenderer* Sprite(const std::string& name, Vec3 at, Color color = Color::White()) {
        auto* sprite = scene.CreateNode("Sprite")->AddComponent<engine::SpriteRenderer>();
        sprite->node().SetPosition(at);
        sprite->atlas = "Atlas/World";
        sprite->sprite = name;
        sprite->color = color;
        return sprite;
    }

    std::filesystem::path root_;
};

TEST_F(WorldSpriteTest, SpritesShowTheirPictureTintedAndSizedAndAMissingOneShowsPlain) {
    Sprite("Red", {-2, 0, 10})->node().SetLocalScale(2);  // 2 x 2 units: about 22 pixels across
    Sprite("Half", {2, 0, 10}, Color(1, 1, 1, 1))->size = {2, 2};
    // Capturing starts before the sprite with the unknown name exists, so its warning is caught
    // whenever it is logged.
    auto sink = engine::Log::Instance().Capture();
    Sprite("NoSuchSprite", {0, 3, 10}, Color(1, 1, 0));
    Draw();

    ExpectNear(At(kLeft, kMiddle), Color(1, 0, 0), 3, "the red sprite, unlit");
    // Nine pixels from the centre lies inside the scaled sprite, whose half width is about 11, but
    // outside an unscaled one, at about 5.5.
    ExpectNear(At(kLeft + 9, kMiddle), Color(1, 0, 0), 3, "its node's scale widens it");
    ExpectNear(At(kRight - 5, kMiddle), Color(0, 0, 1), 3, "the blue half");
    ExpectNear(At(kRight + 5, kMiddle), Color::White(), 10, "the clear half shows the horizon");
    // Three units up at distance 10 is about 33 pixels above the middle, which is row 31.
    ExpectNear(At(kMiddle, 31), Color(1, 1, 0), 3, "a missing sprite is a square of its colour");
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Warning, "NoSuchSprite"));
    EXPECT_EQ(renderer->Stats().sprites, 3);
    EXPECT_EQ(renderer->DrawCalls(), 3) << "sky, the atlas' two sprites, the plain one";
}

TEST_F(WorldSpriteTest, SpritesTurnToFaceTheCamera) {
    scene.Find("Camera")->SetEulerAngles({0, 90, 0});  // looking along +x
    // The camera now looks along x. A sprite that kept its node's own orientation would lie along
    // the line of sight and show nothing.
    Sprite("Red", {10, 0, 0})->size = {3, 3};
    Draw();
    ExpectNear(At(kMiddle, kMiddle), Color(1, 0, 0), 3, "seen face on, not edge on");
}

// Half-transparent green sprite 6 ahead, half-transparent red box 10 ahead, the white horizon
// behind: drawn farthest first the middle is (0.5, 0.75, 0.25); the other way round it would be
// (0.75, 0.5, 0.25).
TEST_F(WorldSpriteTest, SeeThroughSpritesAndMeshesBlendFarthestFirst) {
    // One white for the whole sky, so the background adds the same amount to each channel.
    sky->topColor = sky->horizonColor = sky->bottomColor = Color::White();
    // Red at one half over white gives (1, 0.5, 0.5), and green at one half over that gives (0.5,
    // 0.75, 0.25).
    Sprite("White", {0, 0, 6}, Color(0, 1, 0, 0.5f))->size = {2, 2};
    Mesh(engine::PrimitiveMesh::Box, {0, 0, 10}, Color(1, 0, 0, 0.5f))->node().SetLocalScale(3);
    Draw();
    ExpectNear(At(kMiddle, kMiddle), Color(0.5f, 0.75f, 0.25f), 4, "green sprite over red box over white");

    // The box reaches from 8.5 to 11.5, so 14 is clear behind it. The nodes keep their order in
    // the scene, so the change of colour has to come from sorting by distance.
    scene.Find("Sprite")->SetPosition({0, 0, 14});  // now behind the box
    Draw();
    ExpectNear(At(kMiddle, kMiddle), Color(0.75f, 0.5f, 0.25f), 4, "red box over green sprite over white");
}

}  // namespace
}  // namespace platform
