/*
 * Runs small controllers from the test asset folder through the Animator and checks which state it
 * is in, how far through that state it has moved and which events it has called. A test makes an
 * animator in the fixture's scene, sets parameters or jumps with Play, and then lets time pass.
 * Step moves the whole scene through the global clock, while Advance moves a single animator
 * directly. A parameter change shows in the current state after the next such move, not at the
 * setter call. The last test needs no scene and hands JSON text straight to the controller parser.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"

namespace engine {
namespace {

// Window: Hidden, Open (0.5 s, default, events "Opening" at 0 and "Opened" at 1), Idle (1 s loop,
// "Pulse" at 0.5), Close (0.5 s, "Closed" at 1); Open -> Idle at exit time 1; Any -> Close on the
// trigger "Close".
// People: walk (default), flee, crazy, idle1 (2 s loop, back to walk at exit time 0.5), hurt, hop;
// bools isCrazy and isFlee, float fear (0.25), int hits (1), trigger Hop.
// Camera: one 2 s state "Carmea_1" with "Halfway" at 0.5.
class AnimatorTest : public test::FreshEngineTest {
protected:
    // The log is captured before any controller is loaded, so load errors reach the sink too. The
    // asset root must be set before Make, which looks controllers up by relative path.
    void SetUp() override {
        FreshEngineTest::SetUp();
        sink = Log::Instance().Capture();
        Resources::Instance().SetRoot(TORNADO_TEST_ASSET_DIR);
        scene = std::make_unique<Scene>();
    }
    // The scene goes first, while the fixture's members and the engine state set up by the base
    // class still exist; its animators may hold listeners that point into this fixture.
    void TearDown() override {
        scene.reset();
        FreshEngineTest::TearDown();
    }

    // Each call adds another node named "Guy" to the same scene, and the scene owns the animator
    // returned. Animators from earlier calls stay there and move with every later Step, so a test
    // that loops over cases must check the newest one. The default state is entered without a
    // Play.
    Animator* Make(const std::string& controller) {
        Animator* animator = scene->CreateNode("Guy")->AddComponent<Animator>();
        animator->SetController(controller);
        return animator;
    }
    // One frame as the frame loop runs it.
    void Step(float seconds) {
        // BeginFrame must run before Update, because the delta passed to the scene is read back
        // from the clock it has just set.
        Time::Instance().BeginFrame(seconds);
        scene->Update(Time::Instance().DeltaTime());
    }
    // Records every event the animator calls.
    std::vector<std::string>& Record(Animator& animator) {
        // The name arrives as a view, so it is copied into a string that outlives the call. The
        // listener writes to the fixture's one shared list, which grows until the test clears it.
        animator.AddEventListener([this](std::string_view name) { events.emplace_back(name); });
        return events;
    }

    std::shared_ptr<MemoryLogSink> sink;
    std::unique_ptr<Scene> scene;
    std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

TEST_F(AnimatorTest, TransitionsTestTheirParameters) {
    struct Case {
        const char* name;
        const char* start;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    // The defaults, fear 0.25 and hits 1, hold walk in place, so each walk case changes just what
    // its transition tests. A fear of 0.75 leads to flee while 0.5 does not. In flee the defaults
    // already satisfy the way back to walk, and a fear of 0.75 alone is enough to block it.
    const Case cases[] = {
        {"nothing set", "walk", [](Animator&) {}, "walk"},
        {"bool equals", "walk", [](Animator& a) { a.SetBool("isFlee", true); }, "flee"},
        {"float greater", "walk", [](Animator& a) { a.SetFloat("fear", 0.75f); }, "flee"},
        {"float greater is strict", "walk", [](Animator& a) { a.SetFloat("fear", 0.5f); }, "walk"},
        {"float less", "walk", [](Animator& a) { a.SetFloat("fear", -0.1f); }, "idle1"},
        {"int greater", "walk", [](Animator& a) { a.SetInteger("hits", 3); }, "hurt"},
        {"int less", "walk", [](Animator& a) { a.SetInteger("hits", -1); }, "idle1"},
        {"int equals and bool", "walk", [](Animator& a) { a.SetInteger("hits", 2); }, "hurt"},
        {"all conditions must hold", "flee", [](Animator& a) { a.SetFloat("fear", 0.75f); }, "flee"},
        {"all conditions hold", "flee", [](Animator&) {}, "walk"},
        {"Any goes first", "walk", [](Animator& a) {
             // isFlee alone would lead to flee, as the second case shows, so with both bools set
             // the result tells which transition is tried first.
             a.SetBool("isFlee", true);
             a.SetBool("isCrazy", true);
         }, "crazy"},
        {"Any from every state", "hurt", [](Animator& a) { a.SetBool("isCrazy", true); }, "crazy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new animator per case starts from the controller's default parameters, so nothing set
        // by one case leaks into the next.
        Animator* animator = Make("Anim/People");
        animator->Play(c.start);
        c.set(*animator);
        Step(0.02f);
        EXPECT_EQ(animator->CurrentState(), c.expected);
        EXPECT_TRUE(animator->IsInState(c.expected));
    }
    // A misspelt state or parameter in the table would log an error, so an empty sink shows that
    // the "walk" results do not come from a setter that was refused.
    EXPECT_TRUE(sink->Entries().empty());
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionTakesIt) {
    Animator* animator = Make("Anim/Window");
    animator->Play("Idle");
    animator->SetTrigger("Close");
    Step(0.02f);
    EXPECT_EQ(animator->CurrentState(), "Close");

    // Back in Idle the Any transition could fire again, so staying there proves that the first
    // transition used the trigger up.
    animator->Play("Idle");
    Step(0.02f);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "taken once, the trigger is spent";

    // In Close the Any transition cannot cut into its own target, so the trigger waits.
    animator->Play("Close");
    animator->SetTrigger("Close");
    // Two frames make 0.04 s of Close's 0.5 s. The trigger must outlast both of them and the Play
    // that follows, since Play does not clear triggers.
    Step(0.02f);
    Step(0.02f);
    animator->Play("Idle");
    Step(0.02f);
    EXPECT_EQ(animator->CurrentState(), "Close");

    animator->Play("Idle");
    animator->SetTrigger("Close");
    // The trigger is withdrawn before a step has seen it, so the next step finds nothing to take.
    animator->ResetTrigger("Close");
    Step(0.02f);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, AnAnyTransitionRestartsItsOwnTargetOnlyWhenItMayInterrupt) {
    Animator* animator = Make("Anim/People");
    animator->SetBool("isCrazy", true);
    Step(0.02f);
    ASSERT_EQ(animator->CurrentState(), "crazy");
    // The frame that took the transition left crazy at 0, so two steps of 0.25 s in a 1 s loop
    // give exactly 0.5. Had the held bool restarted the state, the time would be back near 0.
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(animator->CurrentState(), "crazy");
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f) << "the held bool must not restart the state";

    // The bool has to be dropped first, or the Any transition to crazy would hold at the same time
    // as the one the trigger asks for.
    animator->SetBool("isCrazy", false);
    animator->SetTrigger("Hop");
    Step(0.02f);
    ASSERT_EQ(animator->CurrentState(), "hop");
    // This moves hop away from 0, so that the 0 read after the second trigger can come from
    // nothing but a restart.
    Step(0.25f);
    animator->SetTrigger("Hop");
    Step(0.1f);
    EXPECT_EQ(animator->CurrentState(), "hop");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f) << "restarted by the trigger";
}

TEST_F(AnimatorTest, AnExitTimeTransitionWaitsForItsFraction) {
    // Steps of 0.2 s in a 0.5 s state give 0.4, 0.8 and then 1.2, so the third is the first to
    // reach the exit time of 1.
    Animator* window = Make("Anim/Window");  // Open, 0.5 s, to Idle at 1
    Step(0.2f);
    EXPECT_EQ(window->CurrentState(), "Open");
    EXPECT_NEAR(window->NormalizedTime(), 0.4f, 1e-5f);
    Step(0.2f);
    EXPECT_EQ(window->CurrentState(), "Open");
    Step(0.2f);
    EXPECT_EQ(window->CurrentState(), "Idle");

    Animator* person = Make("Anim/People");  // idle1 loops over 2 s, to walk at 0.5
    person->Play("idle1");
    // Three steps reach 0.9 s, which is 0.45 of the 2 s loop and just short of the exit at 0.5;
    // the fourth reaches 0.6.
    Step(0.3f);
    Step(0.3f);
    Step(0.3f);
    EXPECT_EQ(person->CurrentState(), "idle1");
    Step(0.3f);
    EXPECT_EQ(person->CurrentState(), "walk");

    // A looping state entered past its exit fraction waits for the next pass.
    person->Play("idle1", 0.8f);
    // Each step adds 0.3 / 2 = 0.15. Starting at 0.8, past the exit at 0.5, the next exit lies at
    // 1.5: four steps reach 1.4 and the fifth 1.55. Wrapping past 1 must not be taken for the
    // exit.
    for (int i = 0; i < 4; ++i) Step(0.3f);  // 0.8 -> 1.4
    EXPECT_EQ(person->CurrentState(), "idle1");
    Step(0.3f);
    EXPECT_EQ(person->CurrentState(), "walk");
}

TEST_F(AnimatorTest, PlayAtANormalisedTimeWithSpeedZeroHoldsThePose) {
    Animator* camera = Make("Anim/Camera");
    Record(*camera);
    // With speed 0 the full second of steps below adds nothing, so the time stays where Play put
    // it.
    camera->speed = 0;
    camera->Play("Carmea_1", 0.3f);
    for (int i = 0; i < 10; ++i) Step(0.1f);
    EXPECT_EQ(camera->CurrentState(), "Carmea_1");
    EXPECT_FLOAT_EQ(camera->NormalizedTime(), 0.3f);

    // The jump from 0.3 to 0.7 leaps over the "Halfway" event at 0.5, which must not be called
    // because no time has played through it.
    camera->Play("Carmea_1", 0.7f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(camera->NormalizedTime(), 0.7f);
    EXPECT_TRUE(events.empty()) << "a jump by Play passes no events";

    camera->speed = 0.5f;
    // 0.2 s at half speed is 0.1 s, or 0.05 of the 2 s state, which takes 0.7 to 0.75.
    Step(0.2f);
    EXPECT_NEAR(camera->NormalizedTime(), 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, LoopingStatesWrapAndOneShotStatesStopAtTheEnd) {
    struct Case {
        const char* controller;
        const char* state;
        float seconds;
        float expected;
    };
    // A looping state reports the fraction of its current pass, so 3.5 s of a 1 s loop reads 0.5.
    // A one-shot state stops at 1: 2 s of the 0.5 s Close would be 4 lengths but reads 1.
    const Case cases[] = {
        {"Anim/Window", "Idle", 1.25f, 0.25f},      // 1 s loop
        {"Anim/Window", "Idle", 3.5f, 0.5f},
        {"Anim/People", "crazy", 2.25f, 0.25f},     // 1 s loop, only left by "Any"
        {"Anim/Window", "Close", 0.25f, 0.5f},      // 0.5 s, no way out
        {"Anim/Window", "Close", 2.0f, 1.0f},
        {"Anim/Camera", "Carmea_1", 5.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.seconds));
        Animator* animator = Make(c.controller);
        animator->Play(c.state);
        // The span is cut into frames of at most 0.25 s, so 1.25 s runs as five frames. The small
        // floor ends the loop without an extra frame for a rounding remainder.
        for (float left = c.seconds; left > 1e-4f; left -= 0.25f) Step(std::min(left, 0.25f));
        EXPECT_EQ(animator->CurrentState(), c.state);
        EXPECT_NEAR(animator->NormalizedTime(), c.expected, 1e-4f);
    }
}

TEST_F(AnimatorTest, EventsFireOncePerPassEvenWhenAFrameJumpsOverThem) {
    Animator* window = Make("Anim/Window");
    Record(*window);
    Step(0.2f);
    EXPECT_EQ(events, Strings{"Opening"}) << "an event at the entry point fires on the first step";
    // This brings Open to its end. "Opened" at 1 is called before the exit-time transition at the
    // same point moves on to Idle.
    Step(0.3f);
    EXPECT_EQ(events, (Strings{"Opening", "Opened"}));
    ASSERT_EQ(window->CurrentState(), "Idle");

    events.clear();
    // Three steps cover 0.9 of the pass and cross 0.5 once, so "Pulse" comes once although the
    // animator was updated three times.
    Step(0.3f);
    Step(0.3f);
    Step(0.3f);
    EXPECT_EQ(events, Strings{"Pulse"});
    events.clear();
    window->Advance(3.0f);  // 0.9 -> 3.9 passes 1.5, 2.5 and 3.5
    EXPECT_EQ(events, (Strings{"Pulse", "Pulse", "Pulse"}));

    events.clear();
    // Rebind goes back to Open but keeps the listener, so the events are recorded anew. Ten
    // seconds are twenty lengths of Open, yet no "Pulse" follows, because the time left over is
    // not carried into Idle. The zero advance checks that standing still repeats nothing.
    window->Rebind();
    window->Advance(10.0f);
    window->Advance(0.0f);
    EXPECT_EQ(events, (Strings{"Opening", "Opened"})) << "a one-shot state calls each event once";
    EXPECT_EQ(window->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, AListenerThatMovesTheAnimatorEndsTheStepThere) {
    Animator* window = Make("Anim/Window");
    int heard = 0;
    // Registered first, this counter hears both "Opening" and "Opened", which makes 2. The
    // listeners hold references to locals of this test, so the animator must not call events after
    // the body ends.
    const int counter = window->AddEventListener([&](std::string_view) { ++heard; });
    window->AddEventListener([&](std::string_view name) {
        // Play is called from inside the event dispatch. The step has already passed the end of
        // Open, so without a check for the change it would go on to take the transition to Idle.
        if (name == "Opened") window->Play("Hidden", 1.0f);
    });
    window->Advance(1.0f);
    EXPECT_EQ(window->CurrentState(), "Hidden") << "Open's exit-time transition no longer applies";
    EXPECT_FLOAT_EQ(window->NormalizedTime(), 1.0f);
    EXPECT_EQ(heard, 2);

    window->RemoveEventListener(counter);
    // Open plays again from its start and calls both events, so an unchanged count shows that the
    // removed listener is gone.
    window->Play("Open");
    window->Advance(1.0f);
    EXPECT_EQ(heard, 2);
}

TEST_F(AnimatorTest, ARemovedListenerIsNotCalledEvenLaterInTheSameDispatch) {
    Animator* window = Make("Anim/Window");
    int second = 0;
    // Declared before the first listener, which captures it by reference, because the id is not
    // known until the second listener has been added.
    int secondId = 0;
    window->AddEventListener([&](std::string_view) { window->RemoveEventListener(secondId); });
    secondId = window->AddEventListener([&](std::string_view) { ++second; });
    // "Opening" at 0 is called on this step. The first listener removes the second before its turn
    // in the same dispatch, so the counter must stay at 0 even for this event.
    window->Advance(0.1f);
    window->Advance(1.0f);
    EXPECT_EQ(second, 0);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndUnscaledOnesIgnoreThePause) {
    Animator* disabled = Make("Anim/Window");
    disabled->SetEnabled(false);
    Animator* scaled = Make("Anim/Window");
    Animator* unscaled = Make("Anim/Window");
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;

    // A time scale of 0 stops the scaled delta. Two steps of 0.1 s still move the unscaled
    // animator by 0.2 / 0.5 = 0.4.
    Time::Instance().SetTimeScale(0);
    Step(0.1f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(disabled->NormalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(scaled->NormalizedTime(), 0.0f);
    EXPECT_NEAR(unscaled->NormalizedTime(), 0.4f, 1e-5f);

    // The scale must be back at 1 for this scaled animator to move. It reads 0.1 / 0.5 = 0.2, so
    // the time spent disabled is not caught up.
    Time::Instance().SetTimeScale(1);
    disabled->SetEnabled(true);
    Step(0.1f);
    EXPECT_NEAR(disabled->NormalizedTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, RebindRestoresTheDefaultStateAndParameters) {
    Animator* person = Make("Anim/People");
    // Each value differs from its default, and the trigger is set without a step to use it, so
    // Rebind has something to undo everywhere. The defaults come from the controller: fear returns
    // to 0.25 and hits to 1, not to zero.
    person->SetBool("isFlee", true);
    person->SetFloat("fear", 3);
    person->SetInteger("hits", 7);
    person->Play("idle1", 0.25f);
    person->SetTrigger("Hop");
    person->Rebind();

    EXPECT_EQ(person->CurrentState(), "walk");
    EXPECT_FLOAT_EQ(person->NormalizedTime(), 0.0f);
    EXPECT_FALSE(person->GetBool("isFlee"));
    EXPECT_FLOAT_EQ(person->GetFloat("fear"), 0.25f);
    EXPECT_EQ(person->GetInteger("hits"), 1);
    Step(0.02f);
    EXPECT_EQ(person->CurrentState(), "walk") << "the trigger went with the rebind";

    // Hidden is listed first in this controller while Open is its named default, so the two cannot
    // be confused here.
    Animator* window = Make("Anim/Window");
    window->Play("Close");
    window->Rebind();
    EXPECT_EQ(window->CurrentState(), "Open") << "the named default, not the first state";
}

TEST_F(AnimatorTest, UnknownStatesAndParametersAreLoggedAndChangeNothing) {
    Animator* person = Make("Anim/People");
    person->Play("idle1", 0.5f);
    // A refused Play must leave both the state and its time alone. No step runs in this test, so
    // idle1 at 0.5 cannot leave through its exit time either.
    person->Play("run");
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "no state 'run'"));
    EXPECT_EQ(person->CurrentState(), "idle1");
    EXPECT_FLOAT_EQ(person->NormalizedTime(), 0.5f);

    person->SetBool("isHappy", true);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "no parameter 'isHappy'"));
    EXPECT_TRUE(sink->Contains("Guy")) << "the message names the node";
    // The parameter exists but is a bool; the setter refuses the value instead of converting 1 to
    // true.
    person->SetFloat("isFlee", 1);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "parameter 'isFlee' is of type bool, not float"));
    EXPECT_FALSE(person->GetBool("isFlee"));
    EXPECT_EQ(person->GetInteger("fear"), 0);
}

TEST_F(AnimatorTest, AMissingOrMalformedControllerIsLoggedOnceAndTheAnimatorDoesNothing) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"Anim/Nope", "controller not found: Anim/Nope"},
        {"Anim/Broken", "malformed controller Anim/Broken: states[0]: unknown key 'exittime'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Animator* first = Make(c.path);
        // The second animator asks for the same path and fails as well, but the message count
        // stays at 1, so the failure is remembered across animators.
        Animator* second = Make(c.path);
        EXPECT_EQ(sink->Count(c.message), 1u);
        for (Animator* animator : {first, second}) {
            EXPECT_FALSE(animator->HasController());
            animator->Play("Open");
            animator->SetTrigger("Close");
            Step(0.1f);
            EXPECT_EQ(animator->CurrentState(), "");
            // CurrentState gives an empty name without a controller, yet asking for that empty
            // name must not count as being in a state.
            EXPECT_FALSE(animator->IsInState(""));
            EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
        }
    }
}

TEST_F(AnimatorTest, ATemplateNamesTheControllerAndTheAnimatorBindsItWhenItWakes) {
    // The template refers to the component by its class name, so the class has to be registered
    // before the template is used.
    Animator::Register();
    const auto source = Template::FromJson(R"({"name": "Tip", "components": [
        {"class": "Animator", "controller": "Anim/Window", "speed": 0.5, "updateMode": "UnscaledTime"}]})",
                                           "Prefab/Test/Tip");
    ASSERT_NE(source, nullptr);
    Node* tip = Instantiate(*source, nullptr, scene.get());
    ASSERT_NE(tip, nullptr);
    Animator* animator = tip->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UnscaledTime);
    // 0.25 s at speed 0.5 is 0.125 s, a quarter of the 0.5 s Open state. This shows that the speed
    // from the template is applied.
    Step(0.25f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-5f);
    EXPECT_TRUE(sink->Entries().empty());
}

TEST(AnimatorControllerTest, MalformedControllersAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each document is meant to break one rule, and the reason is a part of the expected message.
    // Transitions that test another rule carry an exitTime or a condition, since one with neither
    // is refused for firing every frame. Key times must strictly increase, so 0.5 twice is an
    // error, and a value needs 3 numbers for a scale or position but 1 for alpha.
    const Case cases[] = {
        {R"({"states": [)", "malformed JSON"},
        {R"({"states": []})", "states: expected a non-empty list"},
        {R"({"states": [{"name": "a", "length": 0}]})", "'length' must be a positive"},
        {R"({"states": [{"name": "a"}, {"name": "a"}]})", "declared twice"},
        {R"({"states": [{"name": "Any"}]})", "reserved"},
        {R"({"states": [{"name": "a", "events": [{"time": 1.5, "name": "e"}]}]})", "normalised time"},
        {R"({"defaultState": "b", "states": [{"name": "a"}]})", "defaultState"},
        {R"({"parameters": [{"name": "p", "type": "string"}], "states": [{"name": "a"}]})", "'type' must be"},
        {R"({"parameters": [{"name": "p", "type": "int", "default": 0.5}], "states": [{"name": "a"}]})", "'default'"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})", "'to' must name"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "c", "to": "a", "exitTime": 1}]})", "names no state"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "Any", "to": "a"}]})", "fire every frame"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "q"}]}]})",
         "declared parameter"},
        {R"({"parameters": [{"name": "p", "type": "float"}], "states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "p", "equals": 1}]}]})",
         "does not fit"},
        {R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "p"}]}]})",
         "does not fit"},
        {R"({"parameters": [{"name": "p", "type": "int"}], "states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "p", "less": 1, "greater": 0}]}]})",
         "one test per condition"},
        // Pose curves.
        {R"({"states": [{"name": "a", "curves": {}}]})", "states[0]: 'curves' must be a list"},
        {R"({"states": [{"name": "a", "curves": [{"property": "localScale", "keys": [], "path": ""}]}]})",
         "states[0].curves[0]: 'keys' must be a non-empty list"},
        {R"({"states": [{"name": "a", "curves": [{"prop": "localScale"}]}]})", "unknown key 'prop'"},
        {R"({"states": [{"name": "a", "curves": [{"path": 3, "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}]})",
         "'path' must be a text"},
        {R"({"states": [{"name": "a", "curves": [{"property": "color", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}]})",
         "'property' must be one of"},
        {R"({"states": [{"name": "a", "curves": [{"property": "localScale", "keys": [{"time": 1.5, "value": [1, 1, 1]}]}]}]})",
         "states[0].curves[0].keys[0]: 'time' must be a normalised time"},
        {R"({"states": [{"name": "a", "curves": [{"property": "localScale",
             "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]}]})",
         "states[0].curves[0].keys[1]: key times must increase"},
        {R"({"states": [{"name": "a", "curves": [{"property": "localPosition", "keys": [{"time": 0, "value": [1, 1]}]}]}]})",
         "'value' must be a list of 3 finite numbers"},
        {R"({"states": [{"name": "a", "curves": [{"property": "alpha", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}]})",
         "'value' must be a list of 1 finite numbers"},
        {R"({"states": [{"name": "a", "curves": [{"property": "alpha", "keys": [{"time": 0, "value": ["1"]}]}]}]})",
         "'value' must be a list of 1"},
        {R"({"states": [{"name": "a", "curves": [{"property": "alpha", "keys": [{"time": 0, "value": [1], "ease": "Wobbly"}]}]}]})",
         "unknown 'ease'"},
        {R"({"states": [{"name": "a", "curves": [{"property": "alpha", "keys": [{"time": 0, "value": [1], "speed": 2}]}]}]})",
         "unknown key 'speed'"},
        {R"({"states": [{"name": "a", "curves": [{"path": "P", "property": "alpha", "keys": [{"time": 0, "value": [1]}]},
                                                  {"path": "P", "property": "alpha", "keys": [{"time": 0, "value": [0]}]}]}]})",
         "states[0].curves[1]: the same path and property are animated twice"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "exitTime": 1, "fade": -0.1}]})",
         "'fade' must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new string per case keeps the message of an earlier document from matching this one's
        // reason.
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(c.json, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
