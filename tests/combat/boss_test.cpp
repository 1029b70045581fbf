#include <gtest/gtest.h>

#include <memory>

#include "combat/CombatFixture.h"
#include "combat/boss/BossInfo.h"
#include "combat/boss/BossMgr.h"
#include "combat/boss/BossView.h"
#include "combat/boss/BossViewMgr.h"
#include "combat/boss/RenTIProxy.h"
#include "economy/ResetWorldMgr.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"
#include "framework/save/LocalSave.h"
#include "support/RestartManager.h"

namespace combat::test {
namespace {

using framework::SendType;

TEST(BossBreakIndexTest, FragmentsGoneFollowTheHitPointRate) {
    struct Case {
        int count;
        float rate;
        int broken;
    };
    const Case cases[] = {
        {60, 0.99f, -1},  // 60 - 59 - 2: nothing breaks off yet
        {60, 0.5f, 28},   // 60 - 30 - 2
        {60, 1.0f, -2},   // a strike of nothing at full hit points
        {60, 0.0f, 60},   // dead: everything goes
        {60, -0.1f, 60},
        {9, 0.5f, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(BossView::BrokenIndex(c.count, c.rate), c.broken) << c.rate;
}

// A boss figure built by hand: 60 fragments, its bar and its damage-number anchor.
class BossViewTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartCity(2);
        World(1000).SetHasBoss(true);
        framework::ObjectPool::Instance().Init();
    }

    engine::Node* Figure(int fragments = 60) {
        engine::Node* root = scene().CreateNode("Boss_Test");
        root->CreateChild("Point");
        engine::Node* canvas = root->CreateChild("Canvas");
        engine::Node* bar = canvas->CreateChild("BG");
        engine::Node* mask = bar->CreateChild("mask");
        mask->CreateChild("progress1")->AddComponent<engine::ui::Image>();
        mask->CreateChild("Text (1)")->AddComponent<engine::ui::Text>();
        canvas->CreateChild("HP");
        engine::Node* pieces = root->CreateChild("Fragments");
        for (int i = 0; i < fragments; ++i) pieces->CreateChild("F_" + std::to_string(i))->SetLocalPosition({0, 0.1f * i, 0});
        return root;
    }

    // A view of a fighting boss (its entrance over) with the given hit points left.
    std::unique_ptr<BossView> Fighting(BossInfo& info) {
        auto view = std::make_unique<BossView>(Figure());
        view->SetData(&info);
        Run(1.2f);
        EXPECT_FALSE(view->NoDamage);
        return view;
    }

    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
    }
    economy::test::MsgRecorder recorderAfterDeath;

