/*
 * Drives the scene singletons, the routine host and the game's start-up one frame at a time, and
 * checks the results through the game state, the windows, the saved values and the captured log.
 * SceneTest supplies the frame stepping and the log; LaunchTest installs the game plan on top, and
 * its ColdStart plays from the creation of Launch through Loading to Main. Since the tests step
 * the frames themselves, many expectations depend on being read before or after a particular Frame
 * call. Singletons are shared state, so tests that loop over variants call
 * SingletonRegistry::ResetAll at the head of each pass.
 */
#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "economy/OfflineMgr.h"
#include "economy/OfflineWindow.h"
#include "economy/WorldMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/SingletonMonoBehavior.h"
#include "framework/flow/BattleMgr.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/flow/Launch.h"
#include "framework/flow/LoadingWindow.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/TimeMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/WindowMgr.h"
#include "game/GameWiring.h"
#include "support/FreshEngineTest.h"

namespace framework {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames enough for any start-up in these tests; reaching it means start-up hangs.
constexpr int kFrameLimit = 600;

using Steps = std::vector<std::string>;

class SceneTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        log = engine::Log::Instance().Capture();
    }

    static engine::Scene& scene() { return engine::SceneManager::Instance().Active(); }
    // A new FrameLoop is built for each step, so whatever has to last from one frame to the next
    // must live outside it, in the scene or the singletons.
    static void Frame(float dt = kFrame) { engine::FrameLoop(scene()).Step(dt); }
    static GameState State() { return GameStateMgr::Instance().curState; }
    // Runs frames until the game state leaves `state`; false when it never does.
    static bool RunWhile(GameState state, float dt = kFrame) {
        // The state is tested before each frame, so a state that was already left costs no frame.
        // The return line reads it once more, which lets a change made by the very last permitted
        // frame still count as success.
        for (int i = 0; i < kFrameLimit && State() == state; ++i) Frame(dt);
        return State() != state;
    }

    std::shared_ptr<engine::MemoryLogSink> log;
};

// ---- Scene singletons --------------------------------------------------------------------------

class Probe : public SingletonMonoBehavior<Probe> {
public:
    static constexpr std::string_view kName = "Probe";
    // Stays 0 on a duplicate, because AwakeSingleton is reached only by the component that becomes
    // the instance.
    int awakes = 0;

protected:
    void AwakeSingleton() override { ++awakes; }
};

class Bystander : public engine::Component {};

using SceneSingletonTest = SceneTest;

TEST_F(SceneSingletonTest, InstanceMakesOneNodeNamedAfterTheType) {
    Probe& probe = Probe::Instance();
    // Comparing addresses shows that the second call finds the first object; the root count below
    // would rise to 2 if it had made another node.
    EXPECT_EQ(&Probe::Instance(), &probe);
    EXPECT_EQ(probe.node().Name(), "Probe");
    EXPECT_EQ(scene().RootCount(), 1u);
    EXPECT_EQ(probe.awakes, 1);
}

TEST_F(SceneSingletonTest, InstanceAdoptsOneAlreadyInTheScene) {
    Probe* placed = scene().CreateNode("Holder")->AddComponent<Probe>();
    EXPECT_EQ(&Probe::Instance(), placed);
    EXPECT_EQ(scene().RootCount(), 1u);
}

TEST_F(SceneSingletonTest, ADuplicateDestroysItselfAndItsNode) {
    Probe& first = Probe::Instance();
    // The duplicate is only marked for destruction when it is added. It can therefore still be
    // read for its awakes count, and its node leaves the scene at FlushDestroyed; second must not
    // be used after that.
    Probe* second = scene().CreateNode("Extra")->AddComponent<Probe>();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "has instance destory Probe"));
    EXPECT_EQ(second->awakes, 0);
    scene().FlushDestroyed();
    EXPECT_EQ(scene().Find("Extra"), nullptr);
    EXPECT_EQ(&Probe::Instance(), &first);
}

