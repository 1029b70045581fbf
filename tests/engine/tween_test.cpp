/*
 * Tests the easing curves by themselves and then the tweens that move nodes and values along them.
 * A tween test makes a tween, chains its settings and then passes time with the manager's Step,
 * which takes a scaled and an unscaled delta; nothing here waits for real time. A tween reads its
 * start value when its delay is over, not when it is made, so several tests change the value in
 * between. Callbacks count their calls in locals of the test, which is how extra or missing calls
 * show up. Middle values are compared with a tolerance, while most end values must match exactly.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// ---- Curves -----------------------------------------------------------------------------------

constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,      Ease::InOutExpo,  Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash,    Ease::InFlash,      Ease::OutFlash,   Ease::InOutFlash,
};

EaseParams Flashing(int flashes) {
    EaseParams params;
    params.flashes = flashes;
    return params;
}

TEST(TweenEaseTest, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    // Run with default parameters and with three flashes, since the flash curves depend on that
    // number and must still end on 1.
    for (const EaseParams& params : {EaseParams{}, Flashing(3)}) {
        for (Ease ease : kAllEases) {
            SCOPED_TRACE(static_cast<int>(ease));
            EXPECT_EQ(EvaluateEase(ease, 0.0f, params), 0.0f);
            EXPECT_EQ(EvaluateEase(ease, 1.0f, params), 1.0f);
            // Times outside 0 to 1 are held at the nearer end, and NaN counts as 0, so a bad time
            // cannot throw a value off.
            EXPECT_EQ(EvaluateEase(ease, -0.5f, params), 0.0f);
            EXPECT_EQ(EvaluateEase(ease, 7.0f, params), 1.0f);
            EXPECT_EQ(EvaluateEase(ease, std::nanf(""), params), 0.0f);
        }
    }
}

// Values worked out by hand from the closed forms, so a mirrored or mis-scaled curve shows.
TEST(TweenEaseTest, CurvesHaveTheirKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0438488f}, {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},    {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::Flash, 0.3f, 0.3f},
        {Ease::InFlash, 0.5f, 0.25f},        {Ease::OutFlash, 0.5f, 0.75f},      {Ease::InOutFlash, 0.25f, 0.125f},
    };
    // An in-out curve at 0.25 is half its in curve at 0.5: InOutCubic gives 0.0625 from 0.125. The
    // InOutQuad row at 0.75 covers the second half: 1 - 0.125 = 0.875. OutBounce at 0.2 is 7.5625
    // * 0.04 = 0.3025.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << "t=" << c.t;
    }
}

// With two flashes the curve is back at 0 at a quarter and at three quarters. At the half it
// stands at the plain curve's value for that time, 0.5 for Flash and 0.75 for OutFlash.
TEST(TweenEaseTest, FlashDropsBackToTheStartBetweenFlashes) {
    const EaseParams twice = Flashing(2);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.25f, twice), 0.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, twice), 0.5f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.75f, twice), 0.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::OutFlash, 0.5f, twice), 0.75f, 1e-6f);
}

// ---- Tweens ------------------------------------------------------------------------------------

float AngleBetween(Quat a, Quat b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    const float dot = std::fabs(Quat::Dot(a.Normalized(), b.Normalized()));
    // The dot product is the cosine of half the angle, hence the factor 2; the last factor turns
    // radians into degrees. Rounding can lift the dot just above 1, where acos would return NaN.
    return 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public engine::test::FreshEngineTest {
protected:

    static TweenManager& manager() { return TweenManager::Instance(); }
    // Gives both clocks the same delta; tests that need them apart call the manager's Step
    // directly.
    static void Step(float dt) { manager().Step(dt, dt); }
    static void StepMany(int steps, float dt) {
        for (int i = 0; i < steps; ++i) Step(dt);
    }

    // Must be declared before node, whose initializer uses it.
    Scene scene;
    Node* node = scene.CreateNode("n");
};

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndMovesAtTheEasedPace) {
    int completed = 0;
    tween::LocalMove(node, {10, 0, 0}, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completed; });
    Step(0.25f);
    node->SetLocalPosition({2, 0, 0});  // moved while the tween waits: this is where it starts
    Step(0.25f);
    // The delay is used up exactly here, so the tween has read its start of 2 but has not moved
    // yet.
    EXPECT_EQ(node->LocalPosition(), Vec3(2, 0, 0));
    Step(0.5f);
    // Halfway in time, OutQuad stands at 0.75, so x is 2 + 8 * 0.75 = 8.
    ExpectNear(node->LocalPosition(), {2 + 8 * 0.75f, 0, 0});  // OutQuad is the default
    EXPECT_EQ(completed, 0);
    Step(0.5f);
    EXPECT_EQ(node->LocalPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EveryEaseLandsExactlyOnTheEndAndCompletesOnceAfterALongFrame) {
    // Pairs where start + (end - start) * 1 is not end in floats.
    const Vec3 start{0.7f, -1.3f, 5.1f};
    const Vec3 end{0.1f, 0.2f, 0.33f};
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        node->SetLocalPosition(start);
        int completed = 0;
        int updates = 0;
        tween::LocalMove(node, end, 1.0f)
            .SetEase(ease, Flashing(3))
            .OnUpdate([&] { ++updates; })
            .OnComplete([&] { ++completed; });
        StepMany(3, 0.3f);
        // Far past the end after 0.9 s: the time left over must neither carry the node past the
        // end nor cause more callbacks.
        Step(50.0f);
        EXPECT_EQ(node->LocalPosition(), end);
        EXPECT_EQ(completed, 1);
        // One update for each of the three short steps and one for the step that finishes.
        EXPECT_EQ(updates, 4);
        StepMany(3, 1.0f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(updates, 4);
        EXPECT_EQ(manager().ActiveCount(), 0u);
    }
}

// Each loop runs from 0 to 4 in one second. At the end of the first loop Restart already shows the
// next loop's 0, Yoyo shows 4 and turns back, and Incremental goes on from 4 to 8. At the end of
// the last loop the final value stays: 4, 0 and 8.
TEST_F(TweenTest, LoopsRestartYoyoOrIncrementAndCompleteAfterTheLast) {
    struct Case {
        LoopType type;
        std::vector<float> values;  // after each quarter second
    };
    const Case cases[] = {
        {LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4}},
        {LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0}},
        {LoopType::Incremental, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        float value = -1;
        int completed = 0;
        tween::Float(0, 4, 1.0f, [&](float v) { value = v; })
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completed; });
        for (size_t i = 0; i < c.values.size(); ++i) {
            // Quarters add up without rounding in floats, so the values below can be compared
            // exactly.
            Step(0.25f);
            EXPECT_EQ(value, c.values[i]) << "after step " << i + 1;
            EXPECT_EQ(completed, i + 1 == c.values.size() ? 1 : 0) << "after step " << i + 1;
        }
        Step(1.0f);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, ALongFrameCarriesItsRemainderIntoTheNextLoops) {
    float value = -1;
    int completed = 0;
    auto h = tween::Float(0, 4, 1.0f, [&](float v) { value = v; })
                 .SetEase(Ease::Linear)
                 .SetLoops(4, LoopType::Incremental)
                 .OnComplete([&] { ++completed; });
    // 2.5 s is two whole loops and half of the third, all passed in one step.
    Step(2.5f);
    EXPECT_EQ(value, 10.0f);  // third loop (8 -> 12), halfway
    EXPECT_EQ(h.CompletedLoops(), 2);
    EXPECT_FLOAT_EQ(h.Elapsed(), 2.5f);
    Step(100.0f);
    // Four loops of 4 each; the time beyond them is dropped.
    EXPECT_EQ(value, 16.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilKilled) {
    int completed = 0;
    auto h = tween::LocalMove(node, {1, 0, 0}, 0.3f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    // 70 s at 0.3 s a loop is about 233 loops, hence the bound of 200 below.
    StepMany(1000, 0.07f);
    // One huge step, worth millions of loops, must not end the tween either.
    Step(1e6f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_GT(h.CompletedLoops(), 200);
    // A plain Kill ends the tween without calling OnComplete.
    h.Kill();
    Step(0.1f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ATweenKilledInItsOwnUpdateNeverCallsBackAgain) {
    int updates = 0;
    int completed = 0;
    // Declared before the tween is made, because the callback captures it by reference; it is
    // assigned before the first step runs the callback.
    TweenHandle h;
    h = tween::LocalMove(node, {1, 0, 0}, 1.0f)
            .OnUpdate([&] {
                ++updates;
                h.Kill();
            })
            .OnComplete([&] { ++completed; });
    Step(0.5f);
    // The node keeps the place it had when the killing callback ran; the later steps must not move
    // it, to the end or back.
    const Vec3 stoppedAt = node->LocalPosition();
    StepMany(5, 0.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(node->LocalPosition(), stoppedAt);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

// Tweens step in the order they were made, so the one in the middle kills one that has had its
// turn in this step and one that has not. The second pair does the same with two tweens that are
// both due to finish.
TEST_F(TweenTest, ATweenKilledFromAnotherTweensCallbackInTheSameStepStaysSilent) {
    int calls[4] = {};
    // The index is captured by value because the returned lambda outlives the call that made it.
    auto counter = [&](int i) { return [&calls, i] { ++calls[i]; }; };
    auto earlier = tween::Float(0, 1, 1.0f, {}).OnUpdate(counter(0)).OnComplete(counter(0));
    TweenHandle later;
    tween::Float(0, 1, 1.0f, {}).OnUpdate([&] {
        earlier.Kill();
        later.Kill();
    });
    later = tween::Float(0, 1, 1.0f, {}).OnUpdate(counter(1)).OnComplete(counter(1));
    // Two tweens finishing in the same step: the first one's OnComplete kills the second.
    TweenHandle second;
    tween::Float(0, 1, 0.5f, {}).OnComplete([&] { second.Kill(); });
    second = tween::Float(0, 1, 0.5f, {}).OnUpdate(counter(2)).OnComplete(counter(3));

    Step(0.5f);
    // Long enough for the killed tweens to have finished, had any of them still been running.
    StepMany(3, 0.5f);
    EXPECT_EQ(calls[0], 1);  // it had stepped before it was killed
    EXPECT_EQ(calls[1], 0);
    EXPECT_EQ(calls[2], 0);
    EXPECT_EQ(calls[3], 0);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndOfTheLastLoopAndCompletesOnce) {
    int completed = 0;
    auto looped = tween::LocalMove(node, {1, 0, 0}, 1.0f)
                      .SetLoops(3, LoopType::Incremental)
                      .OnComplete([&] { ++completed; });
    Step(1.5f);
    looped.Kill(true);
    // Three incremental loops of 1 each end at 3, although the kill came in the middle of the
    // second.
    EXPECT_EQ(node->LocalPosition(), Vec3(3, 0, 0));
    EXPECT_EQ(completed, 1);
    // The handle's tween has ended, so this must not call OnComplete again.
    looped.Complete();
    StepMany(3, 1.0f);
    EXPECT_EQ(completed, 1);

    // Still waiting out its delay: it starts on the spot, from where the node is now.
    Node* other = scene.CreateNode("other");
    other->SetLocalScale(2.0f);
    int otherCompleted = 0;
    // Relative, so the end is the scale it has at the start plus 5: 2 + 5 = 7.
    tween::Scale(other, 5.0f, 1.0f).SetDelay(10.0f).SetRelative().OnComplete([&] { ++otherCompleted; });
    Step(1.0f);
    tween::KillTweensOf(other, true);
    EXPECT_EQ(other->LocalScale(), Vec3(7, 7, 7));
    EXPECT_EQ(otherCompleted, 1);

    // Completed from inside its own callbacks: still one OnComplete.
    int selfCompleted = 0;
    int selfUpdates = 0;
    TweenHandle self;
    // Complete is called from OnUpdate and Kill(true) from the OnComplete that follows. Neither
    // may start the ending over, and the jump to the end must not call OnUpdate a second time.
    self = tween::Float(0, 1, 1.0f, {})
               .OnUpdate([&] {
                   ++selfUpdates;
                   self.Complete();
               })
               .OnComplete([&] {
                   ++selfCompleted;
                   self.Kill(true);
               });
    StepMany(3, 0.1f);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(selfCompleted, 1);
}

TEST_F(TweenTest, KillTweensOfStopsOnlyThatTargetsTweens) {
    Node* other = scene.CreateNode("other");
    int token = 0;
    auto move = tween::Move(node, {1, 1, 1}, 1.0f);
    auto scale = tween::Scale(node, 2.0f, 1.0f);
    auto otherMove = tween::Move(other, {1, 1, 1}, 1.0f);
    float value = 0;
    // A value tween has no node, so it is given an address to be found by; that of any object will
    // do.
    auto keyed = tween::Float(0, 3, 1.0f, [&](float v) { value = v; }).SetTarget(&token);
    Step(0.1f);

    tween::KillTweensOf(node);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(otherMove.IsActive());
    EXPECT_TRUE(keyed.IsActive());

    // Asks for completion, so the value jumps to its end of 3, and only the other node's move is
    // left.
    tween::KillTweensOf(&token, true);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(manager().ActiveCount(), 1u);
    tween::KillAll();
    EXPECT_EQ(manager().ActiveCount(), 0u);
    EXPECT_FALSE(otherMove.IsActive());
}

// A tween made by a callback waits for the next step. Stepping it at once would let it use time
// from before it was made, and the list would grow while it is being walked.
TEST_F(TweenTest, TweensMadeInCallbacksTakeTheirFirstStepInTheNextStep) {
    std::vector<float> chained;
    int made = 0;
    tween::DelayedCall(0.0f, [&] {
        tween::Float(0, 1, 1.0f, [&](float v) { chained.push_back(v); }).SetEase(Ease::Linear);
    });
    // Many tweens made while the list is walked: none may be stepped in this walk.
    tween::Float(0, 1, 10.0f, {}).OnUpdate([&] {
        for (int i = 0; i < 50; ++i) {
            tween::Float(0, 1, 0.1f, {}).OnUpdate([&] { ++made; });
        }
    });
    Step(0.5f);
    EXPECT_TRUE(chained.empty());
    EXPECT_EQ(made, 0);
    Step(0.5f);
    // The first step only made this tween; the second gives it 0.5 s, so there is one sample, at
    // 0.5.
    ASSERT_EQ(chained.size(), 1u);
    EXPECT_EQ(chained[0], 0.5f);
    EXPECT_EQ(made, 50);
    // The endless maker, the chained tween and the 50 made in this step. The 50 from the step
    // before lasted 0.1 s and have ended.
    EXPECT_EQ(manager().ActiveCount(), 1u + 1u + 50u);

    // KillAll from a callback in the middle of the walk leaves nothing running afterwards.
    tween::Float(0, 1, 0.25f, {}).OnComplete([] { tween::KillAll(); });
    Step(0.5f);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensOfADestroyedNodeAreDroppedQuietly) {
    auto sink = Log::Instance().Capture();
    int calls = 0;
    auto count = [&] { ++calls; };
    Node* gone = scene.CreateNode("gone");
    Node* marked = scene.CreateNode("marked");
    Node* waiting = scene.CreateNode("waiting");
    tween::LocalMove(gone, {1, 0, 0}, 1.0f).OnUpdate(count).OnComplete(count);
    tween::ShakePosition(marked, 1.0f, 1.0f).OnUpdate(count).OnComplete(count);
    auto delayed = tween::Path(waiting, {{1, 0, 0}}, 1.0f).SetDelay(1.0f).OnComplete(count);
    auto paused = tween::Scale(waiting, 2.0f, 1.0f).OnComplete(count);
    paused.Pause();
    Step(0.1f);
    // One update each from the first two; the delayed and the paused tween have called nothing.
    EXPECT_EQ(calls, 2);

    scene.DestroyImmediate(gone);
    scene.Destroy(marked);  // marked now, freed at the end of the frame
    scene.DestroyImmediate(waiting);
    // Completing a tween whose node is gone must not touch the node or call OnComplete.
    delayed.Kill(true);
    Step(0.1f);
    scene.FlushDestroyed();
    StepMany(20, 0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(manager().ActiveCount(), 0u);
    EXPECT_FALSE(paused.IsActive());
    // Losing a node is an ordinary end for its tweens, so nothing may be logged.
    EXPECT_TRUE(sink->Entries().empty());
}

TEST_F(TweenTest, UnscaledTweensRunOnRealTimeWhileTheGameIsPaused) {
    float scaled = -1;
    float unscaled = -1;
    int timers = 0;
    tween::Float(0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    tween::Float(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
    tween::DelayedCall(0.5f, [&] { ++timers; }, true);
    tween::DelayedCall(0.5f, [&] { timers += 10; });
    // No scaled time but half a second of real time, as while paused. The scaled tween still
    // writes its start value, which is why it reads 0 and no longer -1.
    manager().Step(0.0f, 0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 0.5f);
    // The two timers add 1 and 10, so the sum tells which of them fired: here just the unscaled
    // one.
    EXPECT_EQ(timers, 1);
    // The other way round: the scaled timer has now had 0.25 of its 0.5 s and stays silent.
    manager().Step(0.25f, 0.0f);
    EXPECT_EQ(scaled, 0.25f);
    EXPECT_EQ(unscaled, 0.5f);
    EXPECT_EQ(timers, 1);
}

TEST_F(TweenTest, PausedTweensHoldTheirTimeAndPlayOn) {
    auto h = tween::LocalMoveY(node, 4.0f, 2.0f).SetEase(Ease::Linear);
    Step(0.5f);
    h.Pause();
    // Five seconds pass while paused, more than the whole tween lasts, and none of it may count.
    StepMany(10, 0.5f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(h.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 1.0f);
    h.Play();
    EXPECT_TRUE(h.IsPlaying());
    Step(0.5f);
    // One second of playing time in total: half of the way to 4.
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 2.0f);
}

TEST_F(TweenTest, AFlashTickerBehavesAsANormalTweenInTime) {
    int ticks = 0;
    int completed = 0;
    auto ticker = tween::Float(0, 1, 1.0f, {}).SetEase(Ease::Flash).OnUpdate([&] { ++ticks; }).OnComplete([&] {
        ++completed;
    });
    StepMany(9, 0.1f);
    EXPECT_EQ(ticks, 9);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(ticker.IsActive());
    // Longer than the 0.1 s still missing, so rounding in the sum of nine steps cannot leave the
    // tween just short of its end.
    Step(0.2f);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, WorldAndAxisMovesUnderAParent) {
    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale(2.0f);
    Node* child = scene.CreateNode("child", parent);
    tween::Move(child, {12, 4, 0}, 1.0f);
    // Two axes of one node driven by two tweens, the third set by game code meanwhile.
    tween::MoveX(node, 5.0f, 1.0f).SetEase(Ease::Linear);
    tween::MoveY(node, 7.0f, 2.0f).SetEase(Ease::Linear);
    Step(0.5f);
    // Halfway x is 5 * 0.5, and y, which takes twice as long, is 7 * 0.25.
    ExpectNear(node->Position(), {2.5f, 1.75f, 0});
    // Each axis tween must write its own axis alone, or the next step would undo this z.
    node->SetPosition({node->Position().x, node->Position().y, 9});
    Step(0.5f);
    ExpectNear(child->Position(), {12, 4, 0});
    // The parent sits at x = 10 with scale 2, so the world target (12, 4) is (12 - 10) / 2 = 1 and
    // 4 / 2 = 2 in local terms.
    ExpectNear(child->LocalPosition(), {1, 2, 0});
    ExpectNear(node->Position(), {5, 3.5f, 9});
    Step(1.0f);
    EXPECT_EQ(node->Position(), Vec3(5, 7, 9));
}

TEST_F(TweenTest, EulerRotationsTurnAsGivenSoAFullTurnIsOne) {
    // The angles themselves are interpolated. As rotations 0 and 360 degrees are the same, so
    // blending quaternions would leave the node standing still.
    tween::LocalRotate(node, {0, 360, 0}, 1.0f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_LT(AngleBetween(node->LocalRotation(), Quat::Euler(0, 90, 0)), 0.1f);
    Step(0.25f);
    EXPECT_LT(AngleBetween(node->LocalRotation(), Quat::Euler(0, 180, 0)), 0.1f);
    Step(0.5f);
    EXPECT_LT(AngleBetween(node->LocalRotation(), Quat::Identity()), 0.1f);

    Node* turned = scene.CreateNode("turned");
    turned->SetLocalEulerAngles({0, 30, 0});
    // Added to the turn the node already has: 30 + 90 = 120 degrees.
    tween::LocalRotateBy(turned, {0, 90, 0}, 1.0f);
    Step(1.0f);
    EXPECT_LT(AngleBetween(turned->LocalRotation(), Quat::Euler(0, 120, 0)), 0.1f);

    Node* parent = scene.CreateNode("parent");
    parent->SetLocalEulerAngles({0, 90, 0});
    Node* child = scene.CreateNode("child", parent);
    // The target is a world rotation, so it must be reached although the parent is turned by 90
    // degrees.
    tween::Rotate(child, {20, 45, 0}, 1.0f);
    Step(1.0f);
    EXPECT_LT(AngleBetween(child->Rotation(), Quat::Euler(20, 45, 0)), 0.1f);
}

TEST_F(TweenTest, QuaternionRotationTakesTheShortWay) {
    const Quat to = Quat::AngleAxis(120, Vec3::Up());
    tween::LocalRotateQuat(node, to, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    // Half of 120 degrees; the long way round would be at 120 degrees in the other direction by
    // now.
    EXPECT_LT(AngleBetween(node->LocalRotation(), Quat::AngleAxis(60, Vec3::Up())), 0.1f);
    Step(0.5f);
    EXPECT_LT(AngleBetween(node->LocalRotation(), to), 0.01f);
}

TEST_F(TweenTest, ValueTweensReadTheirGetterAtTheStartAndEndExactly) {
    float f = 1;
    Vec3 v{1, 2, 3};
    Color c = Color::White();
    float plain = -1;
    tween::To([&] { return f; }, [&](float x) { f = x; }, 0.3f, 1.0f).SetDelay(0.5f);
    tween::To([&] { return v; }, [&](Vec3 x) { v = x; }, Vec3{0.1f, 0.2f, 0.7f}, 1.0f).SetEase(Ease::Linear);
    tween::To([&] { return c; }, [&](Color x) { c = x; }, Color::White().WithAlpha(0), 1.0f).SetEase(Ease::Linear);
    tween::Float(0.1f, 0.7f, 1.0f, [&](float x) { plain = x; });
    f = 5;  // changed before the start: the tween goes from here
    Step(0.5f);
    // The delay ends here, so the start has just been read and nothing has moved yet.
    EXPECT_EQ(f, 5.0f);
    EXPECT_NEAR(c.a, 0.5f, 1e-6f);
    // Halfway between start and end on each axis, for example (1 + 0.1) / 2 = 0.55.
    ExpectNear(v, {0.55f, 1.1f, 1.85f});
    Step(0.5f);
    EXPECT_NEAR(f, 5.0f + (0.3f - 5.0f) * 0.75f, 1e-5f);
    StepMany(2, 0.5f);
    EXPECT_EQ(f, 0.3f);
    EXPECT_EQ(v, Vec3(0.1f, 0.2f, 0.7f));
    EXPECT_EQ(c, Color(1, 1, 1, 0));
    EXPECT_EQ(plain, 0.7f);
}

class TweenShakeTest : public TweenTest {
protected:
    // Local positions of a shake sampled every 1/60 s.
    std::vector<Vec3> Shake(uint64_t seed, Vec3 strength, float randomness = 90, bool snapping = false,
                            bool fadeOut = true) {
        // Seeded before the shake is made, so that each run with the same seed draws the same
        // random numbers.
        Random::Instance().Seed(seed);
        node->SetLocalPosition(kStart);
        tween::ShakePosition(node, 1.0f, strength, 10, randomness, snapping, fadeOut);
        std::vector<Vec3> samples;
        // Runs until no tween is left, so other tweens must not be active when this is called. The
        // last sample is taken after the step that ends the shake.
        while (manager().ActiveCount() > 0) {
            Step(1.0f / 60);
            samples.push_back(node->LocalPosition());
        }
        return samples;
    }
    // Not the origin, so that coming back to the start can be told from being reset to zero.
    static constexpr Vec3 kStart{3, 4, 5};
};

TEST_F(TweenShakeTest, RepeatsUnderTheSameSeedStaysInStrengthAndEndsOnTheStart) {
    const Vec3 strength{1, 2, 0};
    const std::vector<Vec3> first = Shake(7, strength);
    EXPECT_EQ(first, Shake(7, strength));
    EXPECT_NE(first, Shake(8, strength));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), kStart);
    float largest = 0;
    for (Vec3 p : first) {
        const Vec3 offset = p - kStart;
        EXPECT_LE(std::fabs(offset.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), strength.y + 1e-5f);
        // An axis with zero strength must not move at all, so there is no tolerance here.
        EXPECT_EQ(offset.z, 0.0f);
        largest = std::max(largest, offset.Length());
    }
    // Guards against a shake that passes the bounds above simply by hardly moving.
    EXPECT_GT(largest, 0.5f);
}

TEST_F(TweenShakeTest, WithoutRandomnessItVibratesBackAndForthOnOneLine) {
    Random::Instance().Seed(3);
    node->SetLocalPosition(kStart);
    tween::ShakePosition(node, 1.0f, 1.0f, 10, 0.0f, false, false);
    Vec3 axis;
    float lastSide = 0;
    // Each step lands on the next swing. The loop stops at nine because the tenth step ends the
    // shake, where the offset is zero.
    for (int shake = 1; shake < 10; ++shake) {
        Step(0.1f);
        const Vec3 offset = node->LocalPosition() - kStart;
        if (shake == 1) axis = offset.Normalized();
        // The cross product of parallel vectors is zero, so its length measures how far a swing
        // leaves the line of the first.
        EXPECT_LT(Vec3::Cross(offset, axis).Length(), 1e-3f) << "shake " << shake;
        const float side = Vec3::Dot(offset, axis);
        EXPECT_GT(std::fabs(side), 0.9f) << "shake " << shake;  // no fading: full strength each time
        if (shake > 1) {
            // Swings to opposite sides have opposite signs along the axis, which makes the product
            // negative.
            EXPECT_LT(side * lastSide, 0) << "shake " << shake;
        }
        lastSide = side;
    }
}

TEST_F(TweenShakeTest, FadesOutAndSnapsToWholeUnits) {
    const std::vector<Vec3> faded = Shake(11, {1, 1, 1});
    const size_t quarter = faded.size() / 4;
    auto largestIn = [&](size_t begin, size_t end) {
        float largest = 0;
        for (size_t i = begin; i < end; ++i) largest = std::max(largest, (faded[i] - kStart).Length());
        return largest;
    };
    // The largest swing of the last quarter must be under half of that in the first quarter. The
    // last range runs to the end of the list and takes in any samples left over by the division.
    EXPECT_LT(largestIn(3 * quarter, faded.size()), 0.5f * largestIn(0, quarter));

    for (Vec3 p : Shake(11, {3, 3, 3}, 90, true)) {
        // The start has whole coordinates, so snapped positions must be whole as well.
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        EXPECT_EQ(p.z, std::round(p.z));
    }
}

TEST_F(TweenShakeTest, RotationAndScaleShakesEndOnTheirStart) {
    const Quat rotation = Quat::Euler(10, 20, 30);
    node->SetLocalRotation(rotation);
    node->SetLocalScale(Vec3{1, 2, 3});
    tween::ShakeRotation(node, 0.5f, 30.0f);
    tween::ShakeScale(node, 0.7f, Vec3{0.5f, 0.5f, 0});
    Step(0.1f);  // on the first shake of both
    EXPECT_GT(AngleBetween(node->LocalRotation(), rotation), 10.0f);
    EXPECT_NE(node->LocalScale(), Vec3(1, 2, 3));
    EXPECT_EQ(node->LocalScale().z, 3.0f);
    // 0.85 s in all, past the end of both shakes.
    StepMany(3, 0.25f);
    EXPECT_LT(AngleBetween(node->LocalRotation(), rotation), 0.01f);
    EXPECT_EQ(node->LocalScale(), Vec3(1, 2, 3));
}

TEST_F(TweenTest, PunchesSwingTowardsThePunchAndSettleOnTheStart) {
    struct Case {
        float elasticity;
        bool swingsPast;
    };
    for (const Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.elasticity);
        node->SetLocalPosition({1, 1, 1});
        tween::PunchPosition(node, {0, 2, 0}, 1.0f, 10, c.elasticity);
        // The sign of the result depends on elasticity: at 0 the node swings out and back but not
        // below its start, at 1 it swings past to the other side.
        Step(0.025f);  // the first swing peaks a quarter swing in
        EXPECT_GT(node->LocalPosition().y, 1 + 1.5f);
        float lowest = 1;
        while (manager().ActiveCount() > 0) {
            // Small steps, so that the lowest point of a short swing isn't jumped over.
            Step(0.005f);
            lowest = std::min(lowest, node->LocalPosition().y);
        }
        EXPECT_EQ(lowest < 1 - 0.1f, c.swingsPast);
        EXPECT_EQ(node->LocalPosition(), Vec3(1, 1, 1));
    }
    node->SetLocalScale(Vec3{1, 2, 3});
    const Quat rotation = Quat::Euler(0, 45, 0);
    node->SetLocalRotation(rotation);
    tween::PunchScale(node, {0.5f, 0.5f, 0.5f}, 0.5f);
    tween::PunchRotation(node, {0, 0, 40}, 0.5f);
    Step(0.025f);
    EXPECT_GT(node->LocalScale().x, 1.3f);
    EXPECT_GT(AngleBetween(node->LocalRotation(), rotation), 20.0f);
    Step(1.0f);
    EXPECT_EQ(node->LocalScale(), Vec3(1, 2, 3));
    EXPECT_LT(AngleBetween(node->LocalRotation(), rotation), 0.01f);
}

TEST_F(TweenTest, LinearPathRunsAtEvenSpeedAndEndsOnTheLastWaypoint) {
    int completed = 0;
    // From the origin the path is 20 units long and takes 2 s, so each half second covers 5 units.
    // The points below also show that a path runs linearly by default, unlike a move.
    tween::Path(node, {{10, 0, 0}, {10, 10, 0}}, 2.0f).OnComplete([&] { ++completed; });
    Step(0.5f);
    ExpectNear(node->Position(), {5, 0, 0});
    Step(0.5f);
    ExpectNear(node->Position(), {10, 0, 0});
    Step(0.5f);
    ExpectNear(node->Position(), {10, 5, 0});
    Step(0.5f);
    EXPECT_EQ(node->Position(), Vec3(10, 10, 0));
    EXPECT_EQ(completed, 1);

    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({100, 0, 0});
    Node* child = scene.CreateNode("child", parent);
    // The last argument makes the waypoints local, so the parent's offset of 100 must not show in
    // the result.
    tween::Path(child, {{0, 3, 0}, {0.3f, 0.7f, 0.1f}}, 1.0f, PathType::Linear, true);
    Step(2.0f);
    EXPECT_EQ(child->LocalPosition(), Vec3(0.3f, 0.7f, 0.1f));
}

// Ended shakes and paths hand their shapes on to new tweens: nothing of the old one may show.
TEST_F(TweenTest, ShapesOfEndedTweensServeLaterOnesAsIfNew) {
    tween::Path(node, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, 1.0f, PathType::CatmullRom);
    tween::ShakePosition(node, 0.5f, 3.0f);
    Step(1.1f);
    Step(0.1f);
    ASSERT_EQ(manager().ActiveCount(), 0u);
    node->SetPosition({0, 0, 0});
    // From a caller's buffer, which may change as soon as the path is made.
    std::vector<Vec3> waypoints{{4, 0, 0}};
    tween::PathFrom(node, waypoints, 1.0f);
    // The path must have taken its own copy: with this point the node would head for -50 and not
    // be at 2 halfway.
    waypoints[0] = {-50, 0, 0};
    Step(0.5f);
    ExpectNear(node->Position(), {2, 0, 0});
    Step(0.5f);
    EXPECT_EQ(node->Position(), Vec3(4, 0, 0));
    Step(0.1f);
    const Vec3 rest = node->LocalPosition();
    // Any strength left over from the earlier shake of 3 would move the node here.
    tween::ShakePosition(node, 1.0f, Vec3(0, 0, 0));
    Step(0.3f);
    EXPECT_EQ(node->LocalPosition(), rest) << "a zero-strength shake stays put, whatever shook before";
}

TEST_F(TweenTest, CatmullRomPathPassesItsWaypointsAtEvenSpeed) {
    const std::vector<Vec3> waypoints{{4, 2, 0}, {8, -1, 1}, {12, 3, 2}, {12, 8, 0}};
    tween::Path(node, waypoints, 1.0f, PathType::CatmullRom);
    std::vector<Vec3> samples;
    // The limit keeps a path that fails to end from hanging the test; about 100 samples are
    // expected.
    while (manager().ActiveCount() > 0 && samples.size() < 200) {
        Step(0.01f);
        samples.push_back(node->Position());
    }
    EXPECT_EQ(samples.back(), waypoints.back());
    float shortest = 1e9f;
    float longest = 0;
    // The last stride is left out, since the final step may cover only what is left of the path.
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
        const float stride = Vec3::Distance(samples[i - 1], samples[i]);
        shortest = std::min(shortest, stride);
        longest = std::max(longest, stride);
    }
    EXPECT_LT(longest / shortest, 1.1f);
    for (Vec3 w : waypoints) {
        float nearest = 1e9f;
        for (Vec3 p : samples) nearest = std::min(nearest, Vec3::Distance(p, w));
        // A sample closer than one stride to each waypoint shows that the curve goes through the
        // points and doesn't just pass near them.
        EXPECT_LT(nearest, longest) << w.x << "," << w.y << "," << w.z;
    }
}

TEST_F(TweenTest, DelayedCallsFireOnceAfterTheirDelayUnlessKilled) {
    int fired = 0;
    int cancelled = 0;
    tween::DelayedCall(1.0f, [&] { ++fired; });
    auto h = tween::DelayedCall(0.5f, [&] { ++cancelled; });
    Step(0.25f);
    h.Kill();
    Step(0.5f);
    EXPECT_EQ(fired, 0);
    // Brings the total to exactly 1 s, which is enough for the call to fire.
    Step(0.25f);
    EXPECT_EQ(fired, 1);
    StepMany(5, 1.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(TweenTest, BadRequestsAreLoggedAndAnsweredWithNoTween) {
    auto sink = Log::Instance().Capture();
    // The settings are chained onto the invalid handle that Move returns for a null node, so each
    // of them must put up with having no tween.
    const TweenHandle none = tween::Move(nullptr, {1, 2, 3}, 1.0f).SetEase(Ease::InBack).SetLoops(3);
    EXPECT_FALSE(none.Valid());
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "tween::Move"));
    EXPECT_FALSE(tween::Path(node, {}, 1.0f).Valid());
    EXPECT_FALSE(tween::To(std::function<float()>{}, [](float) {}, 1.0f, 1.0f).Valid());
    EXPECT_EQ(manager().ActiveCount(), 0u);

    // A negative duration plays as an instant tween.
    tween::LocalMove(node, {1, 2, 3}, -1.0f);
    EXPECT_TRUE(sink->Contains(LogLevel::Warning, "duration"));
    // No time needs to pass for an instant tween, but it does need a step to take effect.
    Step(0.0f);
    EXPECT_EQ(node->LocalPosition(), Vec3(1, 2, 3));

    const TweenHandle ended = tween::Float(0, 1, 0.1f, {});
    Step(1.0f);
    // Cleared so that the warning looked for next can only come from the late SetEase.
    sink->Clear();
    ended.SetEase(Ease::Linear);
    EXPECT_TRUE(sink->Contains(LogLevel::Warning, "SetEase"));

    // A step started from a callback would walk the list inside its own walk and call this
    // callback again, so it is refused with an error.
    tween::Float(0, 1, 1.0f, {}).OnUpdate([] { TweenManager::Instance().Step(1, 1); });
    Step(0.1f);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "Step"));
}

}  // namespace
}  // namespace engine
