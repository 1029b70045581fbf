#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Quat.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PoseFixture : public test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        sink = Log::Instance().Capture();
        scene = std::make_unique<Scene>();
    }
    void TearDown() override {
        scene.reset();
        FreshEngineTest::TearDown();
    }
    void Step(float seconds) {
        Time::Instance().BeginFrame(seconds);
        scene->Update(Time::Instance().DeltaTime());
    }

    std::shared_ptr<MemoryLogSink> sink;
    std::unique_ptr<Scene> scene;
};

// Pose (tests/data/Anim/Pose.json): "bob" (1 s loop) moves Body up to y 1 at half time; "rage"
// (0.5 s loop) turns Body about z from 0 to 40 and scales Body/Head from 2 (at 0.25) to 4 (at
// 0.75); "punch" (1 s, one shot) scales the animator's own node 1 -> 1.5 (InQuad) -> 1.2 and fades
// Body's group 0 -> 1. bob -> rage on "angry" with a 0.2 s fade, back with a cut; Any -> punch.
class AnimatorPoseTest : public PoseFixture {
protected:
    void SetUp() override {
        PoseFixture::SetUp();
        Resources::Instance().SetRoot(TORNADO_TEST_ASSET_DIR);
    }

    // Body rests turned 30 degrees about y, so a channel left at rest is told from one reset to 0.
    Animator* Make(bool withHead = true) {
        guy = scene->CreateNode("Guy");
        body = guy->CreateChild("Body");
        body->SetLocalEulerAngles({0, 30, 0});
        group = body->AddComponent<ui::CanvasGroup>();
        head = withHead ? body->CreateChild("Head") : nullptr;
        Animator* animator = guy->AddComponent<Animator>();
        animator->SetController("Anim/Pose");
        return animator;
    }

    Node* guy = nullptr;
    Node* body = nullptr;
    Node* head = nullptr;
    ui::CanvasGroup* group = nullptr;
};

TEST_F(AnimatorPoseTest, CurvesAreSampledAtTheStatesNormalisedTime) {
    enum class What { BodyY, BodyTurn, HeadScale, OwnScale, Alpha };
    struct Case {
        const char* state;
        float start;
        float seconds;
        What what;
        float expected;
    };
    const Case cases[] = {
        {"bob", 0, 0.25f, What::BodyY, 0.5f},
        {"bob", 0.5f, 0, What::BodyY, 1.0f},          // Play writes the pose at once
        {"bob", 0, 1.25f, What::BodyY, 0.5f},         // a looping state wraps
        {"rage", 0, 0.05f, What::HeadScale, 2.0f},    // before the first key: its value
        {"rage", 0, 0.25f, What::HeadScale, 3.0f},
        {"rage", 0, 0.25f, What::BodyTurn, 20.0f},
        {"rage", 0, 0.45f, What::HeadScale, 4.0f},    // after the last key: its value
        {"punch", 0, 0.25f, What::OwnScale, 1.125f},  // InQuad halfway up: 1 + 0.5 * 0.25
        {"punch", 0, 0.25f, What::Alpha, 0.25f},
        {"punch", 0, 3.0f, What::OwnScale, 1.2f},     // a one-shot state holds its last pose
        {"punch", 0, 3.0f, What::Alpha, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.seconds));
        Animator* animator = Make();
        animator->SetBool("angry", std::string_view(c.state) == "rage");  // or rage falls back to bob
        animator->Play(c.state, c.start);
        for (float left = c.seconds; left > 1e-4f; left -= 0.05f) Step(std::min(left, 0.05f));
        const float actual = [&] {
            switch (c.what) {
                case What::BodyY: return body->LocalPosition().y;
                case What::BodyTurn: return body->LocalEulerAngles().z;
                case What::HeadScale: return head->LocalScale().x;
                case What::OwnScale: return guy->LocalScale().y;
                case What::Alpha: return group->alpha;
            }
            return 0.0f;
        }();
        EXPECT_NEAR(actual, c.expected, 1e-3f);
        guy->SetActive(false);
    }
    EXPECT_TRUE(sink->Entries().empty());
}

