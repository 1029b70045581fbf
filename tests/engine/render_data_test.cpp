/*
 * Checks the data that rendering works from, without drawing anything: component fields loaded
 * from JSON templates, the scaled scene size of a camera, the particles of a particle system and
 * the points, widths and colors of a trail. Template tests register the built-in components, load
 * a text and read the components off the template's own node tree. Particle and trail tests put a
 * component on the fixture's live node and advance it by hand in fixed time steps, so counts and
 * ages can be worked out exactly. One test lets the scene's update do the advancing instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/BuiltInComponents.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/template/Template.h"
#include "support/FreshEngineTest.h"

namespace engine {
namespace {

class RenderDataTest : public test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        // Particles leave in random directions; a fixed seed makes each run repeat them.
        Random::Instance().Seed(7);
        node = scene.CreateNode("Effect");
    }

    // A particle system that has not played yet, whatever its defaults do at Awake.
    ParticleSystem* Particles() {
        // The node is live, so adding the component already starts it and emits its burst. Stop
        // ends the emission and Clear removes those particles. The lifetime of 10 s outlasts the
        // longest emission case (12 steps of 0.25 s), so counts there show emission alone; tests
        // about dying set a shorter one.
        auto* ps = node->AddComponent<ParticleSystem>();
        ps->Stop();
        ps->Clear();
        ps->lifetime = 10;
        return ps;
    }

    // Zero steps is a valid case: it leaves just what Play emitted.
    static void Step(ParticleSystem& ps, int steps, float dt) {
        for (int i = 0; i < steps; ++i) ps.Simulate(dt);
    }

    Scene scene;
    Node* node = nullptr;
};

TEST_F(RenderDataTest, TemplatesNameEveryRenderComponentAndField) {
    // Must come before the load, so that the class names in the JSON can be matched to components.
    RegisterBuiltInComponents();
    // Capturing starts before the load; an empty log afterwards shows that no class, field or
    // value was complained about.
    auto sink = Log::Instance().Capture();
    const auto loaded = Template::FromJson(R"({"name": "Block", "children": [
      {"name": "Cam", "components": [{"class": "Camera", "fieldOfView": 40, "nearClip": 0.5, "farClip": 300,
          "clearColor": "#102030", "drawSky": false, "orthographic": true, "orthographicSize": 12, "depth": 2,
          "renderScale": 0.7}]},
      {"name": "Body", "components": [
          {"class": "MeshRenderer", "mesh": "funnel", "color": "#E8A33D80", "material": "Glass", "castShadows": false},
          {"class": "Light", "color": "#FFEEDD", "intensity": 1.5},
          {"class": "SkyMaterial", "topColor": "#0000FF", "horizonColor": "#FFFFFF", "bottomColor": "#808080",
           "fog": false, "fogColor": "#FF0000", "fogStart": 5, "fogEnd": 50, "ambient": "#404040",
           "cloudCover": 0.4, "cloudColor": "#FFFFFF80", "rotation": 30, "material": "Skybox_LV5"}]},
      {"name": "Fx", "components": [
          {"class": "ParticleSystem", "playOnAwake": false, "looping": true, "duration": 2, "burstCount": 30,
           "rate": 4, "lifetime": 0.75, "speed": 3, "size": 0.25, "color": "#00FF00", "gravity": 9.8, "maxParticles": 64},
          {"class": "TrailRenderer", "time": 0.5, "startWidth": 2, "endWidth": 0.5, "widthKeys": [1, 2],
           "color": "#FFFFFF", "endColor": "#FFFFFF00", "minVertexDistance": 0.2, "emitting": false},
          {"class": "SpriteRenderer", "atlas": "Atlas/Common", "sprite": "coin", "color": "#FFFF00", "size": [2, 3]}]}]})",
                                           "Prefab/Test/Block");
    ASSERT_NE(loaded, nullptr);
    // The message is built only when the check fails, and then there is an entry for front() to
    // return.
    EXPECT_TRUE(sink->Entries().empty()) << sink->Entries().front().message;
    const Node& root = loaded->Root();

    // The fields are read from the template itself; no copy is put in a scene, so nothing here has
    // to play or update.
    const auto* cam = root.Find("Cam")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->nearClip, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClip, 300);
    EXPECT_EQ(cam->clearColor, *Color::ParseHtml("#102030"));
    EXPECT_FALSE(cam->drawSky);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 12);
    EXPECT_FLOAT_EQ(cam->depth, 2);
    EXPECT_FLOAT_EQ(cam->renderScale, 0.7f);

    const Node* body = root.Find("Body");
    const auto* mesh = body->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh, PrimitiveMesh::Funnel);
    // Eight digits carry alpha last, so 80 is 128 / 255, about half opaque. Both sides come from
    // the same text, which makes exact comparison fair.
    EXPECT_EQ(mesh->color, *Color::ParseHtml("#E8A33D80"));
    EXPECT_EQ(mesh->material, "Glass");
    EXPECT_FALSE(mesh->castShadows);
    EXPECT_FLOAT_EQ(body->GetComponent<Light>()->intensity, 1.5f);
    const auto* sky = body->GetComponent<SkyMaterial>();
    EXPECT_EQ(sky->topColor, Color::Blue());
    EXPECT_FALSE(sky->fog);
    EXPECT_FLOAT_EQ(sky->fogStart, 5);
    EXPECT_FLOAT_EQ(sky->fogEnd, 50);
    EXPECT_EQ(sky->fogColor, Color::Red());
    EXPECT_FLOAT_EQ(sky->cloudCover, 0.4f);
    EXPECT_EQ(sky->cloudColor, *Color::ParseHtml("#FFFFFF80"));
    EXPECT_FLOAT_EQ(sky->rotation, 30);
    EXPECT_EQ(sky->material, "Skybox_LV5");

    const Node* fx = root.Find("Fx");
    const auto* ps = fx->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->playOnAwake);
    EXPECT_TRUE(ps->looping);
    EXPECT_EQ(ps->burstCount, 30);
    EXPECT_FLOAT_EQ(ps->rate, 4);
    EXPECT_FLOAT_EQ(ps->lifetime, 0.75f);
    EXPECT_FLOAT_EQ(ps->gravity, 9.8f);
    EXPECT_EQ(ps->maxParticles, 64);
    const auto* trail = fx->GetComponent<TrailRenderer>();
    EXPECT_FLOAT_EQ(trail->time, 0.5f);
    EXPECT_EQ(trail->widthKeys, (std::vector<float>{1, 2}));
    // The last two digits are 00: white, but fully transparent.
    EXPECT_EQ(trail->endColor, Color(1, 1, 1, 0));
    EXPECT_FALSE(trail->emitting);
    const auto* sprite = fx->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->atlas, "Atlas/Common");
    EXPECT_EQ(sprite->sprite, "coin");
    EXPECT_EQ(sprite->size, Vec2(2, 3));
}

// What a side of the screen becomes when the scene is drawn smaller and stretched to fill it.
TEST(CameraScenePixels, TakeTheRenderScaleOfEachSideTruncatedAndNeverNothing) {
    struct Case {
        float scale;
        int screen;
        int scene;
    };
    // 0.7 of 1334 is 933.8 and drops to 933. Scales above 1 count as 1, and a result of 0 is
    // raised to 1 unless the screen side is itself 0. The product has to be rounded as a float:
    // 0.7f is a little under 0.7, so in double precision 750 would give 524.99999 and truncate to
    // 524 instead of 525.
    const std::vector<Case> cases = {
        {1, 750, 750},   {0.7f, 750, 525}, {0.7f, 1334, 933}, {0.7f, 1080, 756}, {0.7f, 1920, 1344},
        {0.5f, 128, 64}, {0.7f, 1, 1},     {0, 640, 1},       {2, 640, 640},     {0.7f, 0, 0}};
    Scene scene;
    auto* camera = scene.CreateNode("Camera")->AddComponent<Camera>();
    for (const Case& c : cases) {
        camera->renderScale = c.scale;
        EXPECT_EQ(camera->ScenePixels(c.screen), c.scene) << c.scale << " of " << c.screen;
    }
}

TEST_F(RenderDataTest, EveryMeshNameIsKnownAndAnUnknownOneIsLoggedWithTheChoices) {
    RegisterBuiltInComponents();
    const std::pair<const char*, PrimitiveMesh> cases[] = {
        {"box", PrimitiveMesh::Box},   {"sphere", PrimitiveMesh::Sphere},   {"cylinder", PrimitiveMesh::Cylinder},
        {"cone", PrimitiveMesh::Cone}, {"plane", PrimitiveMesh::Plane},     {"capsule", PrimitiveMesh::Capsule},
        {"funnel", PrimitiveMesh::Funnel}};
    for (const auto& [name, mesh] : cases) {
        const auto t = Template::FromJson(std::string(R"({"name": "M", "components": [{"class": "MeshRenderer", "mesh": ")") +
                                              name + "\"}]}",
                                          "Prefab/Test/M");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Root().GetComponent<MeshRenderer>()->mesh, mesh) << name;
    }
    // Started after the valid names, so the sink holds only what the bad one logs.
    auto sink = Log::Instance().Capture();
    const auto bad = Template::FromJson(R"({"name": "M", "components": [{"class": "MeshRenderer", "mesh": "teapot"}]})",
                                        "Prefab/Test/M");
    // An unknown mesh name does not fail the load: the component is kept with a box.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->Root().GetComponent<MeshRenderer>()->mesh, PrimitiveMesh::Box);
    // The input never mentions a funnel, so finding it in quotes shows that the error lists the
    // valid names.
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "\"funnel\""));
}

TEST_F(RenderDataTest, PlayOnAwakeBurstsOnceTheNodeIsLive) {
    // Does not use Particles(), which would stop the very emission under test. The count is
    // compared with the component's own burstCount, so a new default for it needs no change here.
    auto* ps = node->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), ps->burstCount);
}

TEST_F(RenderDataTest, EmissionCountsFollowBurstRateDurationAndLooping) {
    struct Case {
        const char* what;
        int burst;
        float rate;
        float duration;
        bool looping;
        int steps;  // of 0.25 s
        int expected;
        bool playing;
    };
    // At 10 per second a step of 0.25 s is worth 2.5 particles, so the fraction has to carry over:
    // two steps give 5, where dropping it each time would give 4. Four steps reach the duration of
    // 1 s, which ends play with 5 + 10 = 15. The looping case bursts at 0, 0.5 and 1 s, so a burst
    // due exactly at the end of the last step counts: 3 * 4 = 12.
    const Case cases[] = {
        {"burst only", 12, 0, 1, false, 0, 12, true},
        {"burst then rate for the duration", 5, 10, 1, false, 4, 15, false},
        {"rate stops at the duration", 5, 10, 1, false, 12, 15, false},
        {"half a duration of rate", 0, 10, 1, false, 2, 5, true},
        {"looping bursts every duration", 4, 0, 0.5f, true, 4, 12, true},
    };
    for (const Case& c : cases) {
        auto* ps = Particles();
        ps->burstCount = c.burst;
        ps->rate = c.rate;
        ps->duration = c.duration;
        ps->looping = c.looping;
        ps->Play();
        Step(*ps, c.steps, 0.25f);
        EXPECT_EQ(ps->ParticleCount(), c.expected) << c.what;
        EXPECT_EQ(ps->IsPlaying(), c.playing) << c.what;
        // Each case gets a new node, so no particles or settings carry over. The fixture's pointer
        // must be replaced, since the old node is gone.
        scene.DestroyImmediate(node);
        node = scene.CreateNode("Effect");
    }
}

TEST_F(RenderDataTest, ParticlesDieAtTheirLifetimeAndStopLetsThemLiveOut) {
    auto* ps = Particles();
    ps->burstCount = 8;
    ps->rate = 100;
    ps->lifetime = 0.5f;
    ps->duration = 10;
    ps->Play();
    // Stopped before any time passes: had emission gone on, the rate of 100 would add 25 particles
    // in the first step.
    ps->Stop();
    Step(*ps, 1, 0.25f);
    EXPECT_EQ(ps->ParticleCount(), 8) << "stopped: no more emission, the burst lives on";
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // The age is now 0.25 + 0.25, exactly the lifetime, and that is enough to die. Trail points
    // differ: they survive the moment when their age equals their time.
    Step(*ps, 1, 0.25f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    // Playing again after a stop starts over with a new burst.
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 8);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying()) << "Clear removes particles, not the emission";
}

TEST_F(RenderDataTest, ParticlesFlyInWorldSpaceAtTheirSpeedAndAreCapped) {
    // Set before Play, because the burst starts at the position the node has then.
    node->SetPosition({3, 0, 0});
    auto* ps = Particles();
    ps->burstCount = 50;
    ps->maxParticles = 20;
    ps->speed = 4;
    ps->gravity = 10;
    ps->Play();
    ASSERT_EQ(ps->ParticleCount(), 20);
    // A copy, since Simulate changes the particles in place.
    const std::vector<Particle> start = ps->Particles();
    node->SetPosition({100, 0, 0});  // particles already emitted stay where they are
    ps->Simulate(0.5f);
    for (size_t i = 0; i < start.size(); ++i) {
        // The lifetime of 10 s means none die in this step, so index i is the same particle in
        // both lists.
        const Particle& p = ps->Particles()[i];
        EXPECT_EQ(start[i].position, Vec3(3, 0, 0));
        EXPECT_NEAR(start[i].velocity.Length(), 4, 1e-4f);
        // Gravity pulls down along y: 10 * 0.5 s = 5.
        EXPECT_NEAR(p.velocity.y, start[i].velocity.y - 5, 1e-4f);
        // Velocity is updated first and the new value moves the particle. Moving by the old
        // velocity would leave y off by 5 * 0.5 = 2.5.
        EXPECT_NEAR(Vec3::Distance(p.position, start[i].position + p.velocity * 0.5f), 0, 1e-4f);
        // The share of its life used up: 0.5 s of the 10 s set by Particles().
        EXPECT_FLOAT_EQ(p.Fraction(), 0.05f);
    }
}

TEST_F(RenderDataTest, SceneUpdateSimulatesParticles) {
    auto* ps = Particles();
    ps->lifetime = 0.1f;
    ps->Play();
    ASSERT_GT(ps->ParticleCount(), 0);
    // One update longer than the lifetime. The test never calls Simulate, so the particles can
    // only age through the scene.
    scene.Update(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(RenderDataTest, TrailRecordsMovesBeyondTheMinimumDistanceAndExpiresAfterItsTime) {
    auto* trail = node->AddComponent<TrailRenderer>();
    trail->time = 1;
    trail->minVertexDistance = 0.5f;
    // Each row is the node's x, then the number of points and the age of the oldest one after
    // advancing. Points are added at x = 0, 1 and 2, at 0, 0.5 and 0.75 s, and start with age 0.
    // At 1.25 s the first would be 1.25 s old and is dropped, leaving the second at 0.75. Steps of
    // 0.25 are exact in binary, so an age meets the limit of 1 precisely.
    const struct {
        float x;
        size_t points;
        float oldestAge;
    } steps[] = {
        {0, 1, 0},       // first point at the start
        {0.2f, 1, 0.25f},  // too close to the last point
        {1, 2, 0.5f},
        {2, 3, 0.75f},
        {2, 3, 1.0f},    // still within its time
        {2, 2, 0.75f},   // the first point is older than `time`: gone
        {2, 2, 1.0f},
        {2, 1, 1.0f},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        node->SetPosition({steps[i].x, 0, 0});
        trail->Advance(i == 0 ? 0 : 0.25f);
        // Has to stop the test on a mismatch, as front() below needs at least one point.
        ASSERT_EQ(trail->Points().size(), steps[i].points) << "step " << i;
        EXPECT_FLOAT_EQ(trail->Points().front().age, steps[i].oldestAge) << "step " << i;
    }
    EXPECT_EQ(trail->Points().back().position, Vec3(2, 0, 0));

    trail->emitting = false;
    // Far beyond the minimum distance, so a point would be added if the trail were emitting. The
    // remaining one passes its time in the same step.
    node->SetPosition({9, 0, 0});
    trail->Advance(0.25f);
    EXPECT_TRUE(trail->Points().empty()) << "not emitting: nothing new, the old points expire";
}

TEST_F(RenderDataTest, TrailWidthFollowsStartEndOrItsKeys) {
    auto* trail = node->AddComponent<TrailRenderer>();
    trail->startWidth = 2;
    trail->endWidth = 0;
    EXPECT_FLOAT_EQ(trail->WidthAt(0), 2);
    // Linear from start to end: 2 + (0 - 2) * 0.75 = 0.5. Positions past the end keep the end
    // width.
    EXPECT_FLOAT_EQ(trail->WidthAt(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(trail->WidthAt(3), 0);
    // Keys are spread evenly, here at 0, 0.5 and 1, with linear steps between: 0.25 lies halfway
    // from 1 to 3 and gives 2. They replace the start and end widths rather than scale them, so
    // position 0 gives 1 and not 2. Positions outside 0 to 1 take the nearest key.
    trail->widthKeys = {1, 3, 1};
    const std::pair<float, float> keyed[] = {{-1, 1}, {0, 1}, {0.25f, 2}, {0.5f, 3}, {0.75f, 2}, {1, 1}, {2, 1}};
    for (const auto& [at, width] : keyed) EXPECT_FLOAT_EQ(trail->WidthAt(at), width) << at;
    trail->color = Color::White();
    trail->endColor = Color(1, 1, 1, 0);
    // Alpha fades with the color: a quarter of the way from 1 to 0 is 0.75.
    EXPECT_FLOAT_EQ(trail->ColorAt(0.25f).a, 0.75f);
}

}  // namespace
}  // namespace engine