// A duplicate added to somebody else's node must not take that node and its components along.
TEST_F(SceneSingletonTest, ADuplicateOnASharedNodeLeavesTheNode) {
    Probe::Instance();
    engine::Node* shared = scene().CreateNode("Shared");
    shared->AddComponent<Bystander>();
    shared->AddComponent<Probe>();
    scene().FlushDestroyed();
    ASSERT_EQ(scene().Find("Shared"), shared);
    EXPECT_NE(shared->GetComponent<Bystander>(), nullptr);
    EXPECT_EQ(shared->GetComponent<Probe>(), nullptr);
}

TEST_F(SceneSingletonTest, ADestroyedInstanceIsReplacedByANewOne) {
    Probe& first = Probe::Instance();
    scene().Destroy(&first.node());
    // Existing stops reporting the instance as soon as Destroy is called, before the flush, so
    // nobody can pick up a dying singleton in between.
    EXPECT_EQ(Probe::Existing(), nullptr);
    scene().FlushDestroyed();
    Probe& second = Probe::Instance();
    EXPECT_EQ(second.awakes, 1);
    // One root means the old node is gone and only the replacement's node is left.
    EXPECT_EQ(scene().RootCount(), 1u);
}

// ---- CoDelegator -------------------------------------------------------------------------------

engine::Routine CountFrames(int* frames, int limit) {
    // The count goes up before the routine suspends, so a limit of 3 leaves *frames at 3. The
    // routine keeps the caller's pointer across frames, so the int must outlive it.
    for (int i = 0; i < limit; ++i) {
        ++*frames;
        co_await engine::WaitFrame{};
    }
}

// Reads *frames only once the other routine has ended, so *seen keeps its starting value for as
// long as the wait lasts.
engine::Routine AfterRoutine(engine::RoutineHandle other, const int* frames, int* seen) {
    co_await engine::WaitRoutine{other};
    *seen = *frames;
}

using CoDelegatorTest = SceneTest;

TEST_F(CoDelegatorTest, AnotherRoutineCanWaitOnTheHandle) {
    int frames = 0;
    int seen = -1;
    CoDelegator& delegator = CoDelegator::Instance();
    const engine::RoutineHandle counting = delegator.Coroutine(CountFrames(&frames, 3));
    delegator.Coroutine(AfterRoutine(counting, &frames, &seen));
    // Five frames leave room for three counting steps, the end of that routine and the resumption
    // of the waiter. A waiter released too early would have recorded less than 3.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(delegator.IsRunning(counting));
}

TEST_F(CoDelegatorTest, StopCoroutineExStopsTheRoutine) {
    int frames = 0;
    CoDelegator& delegator = CoDelegator::Instance();
    const engine::RoutineHandle counting = delegator.Coroutine(CountFrames(&frames, 100));
    Frame();
    delegator.StopCoroutineEx(counting);
    // Sampled after the stop and compared with itself later, so the test does not depend on how
    // many steps the routine made before it was stopped.
    const int atStop = frames;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(frames, atStop);
    EXPECT_FALSE(delegator.IsRunning(counting));
}

TEST_F(CoDelegatorTest, ANullRoutineIsAnError) {
    CoDelegator& delegator = CoDelegator::Instance();
    EXPECT_FALSE(delegator.Coroutine(engine::Routine()).Valid());
    delegator.StopCoroutineEx(engine::RoutineHandle{});
    // One line comes from starting an empty routine and one from stopping an invalid handle; both
    // calls return normally.
    EXPECT_EQ(log->Count("routine is null"), 2u);
}

TEST_F(CoDelegatorTest, RoutinesEndWithTheDelegator) {
    int frames = 0;
    CoDelegator& delegator = CoDelegator::Instance();
    const engine::RoutineHandle counting = delegator.Coroutine(CountFrames(&frames, 100));
    scene().Destroy(&delegator.node());
    Frame();
    // The runner is asked directly because the delegator has been destroyed by now. With a limit
    // of 100 the routine cannot have finished by itself after one frame.
    EXPECT_FALSE(engine::RoutineRunner::Instance().IsRunning(counting));
}

// ---- Start-up ----------------------------------------------------------------------------------

