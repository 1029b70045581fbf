/*
 * Checks the stage window that follows a beaten boss: when it opens, which prop and texts it
 * shows, and what its continue button sends. One test lets the world open it through BossDeath,
 * the others call OpenWin directly with a prop name and a stage number. Time passes through Run,
 * which steps delays and animations in frames of 0.05 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "city/life/RotateProxy.h"
#include "combat/CombatFixture.h"
#include "combat/screens/GameOverWindow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/ui/WindowMgr.h"

namespace combat::test {
namespace {

using framework::SendType;

class GameOverWindowTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartCity(2);
        World(1000).SetHasBoss(true);
    }
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) Frame(0.05f);
    }
    // Needs a window that has already been created, since neither the instance nor the node found
    // is checked for null.
    static std::string Shown(std::string_view path) {
        return GameOverWindow::Instance()->node().Find(path)->GetComponent<engine::ui::Text>()->text;
    }
};

TEST_F(GameOverWindowTest, TheWorldOpensItAfterTheBossWithTheNewPropAndStage) {
    World(1000).BossDeath();
    // Brackets the delay: the window is still closed 2.4 s after the death and open by 2.6 s.
    Run(2.4f);
    EXPECT_FALSE(framework::WindowMgr::Instance().IsWindowOpen("GameOverWindow"));
    Run(0.2f);
    ASSERT_TRUE(framework::WindowMgr::Instance().IsWindowOpen("GameOverWindow"));
    GameOverWindow* window = GameOverWindow::Instance();
    ASSERT_NE(window->ShownModel(), nullptr);
    EXPECT_EQ(window->ShownModel()->Name(), "Item_1_2");
    int shown = 0;
    // The props are siblings under one parent, so counting the active ones proves that the others
    // are hidden.
    for (size_t i = 0; i < window->ShownModel()->Parent()->ChildCount(); ++i) {
        shown += window->ShownModel()->Parent()->Child(i)->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Shown(GameOverWindow::kStagePath), "The tornado has entered stage 2.");
    EXPECT_EQ(Shown(GameOverWindow::kNamePath), "People can be absorbed now.");
}

TEST_F(GameOverWindowTest, ContinueClosesAndLocksTheCameraOnlyWhileABossStands) {
    economy::test::MsgRecorder recorder;
    recorder.Listen({SendType::CameraRotatoLock});
    GameOverWindow::OpenWin("Item_2_5", 5);
    Run(0.5f);
    EXPECT_EQ(GameOverWindow::Instance()->ShownModel()->Name(), "Item_2_5");
    EXPECT_EQ(Shown(GameOverWindow::kStagePath), "The tornado has entered stage 5.");
    auto* button = GameOverWindow::Instance()->node().Find(GameOverWindow::kContinuePath)->GetComponent<engine::ui::Button>();
    button->Click();
    Run(0.5f);
    EXPECT_FALSE(framework::WindowMgr::Instance().IsWindowOpen("GameOverWindow"));
    EXPECT_EQ(recorder.Count(SendType::CameraRotatoLock), 1u);
    World(1000).SetHasBoss(false);
    GameOverWindow::OpenWin("Item_1_3", 3);
    Run(0.5f);
    // The button found at the first opening is used again, which relies on the window keeping its
    // nodes after closing. The recorder is not cleared, so a count still at 1 means this click
    // sent no lock.
    button->Click();
    EXPECT_EQ(recorder.Count(SendType::CameraRotatoLock), 1u);
}

TEST_F(GameOverWindowTest, EveryPropIsA3DModelOnItsGlowAndTheShownOneTurns) {
    GameOverWindow::OpenWin("Item_3_10", 10);
    Run(0.5f);
    engine::Node* shown = GameOverWindow::Instance()->ShownModel();
    ASSERT_NE(shown, nullptr);
    for (size_t i = 0; i < shown->Parent()->ChildCount(); ++i) {
        const engine::Node& slot = *shown->Parent()->Child(i);
        SCOPED_TRACE(slot.Name());
        // Passing true takes in inactive children, as the slots other than the shown one are
        // hidden.
        const auto meshes = slot.GetComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_GE(meshes.size(), 2u) << "the prop's model";
        const auto images = slot.GetComponentsInChildren<engine::ui::Image>(true);
        ASSERT_EQ(images.size(), 1u) << "only the glow, behind the model";
        EXPECT_EQ(images[0]->node().SiblingIndex(), 0);
    }
    auto* spin = shown->GetComponentInChildren<city::RotateProxy>();
    ASSERT_NE(spin, nullptr);
    const float before = spin->node().LocalEulerAngles().y;
    Run(1.0f);
    // The absolute value accepts a turn in either direction, and a wrap from 350 to 20 degrees
    // would still differ by 330.
    EXPECT_GT(std::abs(spin->node().LocalEulerAngles().y - before), 5.0f);
}

}  // namespace
}  // namespace combat::test