TEST_F(AnimatorPoseTest, ATransitionFadesIntoTheNewStatesPoseAndChannelsItLacksRest) {
    Animator* animator = Make();
    Step(0.25f);
    animator->SetBool("angry", true);
    Step(0.05f);
    ASSERT_EQ(animator->CurrentState(), "rage");
    EXPECT_NEAR(body->LocalPosition().y, 0.6f, 1e-3f) << "the fade starts from the old pose";
    Step(0.1f);
    // Halfway through the fade: bob at 0.4 (y 0.8) blends with rage, which leaves y at rest.
    EXPECT_NEAR(body->LocalPosition().y, 0.4f, 1e-3f);
    Step(0.1f);
    ExpectNear(body->LocalPosition(), {0, 0, 0});
    ExpectNear(body->LocalEulerAngles(), {0, 0, 16});

    animator->SetBool("angry", false);
    Step(0.02f);
    ASSERT_EQ(animator->CurrentState(), "bob");
    ExpectNear(body->LocalEulerAngles(), {0, 30, 0});
    EXPECT_FLOAT_EQ(head->LocalScale().x, 1.0f) << "a cut puts the channels bob lacks back at rest";
}

TEST_F(AnimatorPoseTest, AMissingPathIsLoggedOnceAndTheOtherCurvesStillPlay) {
    Animator* animator = Make(false);
    animator->Play("rage", 0.5f);
    for (int i = 0; i < 5; ++i) Step(0.05f);
    animator->Rebind();
    animator->Play("rage", 0.5f);
    EXPECT_NEAR(body->LocalEulerAngles().z, 20.0f, 1e-3f);
    EXPECT_EQ(sink->Count("no node 'Body/Head' to animate"), 1u);
    EXPECT_TRUE(sink->Contains("Guy"));
}

TEST_F(AnimatorPoseTest, OnlyAnEnabledAnimatorWritesAndDisablingItRestoresTheRestPose) {
    Animator* animator = Make();
    animator->Play("rage", 0.5f);
    ASSERT_NEAR(body->LocalEulerAngles().z, 20.0f, 1e-3f);

    animator->SetEnabled(false);
    ExpectNear(body->LocalEulerAngles(), {0, 30, 0});
    EXPECT_FLOAT_EQ(head->LocalScale().x, 1.0f);
    animator->Play("punch", 1);
    EXPECT_FLOAT_EQ(guy->LocalScale().x, 1.0f);

    animator->SetEnabled(true);
    EXPECT_NEAR(guy->LocalScale().x, 1.2f, 1e-4f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

// The body parts' controller of the game's content, on a part built the way the boss templates
// build it: the part node carries the animator, its "Pose" child what the curves move.
class BossPartPoseTest : public PoseFixture {
protected:
    struct Swing {
        float lift = 0;  // largest height off the rest pose
        float turn = 0;  // largest turn away from the rest pose, degrees
    };
    Swing Watch(float seconds) {
        Swing swing;
        for (float t = 0; t < seconds; t += 0.02f) {
            Step(0.02f);
            swing.lift = std::max(swing.lift, std::abs(pose->LocalPosition().y));
            swing.turn = std::max(swing.turn, Quat::Angle(Quat::Identity(), pose->LocalRotation()));
        }
        return swing;
    }
    Node* pose = nullptr;
};

TEST_F(BossPartPoseTest, IdleBobsGentlyAndTheFrenzyShakesHard) {
    Node* part = scene->CreateNode("Head");
    pose = part->CreateChild("Pose");
    Animator* animator = part->AddComponent<Animator>();
    animator->SetController("Anim/BossPart");
    ASSERT_TRUE(animator->HasController());

    const Swing idle = Watch(1.2f);
    EXPECT_GT(idle.lift, 0.01f);
    EXPECT_LT(idle.lift, 0.15f);
    EXPECT_GT(idle.turn, 0.5f);
    EXPECT_LT(idle.turn, 5.0f);

    animator->SetBool("isCrazy", true);
    Watch(0.3f);
    ASSERT_EQ(animator->CurrentState(), "crazy");
    const Swing frenzy = Watch(1.0f);
    EXPECT_GT(frenzy.lift, 3 * idle.lift);
    EXPECT_GT(frenzy.turn, 3 * idle.turn);
    ExpectNear(part->LocalPosition(), {0, 0, 0}, 1e-6f);
    EXPECT_TRUE(sink->Entries().empty());
}

TEST_F(PoseFixture, EveryControllerTheGameNamesParses) {
    for (const char* path : {"Anim/BossPart", "Anim/Carmea_1", "Anim/CoinCount", "Anim/TipWindow", "Anim/UiPulse",
                             "Anim/UiPunch", "Anim/UiBeckon"}) {
        SCOPED_TRACE(path);
        const auto text = Resources::Instance().LoadText(std::string(path) + ".json");
        ASSERT_TRUE(text.has_value());
        std::string error;
        EXPECT_NE(AnimatorController::Parse(*text, error), nullptr) << error;
    }
}

}  // namespace
}  // namespace engine