class LaunchTest : public SceneTest {
protected:
    // The whole game's managers, steps and registrations, as the program installs them.
    void SetUp() override {
        // The base set-up comes first, so the log is already being captured while the plan is
        // installed.
        SceneTest::SetUp();
        game::InstallGamePlan();
    }
    static engine::QuietSystemInfo& system() { return engine::Services::Instance().QuietSystemService(); }
    static LoadingWindow* Loading() {
        // Gives null when the window is not found or has another type. A loading window that has
        // been closed is still found, and later tests read its fields after the screen has ended.
        return dynamic_cast<LoadingWindow*>(WindowMgr::Instance().FindWindow(LoadingWindow::kName));
    }
    // Starts the game and plays it until the first loading screen has ended.
    static void ColdStart() {
        Launch::Instance();
        // This frame takes the state from None to Loading. Without it RunWhile would return at
        // once, since the state is not Loading yet, and the check for Main would fail. The ASSERT
        // macros leave only this helper, not the test that called it.
        Frame();
        ASSERT_TRUE(RunWhile(GameState::Loading));
        ASSERT_EQ(State(), GameState::Main);
    }
    // Index of the first log line containing text; -1 when none does.
    long LineOf(std::string_view text) const {
        const auto& entries = log->Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].message.find(text) != std::string::npos) return static_cast<long>(i);
        }
        return -1;
    }
};

// A system set to a culture that writes 1,5 for one and a half.
class CommaDecimal : public std::numpunct<char> {
protected:
    // Only the decimal point changes; the other number rules stay those of std::numpunct.
    char do_decimal_point() const override { return ','; }
};

std::string Written(double value) {
    // A new stream takes the global locale at its construction, so the text shows which locale is
    // in force at the time of the call.
    std::ostringstream out;
    out << value;
    return out.str();
}

TEST_F(LaunchTest, CreationPreparesTheProcessAndStartWaitsForTheFirstFrame) {
    // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
    // the bare new needs no matching delete.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ASSERT_EQ(Written(1.5), "1,5");
    Launch& launch = Launch::Instance();
    // The comma was in force one line earlier, so creating Launch must itself have put the point
    // back.
    EXPECT_EQ(Written(1.5), "1.5");
    // The global locale belongs to the whole process, so it is reset for the tests that run
    // afterwards.
    std::locale::global(std::locale::classic());
    // A missing line gives -1, which would satisfy the order check that follows, so its presence
    // is checked first.
    EXPECT_GE(LineOf(Launch::kStartLine), 0);
    EXPECT_GT(LineOf(" ZarvoFrameWork Version:0.2.7"), LineOf(Launch::kStartLine));
    EXPECT_TRUE(system().keepScreenOn);
    ASSERT_NE(launch.node().GetComponent<CoDelegator>(), nullptr);
    // The component on Launch's own node is the CoDelegator singleton, so routines started through
    // Instance live and end with that node.
    EXPECT_EQ(&CoDelegator::Instance(), launch.node().GetComponent<CoDelegator>());
    // Still 0 here and 1 after the first frame: this work belongs to the start step, not to
    // creation.
    EXPECT_EQ(engine::Services::Instance().QuietPurchaseService().inits, 0);
    EXPECT_EQ(State(), GameState::None);

    Frame();
    EXPECT_EQ(engine::Services::Instance().QuietPurchaseService().inits, 1);
    EXPECT_EQ(State(), GameState::Loading);
    EXPECT_TRUE(WindowMgr::Instance().IsWindowOpen(LoadingWindow::kName));
    EXPECT_FALSE(launch.isInit);
}

TEST_F(LaunchTest, ColdStartLoadsTheTablesInitialisesTheManagersAndEndsInMain) {
    ColdStart();
    EXPECT_TRUE(Launch::Instance().isInit);
    // The log serves as the timeline: the state switch, the table load, the managers and the
    // second switch must appear in this order.
    EXPECT_LT(LineOf("GameState None -> Loading"), LineOf("RefDataMgr Init Start!!!"));
    EXPECT_LT(LineOf("RefDataMgr Init End!!!"), LineOf("Launch: every manager is initialised"));
    EXPECT_LT(LineOf("Launch: every manager is initialised"), LineOf("GameState Loading -> Main"));
    // What the managers of today do when they initialise.
    EXPECT_FLOAT_EQ(engine::Services::Instance().QuietAudioService().musicVolume, 0.5f);
    EXPECT_EQ(engine::Services::Instance().QuietAnalyticsService().Count("OpenGameIntervalHour"), 1);
    EXPECT_NE(scene().Find("Pool"), nullptr);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_FALSE(WindowMgr::Instance().IsWindowOpen(LoadingWindow::kName));
}