    static int Destroyed(const BossView& view) {
        int n = 0;
        for (const auto& f : view.Fragments) n += f->isDestroy ? 1 : 0;
        return n;
    }
};

TEST_F(BossViewTest, AStrikeBreaksOffTheFragmentsUpToTheIndexAndShakesTheNextTwenty) {
    BossInfo info(1000, 2, 1000);
    auto view = Fighting(info);
    view->DoDamage(500, 1.5f);  // rate 0.5: D = 28
    EXPECT_EQ(info.Hp(), 500);
    for (int i = 0; i < 60; ++i) {
        const BossFragmentView& f = *view->Fragments[static_cast<size_t>(i)];
        EXPECT_EQ(f.isDestroy, i <= 28) << i;
        // Broken ones fly; 29..48 tremble; the rest stand still.
        EXPECT_EQ(f.tween.IsActive(), i <= 48) << i;
    }
    EXPECT_EQ(view->txtHP->text, "500");
    EXPECT_FLOAT_EQ(view->imgHp->FillAmount(), 0.5f);
}

TEST_F(BossViewTest, FirstStrikesOnlyTremble) {
    BossInfo info(1000, 2, 1000);
    auto view = Fighting(info);
    view->DoDamage(0, 1.5f);  // rate 1: D = -2, fragments 0..18 tremble
    EXPECT_EQ(Destroyed(*view), 0);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(view->Fragments[static_cast<size_t>(i)]->tween.IsActive(), i <= 18) << i;
    view->DoDamage(10, 1.5f);  // rate 0.99: D = -1, fragments 0..19 tremble
    EXPECT_EQ(Destroyed(*view), 0);
    EXPECT_TRUE(view->Fragments[19]->tween.IsActive());
    EXPECT_FALSE(view->Fragments[20]->tween.IsActive());
}

// Checks, when the boss's death is announced, that no fragment has broken off yet.
struct DeathProbe {
    void On(const framework::MsgArgs&) {
        ++deaths;
        brokenAtDeath = 0;
        for (const auto& f : view->Fragments) brokenAtDeath += f->isDestroy ? 1 : 0;
    }
    BossView* view = nullptr;
    int deaths = 0;
    int brokenAtDeath = -1;
};

TEST_F(BossViewTest, TheKillingStrikeAnnouncesTheDeathBeforeEveryFragmentBreaksOff) {
    BossInfo info(1000, 2, 1000);
    auto view = Fighting(info);
    DeathProbe probe{view.get()};
    framework::Send::RegisterMsg(SendType::BossDeath, framework::Handler(&probe, &DeathProbe::On));
    view->DoDamage(2000, 1.5f);
    EXPECT_EQ(info.Hp(), 0);
    EXPECT_EQ(probe.deaths, 1);
    EXPECT_EQ(probe.brokenAtDeath, 0);
    EXPECT_EQ(Destroyed(*view), 60);
    EXPECT_FALSE(view->HpGo->ActiveSelf());
    // Every fragment flies in (distance / tornado strength), then the figure is recycled.
    Run(3.0f);
    EXPECT_TRUE(view->IsRecycled());
    framework::Send::UnregisterMsg(SendType::BossDeath, framework::Handler(&probe, &DeathProbe::On));
}

TEST_F(BossViewTest, StrikesDuringTheEntranceAreLost) {
    BossInfo info(1000, 2, 1000);
    BossView view(Figure());
    view.SetData(&info);
    EXPECT_TRUE(view.NoDamage);
    view.DoDamage(300, 1.5f);
    EXPECT_EQ(info.Hp(), 1000);
    EXPECT_EQ(Destroyed(view), 0);
}

TEST_F(BossViewTest, AMeteoriteTakesFivePercentAndShowsATripleSizedNumber) {
    BossInfo info(1000, 2, 1000);
    auto view = Fighting(info);
    view->DoDamageRate(5.0f);
    EXPECT_EQ(info.Hp(), 950);
    engine::Node* number = view->damagePoint->Child(0);
    ASSERT_NE(number, nullptr);
    engine::Node* text = number->Find("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::ui::Text>()->text, "-50");
    EXPECT_FLOAT_EQ(text->LocalScale().x, 3.0f);
    // 5 % of 30 is 1.5: one hit point.
    BossInfo small(1000, 3, 30);
    auto other = Fighting(small);
    other->DoDamageRate(5.0f);
    EXPECT_EQ(small.Hp(), 29);
}

TEST_F(BossViewTest, ARestartRebuildsTheBossFromItsStoredHitPointsWithBrokenFragmentsHidden) {
    {
        BossInfo info(1000, 2, 1000);
        auto view = Fighting(info);
        view->DoDamage(500, 1.5f);
    }
    EXPECT_EQ(framework::LocalSave::GetInt("World_1000_2_BOSS_HP"), 500);
    BossInfo again(1000, 2, 1000);
    EXPECT_EQ(again.Hp(), 500);
    BossView rebuilt(Figure());
    rebuilt.SetData(&again);
    for (int i = 0; i < 60; ++i) {
        const BossFragmentView& f = *rebuilt.Fragments[static_cast<size_t>(i)];
        EXPECT_EQ(f.isDestroy, i <= 28) << i;
        EXPECT_EQ(f.go->ActiveSelf(), i > 28) << i;
    }
    EXPECT_EQ(rebuilt.RecycleFragments.size(), 29u);
}

TEST_F(BossViewTest, TheManagerBuildsTheBossOfTheFloorCountAndRoutesStrikes) {
    BossTable();
    BossMgr::Instance().Init();
    BossViewMgr::Instance().Init();
    BossViewMgr& views = BossViewMgr::Instance();
    ASSERT_NE(views.curBossView, nullptr);
    EXPECT_EQ(views.curBossView->info->Index, 2);
    EXPECT_EQ(views.curBossView->go->Name(), "Boss_LV2(Clone)");
    EXPECT_GE(views.curBossView->Fragments.size(), 40u);
    EXPECT_FLOAT_EQ(views.curBossView->go->LocalPosition().x, 4.0f);
    Run(1.2f);
    framework::Send::SendMsg(SendType::TornadoAttack, 1500);
    EXPECT_EQ(views.curBossView->info->Hp(), 500);
    EXPECT_TRUE(views.m_windTrailCoroutine.Valid());
    // The killing strike frees the world's floors and forgets the view.
    framework::Send::SendMsg(SendType::TornadoAttack, 1000);
    EXPECT_EQ(views.curBossView, nullptr);
    EXPECT_FALSE(World(1000).HasBoss());
    EXPECT_TRUE(views.bossViewDic.empty());
    EXPECT_FALSE(views.m_windTrailCoroutine.Valid());
    // Two seconds later the camera and the flow are released.
    recorderAfterDeath.Listen({SendType::CameraCancelLock, SendType::RefreshMoveSpeed});
    Run(2.1f);
    EXPECT_EQ(recorderAfterDeath.Count(SendType::CameraCancelLock), 1u);
    EXPECT_GE(recorderAfterDeath.Count(SendType::RefreshMoveSpeed), 1u);
    EXPECT_EQ(views.GetDamagePos().x, BossViewMgr::NO_BOSS_DAMAGE_POS.x);
}

TEST_F(BossViewTest, ABeatenFragmentStaysStillWhenTheBossIsStruckAgain) {
    BossInfo info(1000, 2, 1000);
    auto view = Fighting(info);
    view->DoDamage(500, 1.5f);  // D = 28: fragments 0..28 fly in
    Run(3.0f);
    ASSERT_EQ(view->RecycleFragments.size(), 29u);
    view->DoDamage(10, 1.5f);  // rate 0.49: D = 28 again, 0..48 within the trembling range
    for (int i = 0; i <= 28; ++i) {
        const BossFragmentView& f = *view->Fragments[static_cast<size_t>(i)];
        EXPECT_FALSE(f.go->ActiveSelf()) << i;
        EXPECT_FALSE(f.tween.IsActive()) << i;
    }
    EXPECT_TRUE(view->Fragments[29]->tween.IsActive());
    // The same for fragments hidden from the start by a rebuild from stored hit points.
    BossInfo stored(1000, 3, 1000);
    stored.SetHp(500);
    auto rebuilt = Fighting(stored);
    rebuilt->DoDamage(10, 1.5f);
    for (int i = 0; i <= 28; ++i) EXPECT_FALSE(rebuilt->Fragments[static_cast<size_t>(i)]->tween.IsActive()) << i;
}

TEST_F(BossViewTest, ABossWithNothingLeftToFlyInIsRecycledWhenItDies) {
    // A figure without fragments.
    BossInfo bare(1000, 2, 100);
    auto empty = std::make_unique<BossView>(Figure(0));
    empty->SetData(&bare);
    Run(1.2f);
    empty->DoDamage(100, 1.5f);
    EXPECT_EQ(bare.Hp(), 0);
    EXPECT_TRUE(empty->IsRecycled());
    EXPECT_FALSE(empty->go->ActiveSelf());
    // A boss rebuilt at 0 hit points: every fragment is gone from the start.
    BossInfo beaten(1000, 3, 1000);
    beaten.SetHp(0);
    auto gone = std::make_unique<BossView>(Figure());
    gone->SetData(&beaten);
    EXPECT_EQ(gone->RecycleFragments.size(), 60u);
    EXPECT_FALSE(gone->IsRecycled()) << "it still stands for the strike that frees its floors";
    Run(1.2f);
    gone->DoDamage(10, 1.5f);
    EXPECT_TRUE(gone->IsRecycled());
    EXPECT_FALSE(gone->go->ActiveSelf());
}

TEST_F(BossViewTest, StartingTheWholeGameOverBringsEveryBossBackWhole) {
    BossTable();
    BossMgr::Instance().Init();
    World(1000).SetHasBoss(false);
    BossViewMgr::Instance().Init();
    // The last world is full: every boss of every world is beaten.
    for (const auto& [world, bosses] : BossMgr::Instance().bossDic) {
        for (const auto& boss : bosses) boss->SetHp(0);
    }
    economy::ResetWorldMgr::Instance().Init();
    economy::ResetWorldMgr::Instance().Reset();
    int whole = 0;
    int storedWhole = 0;
    int bosses = 0;
    for (const auto& [world, list] : BossMgr::Instance().bossDic) {
        for (const auto& boss : list) {
            ++bosses;
            whole += boss->Hp() == boss->MaxHp ? 1 : 0;
            // Read back as a fresh start would.
            storedWhole += BossInfo(world, boss->Index, boss->MaxHp).Hp() == boss->MaxHp ? 1 : 0;
        }
    }
    EXPECT_EQ(bosses, 30);
    EXPECT_EQ(whole, bosses);
    EXPECT_EQ(storedWhole, bosses);
    // The first two floors of world 1000 again: boss 2 lands whole and takes a strike.
    Floor(1000, 1).OnUnlockFinish();
    Floor(1000, 2).OnUnlockFinish();
    BossView* view = BossViewMgr::Instance().curBossView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->txtHP->text, "2000");
    EXPECT_EQ(Destroyed(*view), 0);
    Run(1.2f);
    framework::Send::SendMsg(SendType::TornadoAttack, 10);
    EXPECT_EQ(view->info->Hp(), 1990);
    EXPECT_TRUE(World(1000).HasBoss());
}

// Every boss template carries its bar on a camera-facing canvas; nothing but the canvas draws it.
TEST_F(BossViewTest, EveryBossShowsItsBarOnAWorldCanvasThatDrainsWithTheHitPoints) {
    for (int index = 1; index <= 10; ++index) {
        engine::Node* root = framework::ObjectPool::Instance().Get("Boss", "Boss_LV" + std::to_string(index), false);
        ASSERT_NE(root, nullptr) << index;
        engine::Node* canvasNode = root->Find("Canvas");
        ASSERT_NE(canvasNode, nullptr) << index;
        const auto* canvas = canvasNode->GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr) << index;
        EXPECT_TRUE(canvas->IsWorldSpace()) << index;
        EXPECT_TRUE(canvasNode->GetComponentsInChildren<engine::MeshRenderer>(true).empty()) << index;
        BossView view(root);
        ASSERT_NE(view.imgHp, nullptr) << index;
        ASSERT_NE(view.txtHP, nullptr) << index;
        EXPECT_EQ(view.imgHp->type, engine::ui::ImageType::Filled) << index;
        EXPECT_EQ(engine::ui::Canvas::Of(view.txtHP->node()), canvas) << index;
        BossInfo info(1000, index, 800);
        info.SetHp(200);
        view.info = &info;
        view.RefreshUI();
        EXPECT_FLOAT_EQ(view.imgHp->FillAmount(), 0.25f) << index;
        EXPECT_EQ(view.txtHP->text, "200") << index;
    }
}

