#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "combat/CombatFixture.h"
#include "combat/boss/BossInfo.h"
#include "combat/boss/BossMgr.h"
#include "combat/boss/BossView.h"
#include "combat/boss/BossViewMgr.h"
#include "combat/screens/BossComingWindow.h"
#include "engine/scene/Node.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/ui/WindowMgr.h"

namespace combat::test {
namespace {

using framework::SendType;

// The arrival and the death of a boss as the player meets them: the real boss templates and
// windows, a world whose second floor has just been bought.
class BossMomentsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartCity(2);
        framework::ObjectPool::Instance().Init();
        BossMgr::Instance().Init();
        BossViewMgr::Instance().Init();
    }

    static void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
    }
    static bool Open(std::string_view name) { return framework::WindowMgr::Instance().IsWindowOpen(name); }
    static int Heard(std::string_view clip) {
        const engine::QuietAudio& audio = engine::Services::Instance().QuietAudioService();
        return static_cast<int>(std::count_if(audio.sounds.begin(), audio.sounds.end(), [clip](const auto& sound) {
            return sound.name.ends_with("Sound/" + std::string(clip) + ".wav");
        }));
    }
    // The boss of the world arrives as after a purchase.
    void Arrive() {
        World(1000).SetHasBoss(true);
        framework::Send::SendMsg(SendType::AddBoss);
    }
    static BossView* Boss() { return BossViewMgr::Instance().curBossView; }
};

TEST_F(BossMomentsTest, AnArrivingBossIsAnnouncedOnceWithABannerThatSlidesThroughAndASound) {
    ASSERT_EQ(Boss(), nullptr) << "no boss before the purchase";
    Arrive();
    ASSERT_NE(Boss(), nullptr);
    ASSERT_TRUE(Open(BossComingWindow::kName));
    EXPECT_EQ(Heard("BossComing"), 1);
    BossComingWindow* window = BossComingWindow::Instance();
    engine::Node* banner = window->Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_LT(banner->LocalPosition().x, -BossComingWindow::kOffscreenX + 1) << "it comes in from the side";
    const auto* title = banner->Find("txtTitle")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(title->text, "BOSS!");

    Run(BossComingWindow::kSlideTime + 0.5f);
    EXPECT_NEAR(banner->LocalPosition().x, 0, 1) << "it holds in the middle";
    Run(BossComingWindow::ShowTime());
    EXPECT_FALSE(Open(BossComingWindow::kName)) << "it goes by itself";

    // The same boss found again (another AddBoss, a world switched back) is no new arrival.
    framework::Send::SendMsg(SendType::AddBoss);
    framework::Send::SendMsg(SendType::WorldChangeOver);
    EXPECT_FALSE(Open(BossComingWindow::kName));
    EXPECT_EQ(Heard("BossComing"), 1);
}

TEST_F(BossMomentsTest, ABossRebuiltAtStartUpIsNotAnnounced) {
    World(1000).SetHasBoss(true);
    BossViewMgr::Instance().InitBoss();
    ASSERT_NE(Boss(), nullptr);
    EXPECT_FALSE(Open(BossComingWindow::kName));
    EXPECT_EQ(Heard("BossComing"), 0);
}

TEST_F(BossMomentsTest, TheBeatenBossBurstsShowersCoinsAndIsHeardBeforeTheStageWindow) {
    Arrive();
    Run(3.0f);
    ASSERT_FALSE(Boss()->NoDamage);
    const double gold = framework::CurrencyMgr::Instance().Gold();
    economy::test::MsgRecorder recorder;
    recorder.Listen({SendType::BossDeath, SendType::FxPlay, SendType::ShowFlyCoin});

    framework::Send::SendMsg(SendType::TornadoAttack, Boss()->info->MaxHp);

    // All at the moment of death, in the death's own send-off.
    EXPECT_EQ(recorder.Count(SendType::BossDeath), 1u);
    EXPECT_EQ(recorder.Count(SendType::FxPlay), 1u);
    ASSERT_EQ(recorder.Count(SendType::ShowFlyCoin), 1u);
    const auto& coins = recorder.Last(SendType::ShowFlyCoin)->numbers;
    ASSERT_EQ(coins.size(), 2u) << "type and count (the start point is a vector)";
    EXPECT_EQ(coins[0], static_cast<int>(framework::CurrencyType::Cash));
    EXPECT_EQ(coins[1], BossViewMgr::DEATH_COIN_COUNT);
    EXPECT_EQ(framework::CurrencyMgr::Instance().Gold(), gold) << "the coins show the freed income, they pay nothing";
    EXPECT_EQ(Heard("BossDeath"), 1);
    EXPECT_GT(BossViewMgr::DeathBurstScale(2), 3.0f) << "bigger than a meteorite's impact";
    EXPECT_FALSE(Open("GameOverWindow"));

    // Then, with the burst over and the coins home, the stage window.
    Run(2.4f);
    EXPECT_FALSE(Open("GameOverWindow"));
    Run(0.2f);
    EXPECT_TRUE(Open("GameOverWindow"));
    EXPECT_EQ(recorder.Count(SendType::FxPlay), 1u);
    EXPECT_EQ(Heard("BossDeath"), 1);
}

// The number of a strike rises over the figure and ends level with its hit-point bar, never above
// it: from above the bar it ran into the top bar of the screen whenever the camera framed the
// boss high. The figure is all the room there is, so it never sinks below the ground either.
TEST_F(BossMomentsTest, EveryBossKeepsItsDamageNumbersOnTheFigure) {
    for (const float scale : {BossView::TORNADO_NUMBER_SCALE, BossView::METEORITE_NUMBER_SCALE}) {
        for (int index = 1; index <= 10; ++index) {
            BossInfo info(1000, index, 1000);
            engine::Node* object = framework::ObjectPool::Instance().Get("Boss", "Boss_LV" + std::to_string(index), false);
            ASSERT_NE(object, nullptr) << index;
            BossView view(object);
            view.SetData(&info);
            Run(3.0f);
            ASSERT_FALSE(view.NoDamage) << index;
            ASSERT_NE(view.damagePoint, nullptr) << index;
            view.DoDamage(1, scale);
            ASSERT_GT(view.damagePoint->ChildCount(), 0u) << index;
            engine::Node* number = view.damagePoint->Child(view.damagePoint->ChildCount() - 1);
            engine::Node* text = number->Find("Text");
            const float barTop = view.HpGo->TransformPoint({0, 15, 0}).y;
            float highest = -1e9f;
            float lowest = 1e9f;
            int seen = 0;
            for (; seen < 15 && number->ActiveInHierarchy(); ++seen) {
                highest = std::max(highest, text->TransformPoint({0, BossView::DAMAGE_NUMBER_HALF_HEIGHT, 0}).y);
                lowest = std::min(lowest, text->TransformPoint({0, -BossView::DAMAGE_NUMBER_HALF_HEIGHT, 0}).y);
                Run(0.05f);
            }
            const std::string which = "boss " + std::to_string(index) + " at scale " + std::to_string(scale);
            EXPECT_GE(seen, 10) << which << ": the number shows for its whole rise";
            EXPECT_LE(highest, barTop) << which;
            EXPECT_GE(lowest, view.go->Position().y) << which << ": above the ground it stands on";
            view.ClearData();
        }
    }
}

}  // namespace
}  // namespace combat::test