// Fast frames: the one-second wait decides. Slow frames: the tables (a frame each) take longer
// than a second and the managers' initialisation decides.
TEST_F(LaunchTest, TheLoadingScreenEndsOnlyAfterOneSecondAndAfterInitialisation) {
    // At 1/60 s a second takes about 60 frames; at 0.3 s it is over after four (1.2 s).
    for (float dt : {kFrame, 0.3f}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        // Launch is fetched after the reset, because a reference from the previous pass would
        // point at a singleton that is gone.
        engine::SingletonRegistry::ResetAll();
        Launch& launch = Launch::Instance();
        Frame(dt);
        ASSERT_EQ(State(), GameState::Loading);
        double shown = 0;
        bool initSeen = false;
        for (int i = 0; i < kFrameLimit && State() == GameState::Loading; ++i) {
            // Sampled before the frame runs. When the loop ends it holds the value from the start
            // of the closing frame, so initialisation must have finished in an earlier one.
            initSeen = launch.isInit;
            Frame(dt);
            shown += dt;
        }
        ASSERT_EQ(State(), GameState::Main);
        EXPECT_TRUE(initSeen) << "ended in the frame in which initialisation finished";
        // The small tolerance absorbs the rounding of many added float steps, such as sixty times
        // 1/60.
        EXPECT_GE(shown, 1.0 - 1e-4);
        EXPECT_GE(Loading()->curTime, Loading()->waitTime);
    }
}

TEST_F(LaunchTest, TheLoadingScreenWaitsForInitialisationHoweverLongItTakes) {
    Launch& launch = Launch::Instance();
    // A start-up that never gets going: the tables take as long as the test says.
    launch.SetEnabled(false);
    // With Launch disabled nothing else would enter Loading, so the test makes the switch itself.
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // 60 frames of 0.3 s make 18 s, far past the one-second wait, so only the missing
    // initialisation can hold the screen.
    for (int i = 0; i < 60; ++i) Frame(0.3f);
    EXPECT_EQ(State(), GameState::Loading);
    // These component pointers are read again after the screen has ended, which works because
    // closing the window keeps its nodes.
    const auto* fill = Loading()->node().Find(LoadingWindow::kProgressPath)->GetComponent<engine::ui::Image>();
    EXPECT_LE(fill->FillAmount(), LoadingWindow::kWaitingFill);
    const auto* percent = Loading()->node().Find(LoadingWindow::kPercentPath)->GetComponent<engine::ui::Text>();
    EXPECT_EQ(percent->text, "90%") << "the figure never promises more than the bar";
    // The sweeping light stays on the filled part of the bar.
    const auto* clip = Loading()->node().Find(LoadingWindow::kSheenClipPath)->GetComponent<engine::ui::RectTransform>();
    const auto* fillRect = fill->node().GetComponent<engine::ui::RectTransform>();
    // The clip's width follows the fill: at a fill of 0.9 it covers nine tenths of the bar's
    // width.
    EXPECT_NEAR(clip->Size().x, fillRect->Size().x * fill->FillAmount(), 1e-3);

    // Setting the flag is enough to finish within one frame, as the minimum time ran out long ago.
    launch.isInit = true;
    Frame();
    EXPECT_EQ(State(), GameState::Main);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_EQ(percent->text, "100%");
    EXPECT_NEAR(clip->Size().x, fillRect->Size().x, 1e-3);
}

TEST(LoadingPercentTest, TheFigureIsTheFillInWholePercent) {
    struct Case {
        float progress;
        const char* text;
    };
    // 0.456 becomes 45.6 and rounds to 46, while 0.004 becomes 0.4 and rounds to 0. Values outside
    // 0 to 1 are clamped, so -1 reads 0% and 2 reads 100%.
    for (const Case& c : {Case{0, "0%"}, Case{0.004f, "0%"}, Case{0.456f, "46%"}, Case{0.9f, "90%"}, Case{1, "100%"},
                          Case{-1, "0%"}, Case{2, "100%"}}) {
        EXPECT_EQ(LoadingWindow::PercentText(c.progress), c.text) << c.progress;
    }
}