// Boss 6 of the real templates is built of nine animated body parts.
class BodyPartBossTest : public CombatTest {};

struct ShakeCounter {
    void On(const framework::MsgArgs&) { ++shakes; }
    int shakes = 0;
};

TEST_F(BodyPartBossTest, PartsDropInThreeWavesThenGoIntoAFrenzyAsTheBossIsHit) {
    StartCity(6);
    World(1000).SetHasBoss(true);
    framework::ObjectPool::Instance().Init();
    BossMgr::Instance().Init();
    ShakeCounter counter;
    framework::Send::RegisterMsg(SendType::CameraShake, framework::Handler(&counter, &ShakeCounter::On));
    BossViewMgr::Instance().Init();
    BossView& view = *BossViewMgr::Instance().curBossView;
    ASSERT_NE(view.renTiProxy, nullptr);
    ASSERT_GE(view.renTiProxy->renTiViews.size(), 9u);
    EXPECT_EQ(view.Fragments.size(), view.renTiProxy->renTiViews.size());
    for (int frame = 0; frame < 30; ++frame) Frame(0.05f);  // 1.5 s: two waves down
    EXPECT_TRUE(view.NoDamage);
    EXPECT_EQ(counter.shakes, 2);
    for (int frame = 0; frame < 12; ++frame) Frame(0.05f);  // 2.1 s: the last wave and its shake
    EXPECT_EQ(counter.shakes, 3);
    EXPECT_FALSE(view.NoDamage);
    // Half the hit points: D = 9 - 4 - 2 = 3, so parts 0 to 3 rage (and break off).
    view.DoDamage(view.info->MaxHp / 2, 1.5f);
    for (size_t i = 0; i < view.renTiProxy->renTiViews.size(); ++i) {
        const RenTiView& part = *view.renTiProxy->renTiViews[i];
        EXPECT_EQ(part.isIndraft, i <= 3) << i;
        ASSERT_NE(part.animator, nullptr);
        EXPECT_EQ(part.animator->GetBool("isCrazy"), i <= 3) << i;
    }
    framework::Send::UnregisterMsg(SendType::CameraShake, framework::Handler(&counter, &ShakeCounter::On));
}

