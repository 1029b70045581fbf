/*
 * Tests the engine clock and the coroutine runner that takes its frames and deltas from that
 * clock. Both are reached as singletons, so each fixture resets the registry before and after a
 * test, and the table-driven tests reset it again for each row. Clock tests open frames with
 * BeginFrame and work off the fixed steps that fall due. Routine tests first begin a frame and
 * then call the runner's Step, in that order, because a frame wait ends only in a later frame than
 * the one it began in. The small coroutines in the middle report through pointers to flags,
 * counters and vectors owned by the tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// --- Time ----------------------------------------------------------------------------------

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first, so that frame counts, time scale and log entries left by an earlier
        // test cannot reach this one.
        SingletonRegistry::ResetAll();
        log_ = Log::Instance().Capture();
    }
    void TearDown() override { SingletonRegistry::ResetAll(); }

    static Time& Clock() { return Time::Instance(); }

    // Runs one frame the way the frame loop does and returns how many fixed steps it ran.
    static int FrameWithFixedSteps(float delta) {
        Clock().BeginFrame(delta);
        int steps = 0;
        // This ends because BeginFixedStep takes one step off the due count; a loop that only read
        // FixedStepsDue would spin forever.
        while (Clock().FixedStepsDue() > 0) {
            Clock().BeginFixedStep();
            ++steps;
            Clock().EndFixedStep();
        }
        return steps;
    }

    std::shared_ptr<MemoryLogSink> log_;
};

// The order matters for the row with 2 s at scale 0.25: clamping first gives 1/3 and then 1/12,
// while scaling first would give 0.5 and then 1/3. The unscaled delta is reported unclamped, so it
// stays 2.
TEST_F(TimeTest, FrameDeltaIsClampedThenScaled) {
    struct Case {
        float unscaled;
        float scale;
        float scaled;
    };
    const Case cases[] = {
        {kFrame, 1.0f, kFrame},       {kFrame, 0.5f, kFrame * 0.5f},
        {kFrame, 0.0f, 0.0f},         {2.0f, 1.0f, 1.0f / 3.0f},
        {2.0f, 0.25f, 1.0f / 12.0f},  {1.0f / 3.0f, 1.0f, 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unscaled " << c.unscaled << " scale " << c.scale);
        // A fresh clock for each row makes the two running totals equal to this one frame's
        // deltas.
        SingletonRegistry::ResetAll();
        // Set before BeginFrame, because a frame's scaled delta is fixed when the frame begins.
        Clock().SetTimeScale(c.scale);
        Clock().BeginFrame(c.unscaled);
        EXPECT_FLOAT_EQ(Clock().DeltaTime(), c.scaled);
        EXPECT_FLOAT_EQ(Clock().UnscaledDeltaTime(), c.unscaled);
        EXPECT_FLOAT_EQ(static_cast<float>(Clock().TimeSinceStart()), c.scaled);
        EXPECT_FLOAT_EQ(static_cast<float>(Clock().UnscaledTime()), c.unscaled);
    }
}

TEST_F(TimeTest, ClocksSumTheirDeltasAndCountFrames) {
    Clock().BeginFrame(kFrame);
    Clock().BeginFrame(5.0f);  // a hitch
    Clock().SetTimeScale(2.0f);
    EXPECT_FLOAT_EQ(Clock().DeltaTime(), 1.0f / 3.0f) << "a new scale waits for the next frame";
    Clock().BeginFrame(kFrame);

    EXPECT_EQ(Clock().FrameCount(), 3u);
    // The unscaled clock takes the hitch whole: 1/60 + 5 + 1/60.
    EXPECT_NEAR(Clock().UnscaledTime(), 5.0 + 2.0 / 60.0, 1e-5);
    // The scaled clock takes the hitch as 1/3 s, and the last frame counts double because the
    // scale of 2 applies from there on.
    EXPECT_NEAR(Clock().TimeSinceStart(), 1.0 / 60.0 + 1.0 / 3.0 + 2.0 / 60.0, 1e-5);
}

// A negative scale becomes 0, which stops scaled time. NaN and infinity leave the last good scale
// of 0.5 in place and log one message each, hence the count of 2.
TEST_F(TimeTest, TimeScaleClampsNegativeAndIgnoresNonFinite) {
    Clock().SetTimeScale(-3.0f);
    EXPECT_EQ(Clock().TimeScale(), 0.0f);
    Clock().SetTimeScale(0.5f);
    Clock().SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    Clock().SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Clock().TimeScale(), 0.5f);
    EXPECT_EQ(log_->Count("non-finite time scale"), 2u);
}

// A negative, NaN or infinite delta adds no time to the clock but still counts as a frame, so
// three bad calls give frame count 3 and a total of exactly 0.
TEST_F(TimeTest, InvalidFrameDeltaCountsAsZero) {
    for (float bad : {-0.1f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        Clock().BeginFrame(bad);
        EXPECT_EQ(Clock().DeltaTime(), 0.0f);
        EXPECT_EQ(Clock().UnscaledDeltaTime(), 0.0f);
    }
    EXPECT_EQ(Clock().FrameCount(), 3u);
    EXPECT_EQ(Clock().UnscaledTime(), 0.0);
    EXPECT_EQ(log_->Count("invalid frame delta"), 3u);
}

TEST_F(TimeTest, SixtyHertzFramesRunFiveFixedStepsInSix) {
    // 0.1 s of frames is exactly five 0.02 s steps; float rounding must not lose the fifth.
    std::vector<int> perFrame;
    for (int i = 0; i < 6; ++i) perFrame.push_back(FrameWithFixedSteps(kFrame));
    // Time carried over, in seconds: 0.0167 is too short for a step; 0.0333 runs one and leaves
    // 0.0133; then 0.01, 0.0067 and 0.0033 are left; the sixth frame reaches 0.02 and runs the
    // last.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1}));
}

// The expected count is frames * delta * scale / 0.02. For example 12 frames of 1/60 s at scale
// 0.5 make 0.1 s, so 5 steps. Rows must stay within the limit of 8 steps a frame, or dropped
// backlog would spoil the sum: 0.13 s twice runs 6 steps and then 7, with 0.01 s carried between
// them.
TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    struct Case {
        float delta;
        float scale;
        int frames;
        int steps;
    };
    const Case cases[] = {
        {kFrame, 1.0f, 60, 50},  {0.02f, 1.0f, 10, 10},  {0.01f, 1.0f, 10, 5},
        {kFrame, 0.5f, 12, 5},   {kFrame, 0.0f, 30, 0},  {1.0f / 30.0f, 1.0f, 3, 5},
        {0.05f, 1.0f, 4, 10},    {0.05f, 2.0f, 4, 20},  {0.13f, 1.0f, 2, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.delta << " scale " << c.scale);
        SingletonRegistry::ResetAll();
        Clock().SetTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) steps += FrameWithFixedSteps(c.delta);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(TimeTest, SlowFrameIsClampedCappedAndItsBacklogDropped) {
    // 1 s clamps to 1/3 s: 16 steps are due, 8 run, the other 8 are dropped; 0.0133 s is left.
    EXPECT_EQ(FrameWithFixedSteps(1.0f), Time::kMaximumFixedStepsPerFrame);
    // 0.0133 s left over plus 0.0167 s makes 0.03 s, so one step. Had the backlog been kept, more
    // steps would be due here.
    EXPECT_EQ(FrameWithFixedSteps(kFrame), 1);
}

TEST_F(TimeTest, FixedStepSeesTheFixedDelta) {
    Clock().SetTimeScale(0.5f);
    // 0.1 s at half speed is 0.05 s of scaled time: two steps of 0.02 s, with 0.01 s left over.
    Clock().BeginFrame(0.1f);
    ASSERT_EQ(Clock().FixedStepsDue(), 2);
    EXPECT_FALSE(Clock().InFixedStep());

    Clock().BeginFixedStep();
    EXPECT_TRUE(Clock().InFixedStep());
    // Inside a step the delta is the plain fixed one, not halved by the time scale, which only
    // changes how often steps fall due.
    EXPECT_FLOAT_EQ(Clock().DeltaTime(), Time::kFixedDeltaTime);
    // A step is taken off the due count when it begins, not when it ends.
    EXPECT_EQ(Clock().FixedStepsDue(), 1);
    Clock().EndFixedStep();

    EXPECT_FALSE(Clock().InFixedStep());
    // Closing the step brings back the frame's own scaled delta.
    EXPECT_FLOAT_EQ(Clock().DeltaTime(), 0.05f);
}

// Goes through the wrong call orders one by one: ending with no step open, beginning twice,
// beginning with none due, and starting a frame while a step is open. Each logs an error and
// leaves the clock usable for the next part.
TEST_F(TimeTest, MisusedFixedStepsAreLoggedAndRefused) {
    Clock().BeginFrame(0.02f);
    Clock().EndFixedStep();
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "no fixed step is open"));

    Clock().BeginFixedStep();
    Clock().BeginFixedStep();
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "already open"));
    // The one due step was used by the first begin; the refused second one must not take the count
    // below zero.
    EXPECT_EQ(Clock().FixedStepsDue(), 0);
    Clock().EndFixedStep();

    Clock().BeginFixedStep();
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "no fixed step is due"));
    EXPECT_FALSE(Clock().InFixedStep());

    Clock().BeginFrame(0.02f);
    Clock().BeginFixedStep();
    // The new frame closes the forgotten step itself, so the delta read below is the frame's and
    // not the fixed one.
    Clock().BeginFrame(kFrame);
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "left a fixed step open"));
    EXPECT_FALSE(Clock().InFixedStep());
    EXPECT_FLOAT_EQ(Clock().DeltaTime(), kFrame);
}

// --- Routines ------------------------------------------------------------------------------

uint64_t CurrentFrame() { return Time::Instance().FrameCount(); }

// Sets a flag when the routine's frame is destroyed.
struct Probe {
    bool destroyed = false;
    int resumes = 0;
};

// As a local of a coroutine it is destroyed when the body ends and also when a suspended frame is
// thrown away. The flag alone cannot tell these apart, so tests read it together with resumes. The
// probe must outlive the routine.
struct Guard {
    Probe* probe;
    ~Guard() { probe->destroyed = true; }
};

// Records waits + 1 frame numbers: started in frame 1 with two waits it gives 1, 2, 3. With no
// waits it ends inside Start.
Routine FrameTrace(std::vector<uint64_t>* frames, int waits) {
    frames->push_back(CurrentFrame());
    for (int i = 0; i < waits; ++i) {
        co_await WaitFrame{};
        frames->push_back(CurrentFrame());
    }
}

// Has no end of its own, so it goes away only by being stopped or torn down. The counter goes up
// once for each wait that is over.
Routine GuardedLoop(Probe* probe) {
    Guard guard{probe};
    for (;;) {
        co_await WaitFrame{};
        ++probe->resumes;
    }
}

// Waits before its first push, so starting it adds nothing and the vector shows purely the order
// in which a step resumes routines.
Routine Tagged(std::vector<int>* order, int tag) {
    for (;;) {
        co_await WaitFrame{};
        order->push_back(tag);
    }
}

// The wait moves the inner Start into the runner's Step, where the list of routines is being
// worked through.
Routine StartsTraceNextFrame(std::vector<uint64_t>* frames) {
    co_await WaitFrame{};
    RoutineRunner::Instance().Start(FrameTrace(frames, 2));
}

// Declared ahead because the next coroutine starts it before its body appears.
Routine WaitFlag(const bool* flag, int* checks, bool* done);

Routine StartsWaitFlagNextFrame(const bool* flag, int* checks, bool* done) {
    co_await WaitFrame{};
    RoutineRunner::Instance().Start(WaitFlag(flag, checks, done));
}

// Uses the runner from a destructor, as a component's cleanup might.
struct RestartsOnDestroy {
    std::vector<uint64_t>* frames;
    ~RestartsOnDestroy() {
        // Stops the others before starting the new one; the other way round StopAll would end the
        // trace just started.
        RoutineRunner::Instance().StopAll();
        RoutineRunner::Instance().Start(FrameTrace(frames, 1));
    }
};

Routine RestartsWhenStopped(std::vector<uint64_t>* frames) {
    // Lives in the coroutine's frame, so its destructor runs while the runner is in the middle of
    // stopping this routine.
    RestartsOnDestroy cleanup{frames};
    for (;;) co_await WaitFrame{};
}

enum class Clocks { Scaled, Real };

Routine WaitSecondsThenMark(Clocks clock, float seconds, bool* done) {
    if (clock == Clocks::Scaled) {
        co_await WaitSeconds{seconds};
    } else {
        co_await WaitSecondsRealtime{seconds};
    }
    *done = true;
}

// Two waits in a row: the second has to measure from when the first was over, not from the
// routine's start.
Routine WaitFlagThenSeconds(const bool* flag, float seconds, std::vector<uint64_t>* frames) {
    co_await WaitUntil{[flag] { return *flag; }};
    frames->push_back(CurrentFrame());
    co_await WaitSeconds{seconds};
    frames->push_back(CurrentFrame());
}

// The predicate counts its own calls through a pointer, so a test can see how often the runner
// asks, not just the result.
Routine WaitFlag(const bool* flag, int* checks, bool* done) {
    co_await WaitUntil{[flag, checks] {
        ++*checks;
        return *flag;
    }};
    *done = true;
}

// Reaches resumes 1 and must not reach 2, which would mean that the stop was ignored at the second
// wait.
Routine StopsItself(Probe* probe) {
    Guard guard{probe};
    co_await WaitFrame{};
    RoutineRunner::Instance().Stop(RoutineRunner::Instance().Current());
    ++probe->resumes;  // the stop takes effect at the next wait
    co_await WaitFrame{};
    ++probe->resumes;
}

// Runs inside Start, before the caller has the handle, so Current is how the routine gets hold of
// its own.
Routine StopsBeforeItsFirstWait(Probe* probe) {
    Guard guard{probe};
    RoutineRunner::Instance().Stop(RoutineRunner::Instance().Current());
    co_await WaitFrame{};
    ++probe->resumes;
}

// Takes the vector by pointer and reads it only after its wait, so handles added after this
// routine was started are stopped as well.
Routine StopsNextFrame(const std::vector<RoutineHandle>* targets) {
    co_await WaitFrame{};
    for (RoutineHandle target : *targets) RoutineRunner::Instance().Stop(target);
}

Routine WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await WaitFrame{};
}

Routine WaitForRoutine(RoutineHandle other, std::vector<uint64_t>* frames) {
    co_await WaitRoutine{other};
    frames->push_back(CurrentFrame());
}

// This wait could not end by itself, so the flag shows that the runner refused it and let the
// routine go on.
Routine WaitsForItself(bool* done) {
    co_await WaitRoutine{RoutineRunner::Instance().Current()};
    *done = true;
}

std::string At(const char* what) {
    return std::string(what) + "@" + std::to_string(CurrentFrame());
}

Routine Child(std::vector<std::string>* trace, Probe* probe) {
    Guard guard{probe};
    trace->push_back(At("child start"));
    co_await WaitFrame{};
    trace->push_back(At("child end"));
}

Routine Parent(std::vector<std::string>* trace, Probe* childProbe) {
    trace->push_back(At("parent start"));
    co_await Child(trace, childProbe);
    trace->push_back(At("parent after child"));
    co_await WaitFrame{};
    trace->push_back(At("parent end"));
}

// The co_return is what makes this a coroutine; its body runs when it is started or awaited, not
// when it is called.
Routine Counts(int* count) {
    ++*count;
    co_return;
}

Routine AwaitsInstantChildren(int* count, bool* done) {
    co_await Counts(count);
    co_await Counts(count);
    // A null child must be reported and passed over, not end the parent.
    co_await Routine{};
    *done = true;
}

Routine ThrowsNextFrame(const char* message) {
    co_await WaitFrame{};
    throw std::runtime_error(message);
}

Routine ThrowsAtOnce() {
    throw std::runtime_error("thrown before any wait");
    // Cannot be reached, but it makes the function a coroutine. Without it the exception would
    // leave the plain call in the test before the runner had a routine to start.
    co_return;
}

Routine CatchesChild(std::string* caught) {
    try {
        co_await ThrowsNextFrame("child broke");
    } catch (const std::runtime_error& e) {
        *caught = e.what();
    }
}

// The exception comes out of the co_await, so the increment is skipped and the guard is destroyed
// as the body unwinds.
Routine LetsChildThrow(Probe* probe) {
    Guard guard{probe};
    co_await ThrowsNextFrame("nobody caught this");
    ++probe->resumes;
}

// The first check, at the wait itself, returns false so that the routine suspends; the second one
// then throws from the runner's Step and not from Start.
Routine PredicateThrowsInStep(Probe* probe, int* checks) {
    Guard guard{probe};
    co_await WaitUntil{[checks]() -> bool {
        if (++*checks > 1) throw std::runtime_error("predicate broke");
        return false;
    }};
    ++probe->resumes;
}

Routine PredicateStopsItsRoutine(Probe* probe) {
    Guard guard{probe};
    // Lives in the coroutine's frame and is captured by reference, so the predicate would read
    // freed memory if StopAll destroyed the frame while the predicate was still running.
    int calls = 0;
    co_await WaitUntil{[probe, &calls] {
        if (++calls == 1) return false;  // the check at the wait itself
        RoutineRunner::Instance().StopAll();
        // Returns true, which says the wait is over, yet the routine must not resume because it
        // has been stopped.
        return !probe->destroyed;  // reads the frame: it must still be alive here
    }};
    ++probe->resumes;
}

Routine StepsFromInside() {
    RoutineRunner::Instance().Step();
    co_return;
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAll();
        log_ = Log::Instance().Capture();
        Time::Instance().BeginFrame(kFrame);  // routines start in frame 1, before its step
    }
    // Routines still waiting are destroyed here, while the state they point at is alive.
    void TearDown() override { SingletonRegistry::ResetAll(); }

    static RoutineRunner& Runner() { return RoutineRunner::Instance(); }
    static void Frame(float delta = kFrame) {
        // The frame must begin before the step: a routine that waited in the current frame is not
        // resumed by another step in that same frame.
        Time::Instance().BeginFrame(delta);
        Runner().Step();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    std::shared_ptr<MemoryLogSink> log_;
    // Members and not test locals: TearDown destroys routines that still wait, and their guards
    // then write to these probes, after the test body's own locals are gone.
    std::array<Probe, 3> probes_{};
    std::vector<uint64_t> frames_;
};

// Calling a coroutine function only makes the routine; without Start the runner doesn't know it,
// however many frames pass.
TEST_F(RoutineTest, NothingRunsUntilStarted) {
    Routine routine = FrameTrace(&frames_, 1);
    Frames(2);
    EXPECT_TRUE(frames_.empty());
    EXPECT_EQ(Runner().Count(), 0u);
}

TEST_F(RoutineTest, WaitFrameResumesInTheNextFramesStep) {
    const RoutineHandle handle = Runner().Start(FrameTrace(&frames_, 2));
    EXPECT_EQ(frames_, (std::vector<uint64_t>{1})) << "runs up to its first wait at once";
    EXPECT_TRUE(Runner().IsRunning(handle));

    Runner().Step();
    EXPECT_EQ(frames_, (std::vector<uint64_t>{1})) << "not in the step of the frame it waited in";

    // Runs frames 2, 3 and 4. The trace ends in frame 3, so frame 4 must add nothing.
    Frames(3);
    EXPECT_EQ(frames_, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_FALSE(Runner().IsRunning(handle));
    EXPECT_EQ(Runner().Count(), 0u);
}

TEST_F(RoutineTest, RoutineStartedDuringStepRunsAtOnceButOnlyOncePerStep) {
    Runner().Start(StartsTraceNextFrame(&frames_));
    Runner().Step();
    // In frame 2 the outer routine starts the trace, which records 2 at once. A second entry for
    // frame 2 would mean that the same step had also resumed the newcomer.
    Frame();
    EXPECT_EQ(frames_, (std::vector<uint64_t>{2}));
    Frames(2);
    EXPECT_EQ(frames_, (std::vector<uint64_t>{2, 3, 4}));
}

TEST_F(RoutineTest, ConditionOfARoutineStartedDuringStepIsCheckedOncePerFrame) {
    const bool ready = false;
    int checks = 0;
    bool done = false;
    Runner().Start(StartsWaitFlagNextFrame(&ready, &checks, &done));
    Frame();
    // The one check is made at the wait itself; the step that started the routine must not ask
    // again.
    EXPECT_EQ(checks, 1);
    Frame();
    EXPECT_EQ(checks, 2);
}

TEST_F(RoutineTest, LocalDestructorsMayUseTheRunner) {
    const RoutineHandle handle = Runner().Start(RestartsWhenStopped(&frames_));
    Runner().Stop(handle);
    EXPECT_FALSE(Runner().IsRunning(handle));
    EXPECT_EQ(frames_, (std::vector<uint64_t>{1}));
    // The one left is the trace started by the destructor; it must outlive the Stop call that was
    // under way.
    EXPECT_EQ(Runner().Count(), 1u);
    Frame();
    EXPECT_EQ(frames_, (std::vector<uint64_t>{1, 2}));
}

TEST_F(RoutineTest, ResumesInStartOrderAcrossStopsAndStarts) {
    std::vector<int> order;
    std::vector<RoutineHandle> handles;
    for (int tag = 0; tag < 4; ++tag) handles.push_back(Runner().Start(Tagged(&order, tag)));
    Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));

    order.clear();
    Runner().Stop(handles[1]);
    Frame();
    // Started after a place was freed by the stop, it still goes to the end: the next step gives
    // 0, 2, 3, 4.
    Runner().Start(Tagged(&order, 4));
    Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 0, 2, 3, 4}));
    EXPECT_EQ(Runner().Count(), 4u);
}

// The frame count is seconds / (delta * scale): 0.5 s at half speed takes 60 frames of 1/60 s.
// Real-time rows leave the scale out, so 0.1 s takes 6 frames even while paused. Zero and negative
// times still wait for the next frame.
TEST_F(RoutineTest, TimedWaitsResumeOnTheFirstStepPastTheirDuration) {
    struct Case {
        const char* name;
        Clocks clock;
        float seconds;
        float scale;
        int frames;  // steps after the starting frame; -1: never (within 600 frames)
        float delta = kFrame;
    };
    const Case cases[] = {
        {"scaled", Clocks::Scaled, 0.5f, 1.0f, 30},
        {"scaled long", Clocks::Scaled, 1.5f, 1.0f, 90},
        {"scaled in tenths", Clocks::Scaled, 0.3f, 1.0f, 3, 0.1f},  // float sums fall short
        {"scaled at half speed", Clocks::Scaled, 0.5f, 0.5f, 60},
        {"scaled at double speed", Clocks::Scaled, 0.5f, 2.0f, 15},
        {"scaled while paused", Clocks::Scaled, 0.1f, 0.0f, -1},
        {"zero seconds", Clocks::Scaled, 0.0f, 1.0f, 1},
        {"zero seconds while paused", Clocks::Scaled, 0.0f, 0.0f, 1},
        {"negative seconds", Clocks::Scaled, -1.0f, 1.0f, 1},
        {"realtime at half speed", Clocks::Real, 0.5f, 0.5f, 30},
        {"realtime while paused", Clocks::Real, 0.1f, 0.0f, 6},
        {"realtime zero seconds", Clocks::Real, 0.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also destroys the routine of the row before, which may still be waiting with a pointer
        // to a flag that no longer exists.
        SingletonRegistry::ResetAll();
        Time::Instance().SetTimeScale(c.scale);
        Time::Instance().BeginFrame(c.delta);
        bool done = false;
        Runner().Start(WaitSecondsThenMark(c.clock, c.seconds, &done));
        // A step in the starting frame must not end even a wait of zero seconds; if it did, the
        // result would be 0 and not 1.
        Runner().Step();
        int resumedAfter = done ? 0 : -1;
        for (int frame = 1; frame <= 600 && !done; ++frame) {
            Frame(c.delta);
            if (done) resumedAfter = frame;
        }
        EXPECT_EQ(resumedAfter, c.frames);
    }
}

TEST_F(RoutineTest, TimedWaitCountsFromTheMomentOfTheWait) {
    bool ready = false;
    Runner().Start(WaitFlagThenSeconds(&ready, 0.1f, &frames_));
    // SetUp has begun frame 1, so this ends in frame 10. The 0.1 s wait then begins in frame 11
    // and takes 6 frames, to 17.
    Frames(9);
    ready = true;
    Frame();  // frame 11
    Frames(6);
    EXPECT_EQ(frames_, (std::vector<uint64_t>{11, 17}));
}

TEST_F(RoutineTest, HitchAdvancesScaledWaitsOnlyByTheMaximumDelta) {
    bool scaledDone = false;
    bool realDone = false;
    Runner().Start(WaitSecondsThenMark(Clocks::Scaled, 1.0f, &scaledDone));
    Runner().Start(WaitSecondsThenMark(Clocks::Real, 1.0f, &realDone));
    // Real time passes 5 s at once, but scaled time gains only 1/3 s a frame and needs three such
    // frames for its 1 s.
    Frame(5.0f);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    Frame(5.0f);
    EXPECT_FALSE(scaledDone);
    Frame(5.0f);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    bool ready = false;
    int checks = 0;
    bool done = false;
    Runner().Start(WaitFlag(&ready, &checks, &done));
    EXPECT_EQ(checks, 1);
    // Unlike a frame wait, a condition is checked again in the step of its starting frame: one
    // check at the wait, one here and three in the next frames make 5.
    Runner().Step();
    Frames(3);
    EXPECT_EQ(checks, 5);
    EXPECT_FALSE(done);

    ready = true;
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 6);
}

TEST_F(RoutineTest, WaitUntilAlreadyTrueGoesOnAtOnce) {
    const bool ready = true;
    int checks = 0;
    bool done = false;
    Runner().Start(WaitFlag(&ready, &checks, &done));
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 1);
}

TEST_F(RoutineTest, StoppedRoutineIsDestroyedAndNeverResumes) {
    Probe& probe = probes_[0];
    const RoutineHandle handle = Runner().Start(GuardedLoop(&probe));
    Frame();
    ASSERT_EQ(probe.resumes, 1);

    Runner().Stop(handle);
    EXPECT_TRUE(probe.destroyed);
    EXPECT_FALSE(Runner().IsRunning(handle));
    EXPECT_EQ(Runner().Count(), 0u);
    Frames(3);
    EXPECT_EQ(probe.resumes, 1);

    // Stopping an ended, a default or an unknown handle has no effect and is not an error.
    Runner().Stop(handle);
    Runner().Stop(RoutineHandle{});
    Runner().Stop(RoutineHandle{9999});
    EXPECT_FALSE(log_->Contains(LogLevel::Error, ""));
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    Probe& probe = probes_[0];
    const RoutineHandle handle = Runner().Start(StopsItself(&probe));
    Frame();
    EXPECT_EQ(probe.resumes, 1);
    EXPECT_TRUE(probe.destroyed);
    EXPECT_FALSE(Runner().IsRunning(handle));
    Frames(2);
    EXPECT_EQ(probe.resumes, 1);

    Probe& early = probes_[1];
    const RoutineHandle stoppedAtOnce = Runner().Start(StopsBeforeItsFirstWait(&early));
    EXPECT_TRUE(early.destroyed);
    EXPECT_FALSE(Runner().IsRunning(stoppedAtOnce));
    Frame();
    EXPECT_EQ(early.resumes, 0);
}

// The start order is first target, stopper, second target. In frame 2 the first resumes once
// before it is stopped, while the second is stopped before its turn comes.
TEST_F(RoutineTest, RoutineStopsOthersBeforeAndAfterItInOrder) {
    std::vector<RoutineHandle> targets;
    targets.push_back(Runner().Start(GuardedLoop(&probes_[0])));
    Runner().Start(StopsNextFrame(&targets));
    targets.push_back(Runner().Start(GuardedLoop(&probes_[1])));

    Frame();
    EXPECT_EQ(probes_[0].resumes, 1) << "ran before the stopper in the same step";
    EXPECT_EQ(probes_[1].resumes, 0) << "its wait was over, but it was stopped first";
    EXPECT_TRUE(probes_[0].destroyed);
    EXPECT_TRUE(probes_[1].destroyed);
    EXPECT_EQ(Runner().Count(), 0u);
    Frames(2);
    EXPECT_EQ(probes_[0].resumes + probes_[1].resumes, 1);
}

TEST_F(RoutineTest, WaitRoutineResumesWhenTheOtherEnds) {
    const RoutineHandle worker = Runner().Start(WaitFrames(2));
    Runner().Start(WaitForRoutine(worker, &frames_));
    Runner().Step();
    Frame();
    EXPECT_TRUE(frames_.empty());
    Frame();  // the worker ends in frame 3's step, before the waiter's turn
    EXPECT_EQ(frames_, (std::vector<uint64_t>{3}));
}

TEST_F(RoutineTest, WaitRoutineResumesWhenTheOtherIsStopped) {
    const RoutineHandle worker = Runner().Start(GuardedLoop(&probes_[0]));
    Runner().Start(WaitForRoutine(worker, &frames_));
    Frames(2);
    EXPECT_TRUE(frames_.empty());
    Runner().Stop(worker);
    // Stop itself doesn't resume the waiter; it goes on in the next step, in frame 4.
    Frame();
    EXPECT_EQ(frames_, (std::vector<uint64_t>{4}));
}

TEST_F(RoutineTest, WaitRoutineOnAnEndedOrInvalidHandleGoesOnAtOnce) {
    const RoutineHandle ended = Runner().Start(WaitFrames(0));
    Runner().Start(WaitForRoutine(ended, &frames_));
    Runner().Start(WaitForRoutine(RoutineHandle{}, &frames_));
    EXPECT_EQ(frames_, (std::vector<uint64_t>{1, 1}));

    bool done = false;
    Runner().Start(WaitsForItself(&done));
    EXPECT_TRUE(done);
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "cannot wait for itself"));
}

TEST_F(RoutineTest, AwaitedChildRunsInsideItsParent) {
    std::vector<std::string> trace;
    const RoutineHandle parent = Runner().Start(Parent(&trace, &probes_[0]));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start@1", "child start@1"}));
    // The child runs as part of its parent and is no entry of its own in the runner.
    EXPECT_EQ(Runner().Count(), 1u);

    Runner().Step();
    Frame();
    // The parent goes on in the same step in which its child ends, without losing a frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start@1", "child start@1", "child end@2",
                                               "parent after child@2"}));
    EXPECT_TRUE(probes_[0].destroyed);
    Frame();
    EXPECT_EQ(trace.back(), "parent end@3");
    EXPECT_FALSE(Runner().IsRunning(parent));
}

TEST_F(RoutineTest, ChildThatEndsAtOnceDoesNotSuspendItsParent) {
    int count = 0;
    bool done = false;
    Runner().Start(AwaitsInstantChildren(&count, &done));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "routine that is null"));
}

TEST_F(RoutineTest, StoppingAParentDestroysItsChild) {
    std::vector<std::string> trace;
    const RoutineHandle parent = Runner().Start(Parent(&trace, &probes_[0]));
    Runner().Stop(parent);
    EXPECT_TRUE(probes_[0].destroyed);
    Frames(2);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(RoutineTest, ChildExceptionReachesItsParent) {
    std::string caught;
    Runner().Start(CatchesChild(&caught));
    Frame();
    EXPECT_EQ(caught, "child broke");
    // An exception the parent catches must not be logged as well.
    EXPECT_FALSE(log_->Contains(LogLevel::Error, "child broke"));

    const RoutineHandle uncaught = Runner().Start(LetsChildThrow(&probes_[0]));
    Frame();
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "nobody caught this"));
    EXPECT_FALSE(Runner().IsRunning(uncaught));
    EXPECT_TRUE(probes_[0].destroyed);
    EXPECT_EQ(probes_[0].resumes, 0);
}

TEST_F(RoutineTest, StopAllOfStopsOnlyThatOwnersRoutines) {
    // Both owners hold the same value, so only their addresses can tell them apart.
    const int ownerA = 0;
    const int ownerB = 0;
    const RoutineHandle a1 = Runner().Start(GuardedLoop(&probes_[0]), &ownerA);
    const RoutineHandle b = Runner().Start(GuardedLoop(&probes_[1]), &ownerB);
    const RoutineHandle a2 = Runner().Start(GuardedLoop(&probes_[2]), &ownerA);

    Runner().StopAllOf(&ownerA);
    EXPECT_FALSE(Runner().IsRunning(a1));
    EXPECT_FALSE(Runner().IsRunning(a2));
    EXPECT_TRUE(Runner().IsRunning(b));
    EXPECT_TRUE(probes_[0].destroyed && probes_[2].destroyed);
    Frame();
    EXPECT_EQ(probes_[1].resumes, 1);

    Runner().StopAll();
    EXPECT_TRUE(probes_[1].destroyed);
    EXPECT_EQ(Runner().Count(), 0u);
}

TEST_F(RoutineTest, TeardownDestroysWaitingRoutines) {
    Runner().Start(GuardedLoop(&probes_[0]));
    SingletonRegistry::ResetAll();
    EXPECT_TRUE(probes_[0].destroyed);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    std::vector<int> order;
    // Started ahead of the tagged routine, so the exception comes first in the step and the other
    // must still get its turn.
    const RoutineHandle thrower = Runner().Start(ThrowsNextFrame("gust sensor exploded"));
    Runner().Start(Tagged(&order, 7));
    Frame();
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "gust sensor exploded"));
    EXPECT_FALSE(Runner().IsRunning(thrower));
    Frame();
    EXPECT_EQ(order, (std::vector<int>{7, 7}));

    const RoutineHandle atOnce = Runner().Start(ThrowsAtOnce());
    // A valid handle only says that the start was accepted; this routine had already ended when
    // Start returned.
    EXPECT_TRUE(atOnce.Valid());
    EXPECT_FALSE(Runner().IsRunning(atOnce));
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "thrown before any wait"));
}

TEST_F(RoutineTest, PredicateExceptionEndsItsRoutine) {
    int checks = 0;
    const RoutineHandle handle = Runner().Start(PredicateThrowsInStep(&probes_[0], &checks));
    Runner().Step();
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "predicate broke"));
    EXPECT_FALSE(Runner().IsRunning(handle));
    EXPECT_TRUE(probes_[0].destroyed);
    Frame();
    // Two checks in frame 1, at the wait and in the step, and none after the exception.
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(probes_[0].resumes, 0);
}

TEST_F(RoutineTest, PredicateMayStopItsOwnRoutine) {
    Runner().Start(PredicateStopsItsRoutine(&probes_[0]));
    Runner().Step();
    EXPECT_TRUE(probes_[0].destroyed);
    EXPECT_EQ(probes_[0].resumes, 0);
    EXPECT_EQ(Runner().Count(), 0u);
}

TEST_F(RoutineTest, NullRoutineIsLoggedAndGetsAnInvalidHandle) {
    EXPECT_FALSE(Runner().Start(Routine{}).Valid());
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "routine is null"));

    Routine first = FrameTrace(&frames_, 0);
    // Moving leaves first null, so starting it is refused in the same way as an empty routine,
    // while second still holds the coroutine and runs.
    Routine second = std::move(first);
    EXPECT_FALSE(Runner().Start(std::move(first)).Valid());
    EXPECT_EQ(log_->Count("routine is null"), 2u);
    EXPECT_TRUE(Runner().Start(std::move(second)).Valid());
    EXPECT_EQ(frames_.size(), 1u);
}

TEST_F(RoutineTest, StepFromInsideARoutineIsRefused) {
    std::vector<int> order;
    Runner().Start(Tagged(&order, 1));
    // Start runs the body at once, so Step is called from inside a routine although no outer step
    // is going on.
    Runner().Start(StepsFromInside());
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "RoutineRunner::Step"));
    EXPECT_TRUE(order.empty());
}

TEST_F(RoutineTest, HandlesAreUniqueAndDefaultIsInvalid) {
    EXPECT_FALSE(RoutineHandle{}.Valid());
    // Both end inside Start, so this also shows that an ended routine's handle isn't given out
    // again.
    const RoutineHandle a = Runner().Start(WaitFrames(0));
    const RoutineHandle b = Runner().Start(WaitFrames(0));
    EXPECT_TRUE(a.Valid() && b.Valid());
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace engine