TEST_F(LaunchTest, OnlyTheCameraStepsRunBeforeTheFirstSwitchToMain) {
    Launch& launch = Launch::Instance();
    Steps steps;
    // The step name arrives as a view, so it is copied into a string that can be kept until the
    // comparison.
    launch.frameStepObserver = [&](std::string_view step) { steps.emplace_back(step); };
    const Steps cameraOnly = {"CameraMgr.Update", "CameraMgr.LateUpdate"};
    // Whole vectors are compared, so a step that is missing, repeated or out of order fails the
    // test. LateUpdate must stay last.
    const Steps running = {"CameraMgr.Update",       "TipMgr.Update",      "WorldMgr.Update",
                           "ItemMgr.Update",         "TimeMgr.Update",     "TornadoGameMgr.Update",
                           "TornadoGameViewMgr.Update", "WorldViewMgr.Update", "TornadoFightMgr.Update",
                           "ObstacleMgr.Update",     "CameraMgr.LateUpdate"};
    Frame();
    // Each pass checks the frame before it, beginning with the start-up frame above. The frame
    // that switches to Main ends the loop unchecked, and its steps are cleared below so that a
    // full frame in Main is measured.
    for (int i = 0; i < kFrameLimit && State() != GameState::Main; ++i) {
        EXPECT_EQ(steps, cameraOnly) << "frame " << i;
        steps.clear();
        Frame();
    }
    ASSERT_EQ(State(), GameState::Main);
    steps.clear();
    Frame();
    EXPECT_EQ(steps, running);

    // The city keeps running behind a later loading screen.
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    steps.clear();
    Frame();
    EXPECT_EQ(steps, running);
}

TEST_F(LaunchTest, TheManagersFrameStepsAdvanceOnceTheCityRuns) {
    ColdStart();
    const int minutes = TimeMgr::Instance().CountMinute();
    // 190 thirds of a second are about 63.3 s, enough to cross one minute but far from a second
    // one.
    for (int i = 0; i < 190; ++i) Frame(1.0f / 3.0f);  // a little over a minute of play
    EXPECT_EQ(TimeMgr::Instance().CountMinute(), minutes + 1);
}

TEST_F(LaunchTest, OnlyTheColdStartLoadingScreenRunsTheOfflineCheck) {
    ColdStart();
    LoadingWindow* loading = Loading();
    ASSERT_NE(loading, nullptr);
    // The flag outlasts the end of the cold-start screen and falls only with the next switch to
    // Loading.
    EXPECT_TRUE(loading->isStart);
    EXPECT_EQ(loading->offlineChecks, 1);
    EXPECT_EQ(log->Count("Launch: the player is back"), 1u);
    EXPECT_EQ(log->Count(economy::OfflineMgr::OFF_TIME_LOG), 1u) << "the offline income measured the absence";

    // A world change.
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // Read before any frame runs, so the switch itself clears the flag, in time for the screen to
    // skip the check.
    EXPECT_FALSE(loading->isStart);
    ASSERT_TRUE(RunWhile(GameState::Loading));
    EXPECT_EQ(State(), GameState::Main);
    EXPECT_EQ(loading->offlineChecks, 1);
    EXPECT_EQ(log->Count("Launch: the player is back"), 1u);
    EXPECT_EQ(log->Count(economy::OfflineMgr::OFF_TIME_LOG), 1u);
}