// Boss 10 stands on ten floors and is built of ten parts, "Back" the last: every one of them
// drops into place, the parts past the ninth with the first wave.
TEST_F(BodyPartBossTest, ATenPartBossDropsEveryPartIntoPlace) {
    StartCity(10);
    World(1000).SetHasBoss(true);
    framework::ObjectPool::Instance().Init();
    BossMgr::Instance().Init();
    BossViewMgr::Instance().Init();
    BossView& view = *BossViewMgr::Instance().curBossView;
    ASSERT_EQ(view.info->Index, 10);
    ASSERT_NE(view.renTiProxy, nullptr);
    const auto& parts = view.renTiProxy->renTiViews;
    ASSERT_EQ(parts.size(), 10u);
    EXPECT_EQ(parts[9]->go->Name(), "Back");
    for (int frame = 0; frame < 2; ++frame) Frame(0.05f);
    // The first wave is on its way: the top parts, "Back" among them, are growing.
    for (size_t i : {5u, 6u, 7u, 8u, 9u}) EXPECT_GT(parts[i]->go->LocalScale().x, 0.0f) << i;
    for (size_t i : {0u, 1u, 2u, 3u, 4u}) EXPECT_FLOAT_EQ(parts[i]->go->LocalScale().x, 0.0f) << i;
    for (int frame = 0; frame < 60; ++frame) Frame(0.05f);  // 3.1 s: the show and the last drop are over
    EXPECT_FALSE(view.NoDamage);
    for (size_t i = 0; i < parts.size(); ++i) {
        const RenTiView& part = *parts[i];
        EXPECT_FLOAT_EQ(part.go->LocalScale().x, part.orinalScale.x) << part.go->Name();
        EXPECT_FLOAT_EQ(part.go->LocalScale().y, part.orinalScale.y) << part.go->Name();
        EXPECT_NEAR(part.go->LocalPosition().y, part.orinalPos.y, 1e-4f) << part.go->Name();
    }
}

}  // namespace
}  // namespace combat::test
