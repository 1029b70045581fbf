/*
 * Plays adverts through the real overlay window by stepping whole engine frames, and checks when
 * and how often the caller gets its answer. A request goes to the advert service, which either
 * refuses at once through the callback or opens the overlay; the answer then comes from the
 * countdown, the close button or the window manager. Results gather in the fixture's list, so its
 * length shows a missing or doubled answer as plainly as its values show a wrong one. Cool-downs
 * and countdowns are passed by running frames, not by waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/WindowMgr.h"
#include "publisher/AdOverlayWindow.h"
#include "publisher/OverlayAdverts.h"
#include "support/FreshEngineTest.h"
#include "support/TestAssets.h"

namespace {

using publisher::AdOverlayWindow;
using publisher::AdReadiness;
using publisher::OverlayAdverts;

// The countdown tests count in these steps: three seconds are 180 frames.
constexpr float kFrame = 1.0f / 60.0f;

// The overlay from the game's own layout, driven by whole engine frames of 1/60 s.
class OverlayAdvertsTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        Prepare();
    }

    // Kept apart from SetUp so that a test which resets the singletons halfway can set the asset
    // root and the log capture again.
    void Prepare() {
        engine::Resources::Instance().SetRoot(tornado::test::kGameAssets.string());
        sink = engine::Log::Instance().Capture();
    }

    // Looks up the active scene on each call, so it keeps working after a test has reset the
    // singletons.
    static void Frames(int count) {
        engine::FrameLoop loop(engine::SceneManager::Instance().Active());
        for (int i = 0; i < count; ++i) loop.Step(kFrame);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number does not lose one: 2 s gives 120 frames, 0.2 s gives 12.
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    // Null while the manager knows no such window. Showing() checks for that; Countdown() and
    // TapClose() do not, so they need an overlay that has been opened.
    static AdOverlayWindow* Window() {
        return dynamic_cast<AdOverlayWindow*>(framework::WindowMgr::Instance().FindWindow(AdOverlayWindow::kName));
    }
    static bool Showing() { return Window() && Window()->HasOpen(); }
    static std::string Countdown() { return Window()->TxtCountdown()->text; }
    static void TapClose() { ASSERT_TRUE(Window()->BtnClose()->Click()); }

    // Records every answer of a rewarded video.
    engine::IAdvertService::RewardedDone Record() {
        return [this](bool rewarded) { answers.push_back(rewarded); };
    }

    std::shared_ptr<engine::MemoryLogSink> sink;
    std::vector<bool> answers;
};

// --- Rewarded videos -----------------------------------------------------------------------

TEST_F(OverlayAdvertsTest, ARewardedVideoCountsDownThreeRealSecondsWhateverTheTimeScale) {
    // Scale 0 stands for a paused game and 2 for a sped-up one; the same frame counts must hold
    // for both.
    for (const float scale : {1.0f, 0.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        engine::SingletonRegistry::ResetAll();
        Prepare();
        // The list belongs to the fixture and not to a singleton, so the reset above leaves it
        // filled from the last scale.
        answers.clear();
        engine::Time::Instance().SetTimeScale(scale);
        Frames(1);
        OverlayAdverts adverts(AdReadiness::Always);

        adverts.ShowRewarded("ResetFloor", Record());
        ASSERT_TRUE(Showing());
        EXPECT_EQ(Window()->node().Parent(), framework::UIRootTwoD::Instance().Panel(framework::WindowType::System))
            << "over every other window";
        EXPECT_EQ(Window()->Placement(), "ResetFloor");
        EXPECT_TRUE(Window()->node().Find("Root/Panel/Countdown")->ActiveSelf());
        EXPECT_EQ(Countdown(), "3");
        EXPECT_TRUE(answers.empty()) << "nothing is decided before the video plays";

        // After 60 frames about 2 s are left, after 120 about 1 s. The 59 frames that follow make
        // 179, and the single one after them is the 180th, which ends the video.
        Frames(60);
        EXPECT_EQ(Countdown(), "2");
        Frames(60);
        EXPECT_EQ(Countdown(), "1");
        Frames(59);
        EXPECT_TRUE(answers.empty()) << "one frame short of three seconds";
        EXPECT_TRUE(Showing());

        Frames(1);
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_FALSE(Showing());
        EXPECT_FALSE(Window()->node().ActiveSelf());
        // Runs well past the end, since a countdown still ticking behind a closed window would
        // answer a second time.
        Seconds(4);
        EXPECT_EQ(answers, std::vector<bool>{true}) << "reported once";
    }
}

TEST_F(OverlayAdvertsTest, ClosingARewardedVideoEarlyGivesNoRewardOnce) {
    OverlayAdverts adverts(AdReadiness::Always);
    adverts.ShowRewarded("Fight", Record());
    // 120 of the 180 frames, so the reward is still a second away when the overlay is closed.
    Seconds(2);
    ASSERT_TRUE(Window()->BtnClose()->IsInteractable()) << "the player may give up at any time";
    TapClose();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Showing());
    Seconds(4);
    EXPECT_EQ(answers, std::vector<bool>{false});

    // Closed by someone else (the window manager, another screen): the same answer.
    answers.clear();
    adverts.ShowRewarded("Fight", Record());
    // Goes around the button, so the answer has to come from the closing itself and not from the
    // click.
    framework::WindowMgr::Instance().CloseWindow(AdOverlayWindow::kName);
    Seconds(4);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(OverlayAdvertsTest, TheAnswerMayPlayTheNextVideoAtOnce) {
    OverlayAdverts adverts(AdReadiness::Always);
    int chained = 0;
    adverts.ShowRewarded("first", [&](bool rewarded) {
        answers.push_back(rewarded);
        // Called from inside the first answer, so the overlay must already be free by then;
        // otherwise this request would be refused as one made while a video is up.
        adverts.ShowRewarded("second", [&](bool again) {
            answers.push_back(again);
            ++chained;
        });
    });
    Seconds(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_TRUE(Showing()) << "the second video took the overlay";
    EXPECT_EQ(Window()->Placement(), "second");
    // The second countdown starts from the full time and takes nothing from the frame that ended
    // the first.
    EXPECT_EQ(Countdown(), "3");
    Seconds(3);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(chained, 1);
}

// --- Interstitials -------------------------------------------------------------------------

TEST_F(OverlayAdvertsTest, AnInterstitialWaitsForItsCloseButtonUsableFromTheStart) {
    OverlayAdverts adverts(AdReadiness::Always);
    int closed = 0;
    adverts.ShowInterstitial("", [&] { ++closed; });
    ASSERT_TRUE(Showing());
    EXPECT_FALSE(Window()->node().Find("Root/Panel/Countdown")->ActiveSelf()) << "no countdown";
    EXPECT_TRUE(Window()->BtnClose()->IsInteractable());
    // More than three times the length of a rewarded video, to show that no countdown runs unseen.
    Seconds(10);
    EXPECT_TRUE(Showing()) << "it never closes by itself";
    EXPECT_EQ(closed, 0);
    TapClose();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Showing());
    Seconds(2);
    EXPECT_EQ(closed, 1);
}

// --- Readiness -----------------------------------------------------------------------------

TEST_F(OverlayAdvertsTest, AlwaysReadyAdvertsAreReadyAgainRightAfterOne) {
    OverlayAdverts adverts(AdReadiness::Always);
    EXPECT_TRUE(adverts.IsRewardedReady());
    EXPECT_TRUE(adverts.IsInterstitialReady());
    adverts.ShowRewarded("spin", Record());
    EXPECT_FALSE(adverts.IsRewardedReady()) << "not while one is up";
    Seconds(3);
    EXPECT_TRUE(adverts.IsRewardedReady());
    EXPECT_TRUE(adverts.IsInterstitialReady());
}

TEST_F(OverlayAdvertsTest, NeverReadyAdvertsShowNothingAndAnswerAtOnce) {
    OverlayAdverts adverts(AdReadiness::Never);
    EXPECT_FALSE(adverts.IsRewardedReady());
    EXPECT_FALSE(adverts.IsInterstitialReady());
    adverts.ShowRewarded("spin", Record());
    // No frame has run since the request, so the refusal came from within the call.
    EXPECT_EQ(answers, std::vector<bool>{false});
    int closed = 0;
    adverts.ShowInterstitial("", [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Showing());
    // A minute of frames does not make the service ready, nor does it add an answer.
    Seconds(60);
    EXPECT_FALSE(adverts.IsRewardedReady());
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(OverlayAdvertsTest, AfterEachVideoTheNextWaitsOutAShortCoolDown) {
    OverlayAdverts adverts;  // a player's default
    EXPECT_TRUE(adverts.IsRewardedReady());
    adverts.ShowRewarded("boost", Record());
    Seconds(1);
    TapClose();  // given up: the network still needs its time
    EXPECT_FALSE(adverts.IsRewardedReady());

    // The refusal adds a second false to the one from giving up, and no overlay opens.
    adverts.ShowRewarded("boost", Record());
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "refused at once while cooling down";
    EXPECT_FALSE(Showing());

    engine::Time::Instance().SetTimeScale(0);  // the cool-down is real time too
    // Stops 0.1 s, or six frames, short of the end. The 0.2 s after that cross it, so neither
    // check hangs on the exact frame.
    Seconds(OverlayAdverts::kRewardedCoolDown - 0.1f);
    EXPECT_FALSE(adverts.IsRewardedReady());
    Seconds(0.2f);
    EXPECT_TRUE(adverts.IsRewardedReady());
    adverts.ShowRewarded("boost", Record());
    Seconds(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    // Watching to the end starts a cool-down just as giving up does.
    EXPECT_FALSE(adverts.IsRewardedReady());
}

TEST_F(OverlayAdvertsTest, InterstitialsWaitOutTheirCoolDownFromTheStartAndAfterEachOne) {
    OverlayAdverts adverts;
    int closed = 0;
    EXPECT_FALSE(adverts.IsInterstitialReady()) << "not in the first seconds of a game";
    adverts.ShowInterstitial("", [&] { ++closed; });
    EXPECT_EQ(closed, 1) << "answered at once when none may show";
    EXPECT_FALSE(Showing());
    // Counted from the construction of the service, as the refused request before it must not have
    // used up or restarted anything.
    Seconds(OverlayAdverts::kInterstitialCoolDown + 0.1f);
    EXPECT_TRUE(adverts.IsInterstitialReady());
    adverts.ShowInterstitial("", [&] { ++closed; });
    ASSERT_TRUE(Showing());
    TapClose();
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(adverts.IsInterstitialReady());
    // No rewarded video was played here, so an interstitial's cool-down must leave that kind
    // ready.
    EXPECT_TRUE(adverts.IsRewardedReady()) << "each kind has its own stock";
}

// --- Lifetimes -----------------------------------------------------------------------------

TEST_F(OverlayAdvertsTest, ASecondVideoAskedForWhileOneIsUpIsRefusedWithoutDisturbingIt) {
    OverlayAdverts adverts(AdReadiness::Always);
    adverts.ShowRewarded("first", Record());
    // A list of its own keeps the refusal apart from the answer of the video that is still
    // running.
    std::vector<bool> second;
    adverts.ShowRewarded("second", [&](bool rewarded) { second.push_back(rewarded); });
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(Window()->Placement(), "first");
    Seconds(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(OverlayAdvertsTest, NoAnswerComesOnceTheOverlaysObjectIsGone) {
    struct Case {
        const char* how;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*end)(AdOverlayWindow&);
    };
    const Case cases[] = {
        {"destroyed", [](AdOverlayWindow& w) { engine::SceneManager::Instance().Active().Destroy(&w.node()); }},
        {"forgotten by the window manager", [](AdOverlayWindow&) { framework::WindowMgr::Instance().Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        engine::SingletonRegistry::ResetAll();
        Prepare();
        answers.clear();
        OverlayAdverts adverts(AdReadiness::Always);
        adverts.ShowRewarded("gone", Record());
        // Gone in the very frame the countdown would end: the object still exists until the
        // frame's end, but must not answer any more.
        Frames(179);
        // One frame is left of the 180, so the next step is the one that would have paid the
        // reward.
        c.end(*Window());
        Seconds(4);
        EXPECT_TRUE(answers.empty());
        // The service must notice by itself that its overlay is gone, since no answer came to tell
        // it so.
        EXPECT_TRUE(adverts.IsRewardedReady()) << "a lost overlay does not block the next video";
        adverts.ShowRewarded("again", Record());
        Seconds(3);
        EXPECT_EQ(answers, std::vector<bool>{true}) << "a new overlay is made";
    }
}

TEST_F(OverlayAdvertsTest, AVideoOutlivesTheServiceThatStartedIt) {
    engine::Services& services = engine::Services::Instance();
    services.SetAdverts(std::make_unique<OverlayAdverts>());
    services.Adverts().ShowRewarded("swap", Record());
    // Replaces the service while its video is up. The answer still arrives, so it must not depend
    // on the service object being alive.
    services.SetAdverts(nullptr);
    Seconds(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(OverlayAdvertsTest, TheLayoutHasEveryControlAndTheTextsAreInTheLanguageTable) {
    OverlayAdverts adverts(AdReadiness::Always);
    adverts.ShowRewarded("look", Record());
    ASSERT_TRUE(Showing());
    // A log entry of Warning or above fails the test and prints its own message.
    for (const auto& entry : sink->Entries()) EXPECT_LT(entry.level, engine::LogLevel::Warning) << entry.message;
    EXPECT_EQ(Window()->node().Find("Root/Panel/imgBadge/txtBadge")->GetComponent<engine::ui::Text>()->text, "AD");
    EXPECT_EQ(Window()->node().Find("Root/Panel/txtTitle")->GetComponent<engine::ui::Text>()->text, "Advert");
    EXPECT_EQ(Window()->node().Find("Root/Panel/txtHint")->GetComponent<engine::ui::Text>()->text,
              AdOverlayWindow::kRewardedHintKey);
}

// Needs no fixture, as the text is worked out from the seconds alone.
TEST(AdOverlayCountdown, ShowsTheWholeSecondsLeftRoundedUp) {
    EXPECT_EQ(AdOverlayWindow::CountdownText(3.0f), "3");
    EXPECT_EQ(AdOverlayWindow::CountdownText(2.99f), "3");
    EXPECT_EQ(AdOverlayWindow::CountdownText(2.0f), "2");
    // Plain rounding up would show 3 here, so a tiny excess over a whole second must be ignored,
    // while 2.99 still rounds up to 3.
    EXPECT_EQ(AdOverlayWindow::CountdownText(2.00001f), "2") << "summed frame times land a hair off";
    EXPECT_EQ(AdOverlayWindow::CountdownText(0.01f), "1");
    EXPECT_EQ(AdOverlayWindow::CountdownText(0.0f), "1") << "never 0: at 0 the overlay is gone";
}

}  // namespace