// A save with the first floor bought, left ten minutes before this start: the first loading
// screen ends on the offer of 100 s of income; a later loading screen offers nothing again.
TEST_F(LaunchTest, TheColdStartOffersTheOfflineRewardOnce) {
    // The save must be in place before ColdStart, because the managers read it while they
    // initialise.
    LocalSave::SetInt("World_1000Floor_1Level", 1);
    LocalSave::SetLong(economy::OfflineMgr::OFFLINE_DATE_KEY, system().utcNow - 600);
    ColdStart();
    const double income = economy::WorldMgr::Instance().FactorysPerSecondIncome();
    // With no income, every reward and gold comparison below would hold at zero and prove nothing.
    ASSERT_GT(income, 0);
    EXPECT_TRUE(log->Contains("OffTime :600"));
    ASSERT_TRUE(WindowMgr::Instance().IsWindowOpen(economy::OfflineWindow::kName));
    economy::OfflineWindow* offer = economy::OfflineWindow::Instance();
    EXPECT_DOUBLE_EQ(offer->Reward(), income * 100);
    // Taken while the offer is still open; closing it is what pays the reward out.
    const double gold = CurrencyMgr::Instance().Gold();
    ASSERT_TRUE(offer->BtnClose()->Click());
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), gold + income * 100);

    // Time passes again, so a missing second offer cannot be put down to an absence of zero
    // seconds.
    system().AdvanceSeconds(600);
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    ASSERT_TRUE(RunWhile(GameState::Loading));
    EXPECT_FALSE(WindowMgr::Instance().IsWindowOpen(economy::OfflineWindow::kName));
    EXPECT_EQ(log->Count(economy::OfflineMgr::OFF_TIME_LOG), 1u);
}

// Counts CameraCloseTo messages for as long as it lives. The handler holds this object's address,
// so the object must stay where it was built; the destructor removes the registration with a
// second Handler made from the same object and method.
class CameraCloseToRecorder {
public:
    CameraCloseToRecorder() { Send::RegisterMsg(SendType::CameraCloseTo, Handler(this, &CameraCloseToRecorder::On)); }
    ~CameraCloseToRecorder() { Send::UnregisterMsg(SendType::CameraCloseTo, Handler(this, &CameraCloseToRecorder::On)); }
    int count = 0;

private:
    void On(const MsgArgs&) { ++count; }
};

// The mini-game asks for itself just before or just after the switch to Loading; both work, and
// the loading after it ends in the city again.
TEST_F(LaunchTest, SetIsMainEndsTheNextLoadingInTheMiniGameOnly) {
    for (bool beforeSwitch : {true, false}) {
        SCOPED_TRACE(beforeSwitch ? "SetIsMain before the switch" : "SetIsMain after the switch");
        engine::SingletonRegistry::ResetAll();
        ColdStart();
        // Built after the cold start, so it counts only the loadings that follow, and destroyed at
        // the end of the pass, before the next reset.
        CameraCloseToRecorder camera;
        if (beforeSwitch) LoadingWindow::Instance()->SetIsMain();
        GameStateMgr::Instance().SwitchState(GameState::Loading);
        if (!beforeSwitch) LoadingWindow::Instance()->SetIsMain();
        ASSERT_TRUE(RunWhile(GameState::Loading));
        EXPECT_EQ(State(), GameState::TornadoGame);
        EXPECT_EQ(camera.count, 1);

        // The request is used up by one loading: this one ends in Main and sends no further camera
        // message.
        GameStateMgr::Instance().SwitchState(GameState::Loading);
        ASSERT_TRUE(RunWhile(GameState::Loading));
        EXPECT_EQ(State(), GameState::Main);
        EXPECT_EQ(camera.count, 1);
    }
}

TEST_F(LaunchTest, FocusAndQuitReachTheOfflineIncome) {
    ColdStart();
    // The cold start has already logged "the player is back", so the log is emptied to count from
    // zero.
    log->Clear();
    scene().SendApplicationFocus(false);
    EXPECT_EQ(log->Count("Launch: the player left"), 1u);
    EXPECT_EQ(LocalSave::GetLong(economy::OfflineMgr::OFFLINE_DATE_KEY), system().utcNow);
    system().AdvanceSeconds(30);
    scene().SendApplicationFocus(true);
    EXPECT_EQ(log->Count("Launch: the player is back"), 1u);
    EXPECT_TRUE(log->Contains("OffTime :30"));
    // Moves the clock on, so the date written at quit differs from the one written when focus was
    // lost.
    system().AdvanceSeconds(30);
    scene().SendApplicationQuit();
    EXPECT_EQ(log->Count("Launch: the player left"), 2u);
    EXPECT_EQ(LocalSave::GetLong(economy::OfflineMgr::OFFLINE_DATE_KEY), system().utcNow);
}

}  // namespace
}  // namespace framework
