/*
 * Checks the short-lived camera effects and the sky as the game drives them: bursts, fly texts,
 * income pop-ups, flying coins and the turning sky. A test sends a message or calls a proxy, moves
 * time on by whole frames or by tweens alone, then reads back nodes, texts, materials and the
 * pool's counts. The pool, the message bus, the tween manager and the material library are shared
 * singletons, so the fixtures prepare them before each body runs. Timed effects are looked at just
 * before and just after their end, which pins the duration from both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camera/CameraFixture.h"
#include "camera/CoinCountProxy.h"
#include "camera/EffectStarters.h"
#include "camera/FxCoinProxy.h"
#include "camera/FxMgr.h"
#include "camera/FxType.h"
#include "camera/SkyBoxProxy.h"
#include "camera/SkyMaterialAsset.h"
#include "economy/WorldMgr.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/render/SkyMaterial.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/data/RefDataMgr.h"
#include "framework/pool/ObjectPool.h"

namespace camera::test {
namespace {

using engine::Vec3;
using framework::ObjectPool;
using framework::Send;
using framework::SendType;

// Whole engine frames: scene updates, routines and tweens.
class EffectsTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // The pool is initialised before FxMgr because the bursts and labels these tests look for
        // are pooled clones, and the bursts are found under the Pool node.
        ObjectPool::Instance().Init();
        framework::RefDataMgr::Instance().LoadTable("units");  // the amount suffixes
        FxMgr::Instance().Init();
    }
    static engine::Scene& scene() { return engine::SceneManager::Instance().Active(); }
    static void Step(float dt = kFrame) { engine::FrameLoop(scene()).Step(dt); }
    // Runs whole frames until the given time is covered, so a length that is no multiple of kFrame
    // is rounded up. The small subtraction keeps the rounding error of the summed floats from
    // adding one frame too many.
    static void RunFrames(float seconds) {
        for (float t = 0; t < seconds - 1e-5f; t += kFrame) Step();
    }
    // Counts the instances that wait in the pool, not those in use: a coin in flight gives 0 and a
    // returned one 1. Entries are looked up by the instance's name, hence the "(Clone)" ending.
    static size_t Pooled(std::string_view name) { return ObjectPool::Instance().PooledCount(std::string(name) + "(Clone)"); }
};

// ---- FxPlay and FlyText -------------------------------------------------------------------------

TEST_F(EffectsTest, AnExplosionBurstsAtThePositionAndGoesBackAfterTwoSeconds) {
    Send::SendMsg(SendType::FxPlay, FxType::Explode, Vec3{3, 1, -2}, 2.5f);
    engine::Node* fx = scene().Find("Pool/FX_explosion(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Position(), (Vec3{3, 1, -2}));
    EXPECT_EQ(fx->LocalScale(), (Vec3{2.5f, 2.5f, 2.5f}));
    // 1.9 seconds and then 0.2 more put the two checks at about 1.9 and 2.1, on either side of the
    // two-second life.
    RunFrames(1.9f);
    EXPECT_TRUE(fx->ActiveSelf());
    RunFrames(0.2f);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(Pooled("FX_explosion"), 1u);

    // Nothing is authored for an unlock burst.
    EXPECT_EQ(FxMgr::Instance().PlayFx(FxType::Unlock, {}, 1), nullptr);
}

TEST_F(EffectsTest, AFlyTextShowsThePlusAmountOverTheMainWindowWithCoins) {
    // 1234 is over a thousand, so it is shown as 1.234 thousands cut to two decimals with the
    // suffix from the units table.
    EXPECT_EQ(FxMgr::FlyTextOf(1234), "+1.23K");
    engine::Node* window = scene().CreateNode("MainWindow");
    screens.mainWindow = window;
    InstallScreens();

    Send::SendMsg(SendType::FlyText, 1234.0);
    engine::Node* label = window->Find("MoneyCount(Clone)");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Find("Root/Text (TMP)")->GetComponent<engine::ui::Text>()->text, "+1.23K");
    EXPECT_EQ(label->LocalPosition(), FxMgr::kFlyTextPosition);
    EXPECT_EQ(label->LocalScale(), FxMgr::kFlyTextScale);
    engine::Node* coins = scene().Find("Pool/FX_Money(Clone)");
    ASSERT_NE(coins, nullptr);
    // World positions are compared here: the label hangs under the window and the coins under the
    // pool, so their local positions have different origins.
    EXPECT_EQ(coins->Position(), label->Position());
    RunFrames(2.05f);
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_FALSE(coins->ActiveSelf());
    EXPECT_EQ(Pooled("MoneyCount"), 1u);
    EXPECT_EQ(Pooled("FX_Money"), 1u);
}

TEST_F(EffectsTest, ClearStopsListening) {
    FxMgr::Instance().Clear();
    // Were the handler still registered, this message would put an explosion under the Pool node,
    // as the first test shows.
    Send::SendMsg(SendType::FxPlay, FxType::Explode, Vec3{}, 1.0f);
    EXPECT_EQ(scene().Find("Pool/FX_explosion(Clone)"), nullptr);
}

// ---- The income pop-up ------------------------------------------------------------------------

TEST_F(EffectsTest, ThePopUpShowsTheAmountHidesAfterFourSecondsAndCallsBackOnce) {
    engine::Node* popup = ObjectPool::Instance().Get("Particle", "CoinCount", false);
    ASSERT_NE(popup, nullptr);
    auto* proxy = popup->GetComponent<CoinCountProxy>();
    ASSERT_NE(proxy, nullptr);
    int hidden = 0;
    proxy->SetData(1500, [&hidden](CoinCountProxy*) { ++hidden; });
    EXPECT_EQ(proxy->txtMoney->text, "<sprite=0>+1.50K");
    EXPECT_TRUE(proxy->anim->Enabled());
    // The checks fall at about 3.9 and 4.1 seconds. The five further seconds at the end would
    // reveal a timer that repeats, since the count must stay at 1.
    RunFrames(3.9f);
    EXPECT_EQ(hidden, 0);
    RunFrames(0.2f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(proxy->anim->Enabled());
    EXPECT_TRUE(popup->ActiveSelf()) << "parked, not deactivated";
    EXPECT_EQ(popup->Position(), ObjectPool::kParkPosition);
    RunFrames(5);
    EXPECT_EQ(hidden, 1);
}

TEST_F(EffectsTest, TheSameAmountKeepsItsTextAndDoubleIncomeRewritesIt) {
    engine::Node* popup = ObjectPool::Instance().Get("Particle", "CoinCount", false);
    auto* proxy = popup->GetComponent<CoinCountProxy>();
    proxy->SetData(200, nullptr);
    // A marker no amount could produce. If SetData wrote the text again for an unchanged amount,
    // the marker would be replaced by the formatted 200.
    proxy->txtMoney->text = "kept";
    proxy->SetData(200, nullptr);
    EXPECT_EQ(proxy->txtMoney->text, "kept");
    // The amount is still 200, so comparing amounts alone would leave the marker standing; the
    // doubling state has to count as a change too.
    economy::WorldMgr::Instance().DoubleIncome = true;
    proxy->SetData(200, nullptr);
    EXPECT_EQ(proxy->txtMoney->text, "<sprite=0>+200 x2");
    proxy->SetData(300, nullptr);
    EXPECT_EQ(proxy->txtMoney->text, "<sprite=0>+300 x2");
}

// A floor pays every GAIN_TIME seconds at the same spot, so a pop-up that still shows when the
// next one comes reads as a grey ghost behind it.
TEST_F(EffectsTest, ThePopUpHasFadedOutBeforeTheSameFloorPaysAgain) {
    engine::Node* popup = ObjectPool::Instance().Get("Particle", "CoinCount", false);
    auto* proxy = popup->GetComponent<CoinCountProxy>();
    auto* group = popup->Find(CoinCountProxy::kTextPath)->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    proxy->SetData(2820, nullptr);
    RunFrames(1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "readable for its first second";
    // Together with the first second this stops 0.05 seconds short of GAIN_TIME, the last moment
    // before the same floor would pay again.
    RunFrames(economy::WorldMgr::GAIN_TIME - 1.0f - 0.05f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // Shown again by the next pay, it is fully there from the start.
    proxy->SetData(2820, nullptr);
    RunFrames(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

// The text box must hold the longest pop-up on one line even while the pop scales it up from
// nothing, when the font is drawn at whole pixels and may take up to twice its share of the box.
TEST_F(EffectsTest, ThePopUpsBoxHoldsItsLongestTextOnOneLine) {
    engine::Node* popup = ObjectPool::Instance().Get("Particle", "CoinCount", false);
    auto* proxy = popup->GetComponent<CoinCountProxy>();
    auto* rect = popup->Find(CoinCountProxy::kTextPath)->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    size_t longest = 0;
    // Each step multiplies by ten, from 999.99 up to 1e300, so the amount passes through every
    // suffix length on the way. Only the visible characters are counted, as the markup takes no
    // room in the box.
    for (double amount = 999.99; amount < 1e300; amount *= 10) {
        longest = std::max(longest, engine::ui::PlainText(engine::ui::ParseRichText(CoinCountProxy::TextOf(amount, true))).size());
    }
    // Guards the measurement itself: "+999.99K x2" has 11 characters, and a shorter result would
    // mean that the loop measured too little and the width check below proved nothing.
    ASSERT_GE(longest, std::string("+999.99K x2").size());
    // DejaVu Sans advances stay under 0.65 em for these characters; the coin is one em.
    const float fontSize = static_cast<float>(proxy->txtMoney->fontSize);
    // With 11 characters this gives 11 * 0.65 + 1 = 8.15 em, so the box must be at least 16.3 em
    // wide.
    const float widest = (static_cast<float>(longest) * 0.65f + 1.0f) * fontSize;
    EXPECT_GE(rect->sizeDelta.x, 2 * widest) << longest << " characters";
    EXPECT_FALSE(proxy->txtMoney->bestFit) << "a shrinking amount would jump in size between pays";
}

TEST_F(EffectsTest, ClearingThePopUpEarlyStopsItsTimer) {
    engine::Node* popup = ObjectPool::Instance().Get("Particle", "CoinCount", false);
    auto* proxy = popup->GetComponent<CoinCountProxy>();
    int hidden = 0;
    proxy->SetData(10, [&hidden](CoinCountProxy*) { ++hidden; });
    // Clearing runs the callback at once, and the 4.5 seconds after it go past the normal
    // four-second end, where a timer left running would raise the count to 2.
    proxy->ClearData();
    EXPECT_EQ(hidden, 1);
    RunFrames(4.5f);
    EXPECT_EQ(hidden, 1);
}

// ---- Flying coins ---------------------------------------------------------------------------------

TEST(FxCoinScatter, ThePointIsRadiusAboveTheSpawnTurnedByTheAngle) {
    const Vec3 at{10, 20, 0};
    struct Case {
        int angle;
        Vec3 expected;
    };
    // Angles turn counterclockwise from straight up: with radius 2, 90 degrees moves the point 2
    // to the left, from x 10 to x 8. The sines and cosines are inexact in floats, hence the
    // tolerance, while z must stay exactly 0.
    for (const Case& c : {Case{0, {10, 22, 0}}, Case{90, {8, 20, 0}}, Case{180, {10, 18, 0}}, Case{270, {12, 20, 0}}}) {
        const Vec3 p = FxCoinProxy::ScatterPoint(at, 2, c.angle);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.angle;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.angle;
        EXPECT_EQ(p.z, 0) << c.angle;
    }
}

class FxCoinTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        node = ObjectPool::Instance().Get("Particle", "FxFly", false);
        ASSERT_NE(node, nullptr);
        coin = node->GetOrAddComponent<FxCoinProxy>();
    }
    // Moves only the tweens, without scene updates or routines, so a test can stop at times finer
    // than a frame, such as 0.375 seconds.
    static void Tweens(float seconds) { engine::TweenManager::Instance().Step(seconds, seconds); }

    engine::Node* node = nullptr;
    FxCoinProxy* coin = nullptr;
};

TEST_F(FxCoinTest, TheIconSetsTheCoinsSize) {
    coin->SetData("money5");
    EXPECT_EQ(node->GetComponent<engine::ui::RectTransform>()->Size(), engine::Vec2(70, 70));
    EXPECT_EQ(node->Find("imgIcon")->GetComponent<engine::ui::Image>()->sprite, "money5");
    coin->SetData("coin_02");
    EXPECT_EQ(node->GetComponent<engine::ui::RectTransform>()->Size(), engine::Vec2(58, 58));
    EXPECT_FALSE(coin->canCollect);
}

TEST_F(FxCoinTest, ACoinScattersInThreeEighthsOfASecondThenFliesHomeAndReturnsOnce) {
    coin->SetData("money5");
    coin->SetSpeed(2, 5);
    // From the middle of the reference screen to the top bar's gold icon, in canvas units.
    const Vec3 spawn{375, 667, 0};
    const Vec3 target{185, 1256, 0};
    // A radius of 0.75 becomes 75 canvas units, a factor of 100. The outward speed of 2 becomes
    // 200 units a second, so the scatter takes 75 / 200 = 0.375 seconds.
    coin->Spawn(spawn, target, 0.75f, 1);
    EXPECT_NEAR((coin->flyPos - spawn).Length(), 75, 1e-3f);
    Tweens(0);  // the move starts on the next step
    Tweens(0.37f);
    EXPECT_LT((node->Position() - spawn).Length(), 75);
    EXPECT_EQ(Pooled("FxFly"), 0u);
    Tweens(0.005f);
    // At the scatter point the flight home begins at once.
    EXPECT_NEAR((node->Position() - coin->flyPos).Length(), 0, 1e-3f);
    EXPECT_FALSE(coin->canCollect);
    // The homeward speed of 5 is 500 units a second. Spawn and target lie about 619 units apart
    // and the scatter shifts the start by at most 75, so the flight takes between about 1.09 and
    // 1.39 seconds whatever angle is drawn.
    const float home = (target - coin->flyPos).Length() / 500;
    EXPECT_LT(home, 1.5f) << "the coin must reach the top bar while the player watches";
    // The flight home is a new tween, so it too needs an empty step before its time counts.
    Tweens(0);
    Tweens(home - 0.01f);
    EXPECT_EQ(Pooled("FxFly"), 0u);
    EXPECT_TRUE(node->ActiveSelf());
    Tweens(0.02f);
    EXPECT_EQ(node->Position(), target);
    EXPECT_EQ(Pooled("FxFly"), 1u);
    EXPECT_FALSE(node->ActiveSelf());
    // The coin is already in the pool. Another clear, collect or late tween must not return it
    // again, or one node would be listed twice and could be handed to two users.
    coin->ClearData();
    coin->Collect();
    Tweens(1);
    EXPECT_EQ(Pooled("FxFly"), 1u) << "never twice";
}

TEST_F(FxCoinTest, CollectBeforeTheScatterPointDoesNothing) {
    coin->SetData("money5");
    coin->Spawn({}, {5, 5, 0}, 0.75f, 2);
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 2}));
    Tweens(0);
    Tweens(0.1f);
    // The handle is kept so the check can tell that Collect neither dropped the running scatter
    // nor put a flight home in its place.
    const engine::TweenHandle scatter = coin->tweener;
    coin->Collect();
    EXPECT_EQ(coin->tweener, scatter);
}

TEST_F(FxCoinTest, SpawnAnglesCoverTheWholeCircle) {
    // Range(0, 361) includes 360; seeded, so the draw is repeatable.
    engine::Random::Instance().Seed(11);
    bool left = false;
    bool right = false;
    for (int i = 0; i < 40; ++i) {
        coin->Spawn({}, {}, 1, 1);
        // With radius 1 the point lies 100 units out, so x is below -50 for angles between 30 and
        // 150 degrees and above 50 between 210 and 330. Draws confined to half the circle's sides
        // would fail one of the two.
        left = left || coin->flyPos.x < -50;
        right = right || coin->flyPos.x > 50;
        EXPECT_NEAR(coin->flyPos.Length(), 100, 1e-3f);
    }
    EXPECT_TRUE(left && right);
}

TEST_F(FxCoinTest, TheScreensStartACoinWithOneCall) {
    StartFlyCoin(*node, "money5", {0, 0, 0}, {0, 3, 0});
    EXPECT_EQ(coin->rotSpeed, 2);
    EXPECT_EQ(coin->speed, 5);
    EXPECT_NEAR((coin->flyPos).Length(), kFlyCoinRadius * FxCoinProxy::kCanvasUnitsPerUiUnit, 1e-3f);
    // Several steps are used instead of a single long one, because the flight home starts only
    // after the scatter has ended.
    for (int i = 0; i < 10; ++i) Tweens(0.25f);
    EXPECT_EQ(Pooled("FxFly"), 1u);
}

TEST_F(EffectsTest, TheScreensStartAPopUpWithOneCall) {
    engine::Node* popup = ObjectPool::Instance().Get("Particle", "CoinCount", false);
    int done = 0;
    // This callback takes no argument, unlike the one given to SetData, which receives the proxy.
    StartCoinCount(*popup, 42, [&done] { ++done; });
    EXPECT_EQ(popup->GetComponent<CoinCountProxy>()->txtMoney->text, "<sprite=0>+42");
    RunFrames(4.1f);
    EXPECT_EQ(done, 1);
}

// ---- The sky ------------------------------------------------------------------------------------

TEST(SkyMaterialChoice, FollowsTheUnlockedFloors) {
    // The cases sit on both sides of each switch, 4 and 5, then 7 and 8, with 0 and 10 as the
    // ends.
    const std::vector<std::pair<int, std::string_view>> cases = {
        {0, "Skybox_LV1"}, {4, "Skybox_LV1"}, {5, "Skybox_LV5"}, {7, "Skybox_LV5"}, {8, "Skybox_LV8"}, {10, "Skybox_LV8"}};
    for (const auto& [floors, name] : cases) EXPECT_EQ(SkyBoxProxy::MaterialNameFor(floors), name) << floors;
}

class SkyTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        Step();  // the sky starts with the first frame
        sky = rig->GetComponentInChildren<SkyBoxProxy>();
        ASSERT_NE(sky, nullptr);
        ASSERT_NE(sky->sceneSky, nullptr);
        ASSERT_NE(sky->skybox, nullptr);
        // The drawn sky and the sky component's material must be separate objects, because the
        // mini-game replaces the look of the first and leaves the second alone.
        ASSERT_NE(sky->sceneSky, sky->skybox);
    }
    static engine::Color Top(std::string_view material) { return SkyMaterialLibrary::Instance().Load(material)->topColor; }

    SkyBoxProxy* sky = nullptr;
};

TEST_F(SkyTest, TheFifthFloorSwitchesToTheSecondSkyAndTheMiniGameHasItsOwn) {
    Unlock(4);
    Send::SendMsg(SendType::ChangeSkyBox);
    EXPECT_EQ(sky->sceneSky->topColor, Top("Skybox_LV1"));
    Unlock(5);
    Send::SendMsg(SendType::ChangeSkyBox);
    EXPECT_EQ(sky->sceneSky->topColor, Top("Skybox_LV5"));
    EXPECT_EQ(sky->skybox->topColor, Top("Skybox_LV5"));
    // Without this difference the checks above would pass even if the sky had never switched.
    EXPECT_NE(Top("Skybox_LV5"), Top("Skybox_LV1"));

    Send::SendMsg(SendType::EnterTornadoGame);
    EXPECT_EQ(sky->sceneSky->topColor, Top("Skybox_default"));
    EXPECT_EQ(sky->skybox->topColor, Top("Skybox_LV5")) << "the sky component keeps its material";
    Send::SendMsg(SendType::ExitTornadoGame);
    EXPECT_EQ(sky->sceneSky->topColor, Top("Skybox_LV5"));
}

// The scene's sky is the one the renderer draws (the camera's own sky component is switched off);
// it shows the current material turned by the sky's rotation.
TEST_F(SkyTest, TheDrawnSkyTurnsWithItsMaterialAndIsSetBackWhenTheGameQuits) {
    Send::SendMsg(SendType::ChangeSkyBox);
    EXPECT_EQ(sky->sceneSky->material, "Skybox_LV1");
    EXPECT_GT(sky->sceneSky->cloudCover, 0) << "a clear sky would look the same however it turned";
    const float start = sky->value;
    RunFrames(2);
    // The speed is in units of rotation per second, so two seconds add twice the speed; the
    // tolerance absorbs the frame rounding.
    EXPECT_NEAR(sky->value - start, 2 * sky->speed, 0.05f);
    EXPECT_EQ(sky->sceneSky->rotation, sky->value);

    // A new material goes on turning from where the sky is.
    Unlock(5);
    Send::SendMsg(SendType::ChangeSkyBox);
    EXPECT_EQ(sky->sceneSky->material, "Skybox_LV5");
    Step();
    // The turn counts from the start value over both materials: two seconds on the first and one
    // frame on the second. A restart at zero with the new material would miss this sum.
    EXPECT_NEAR(sky->sceneSky->rotation, start + (2 + kFrame) * sky->speed, 0.05f);

    // The mini-game's sky stands still; the level sky turns on where it was.
    Send::SendMsg(SendType::EnterTornadoGame);
    EXPECT_EQ(sky->sceneSky->material, "Skybox_default");
    RunFrames(1);
    EXPECT_EQ(sky->sceneSky->rotation, 0);
    Send::SendMsg(SendType::ExitTornadoGame);
    Step();
    EXPECT_EQ(sky->sceneSky->material, "Skybox_LV5");
    EXPECT_EQ(sky->sceneSky->rotation, sky->value);

    scene().SendApplicationQuit();
    EXPECT_EQ(sky->sceneSky->rotation, 0);
    // The library's own materials are checked besides the drawn sky, so no angle from this run
    // stays behind on any of the three level skies.
    for (std::string_view name : {"Skybox_LV1", "Skybox_LV5", "Skybox_LV8"}) {
        EXPECT_EQ(SkyMaterialLibrary::Instance().Load(name)->rotation, 0) << name;
    }
}

TEST_F(SkyTest, AStoppedSkyStandsStill) {
    Send::SendMsg(SendType::ChangeSkyBox);
    RunFrames(1);
    const float turned = sky->sceneSky->rotation;
    sky->rotato = false;
    RunFrames(1);
    EXPECT_EQ(sky->sceneSky->rotation, turned);
}

TEST_F(SkyTest, AMissingMaterialIsReportedOnceAndTheSkyKeepsItsLookAndTurn) {
    Send::SendMsg(SendType::ChangeSkyBox);
    RunFrames(1);
    const engine::Color top = sky->sceneSky->topColor, horizon = sky->sceneSky->horizonColor;
    const float turned = sky->sceneSky->rotation;
    auto log = engine::Log::Instance().Capture();
    engine::Resources::Instance().SetRoot(TORNADO_TEST_ASSET_DIR);  // content without sky materials
    Unlock(5);
    Send::SendMsg(SendType::ChangeSkyBox);
    // The same missing material is asked for twice, yet the log must hold a single report.
    Send::SendMsg(SendType::ChangeSkyBox);
    EXPECT_EQ(log->Count("Resources: text not found: Materials/Skybox_LV5"), 1u);
    EXPECT_EQ(sky->sceneSky->material, "Skybox_LV1");
    EXPECT_EQ(sky->sceneSky->topColor, top);
    EXPECT_EQ(sky->sceneSky->horizonColor, horizon);
    RunFrames(1);
    EXPECT_GT(sky->sceneSky->rotation, turned) << "the shown material goes on turning";
}

TEST_F(SkyTest, ADestroyedSkyHearsNothing) {
    // The sky goes down with the rig, so the fixture's sky pointer must not be used from here on.
    // The messages that follow would reach a dead object if its handlers were still registered.
    scene().DestroyImmediate(rig);
    Send::SendMsg(SendType::ChangeSkyBox);
    Send::SendMsg(SendType::EnterTornadoGame);
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::ChangeSkyBox), 0u);
}

}  // namespace
}  // namespace camera::test
